// The baseline of the start-up benchmark: a bare Qt window of the phone's size and nothing
// else, linked against Qt Widgets only.
#include <QApplication>
#include <QWidget>

#include "FirstFrame.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    FirstFrame frame;
    qapp.installEventFilter(&frame);
    QWidget window;
    window.resize(390, 844);
    window.show();
    return qapp.exec();
}
