#include <QApplication>

#include "app/App.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    return RunApp(qapp);
}
