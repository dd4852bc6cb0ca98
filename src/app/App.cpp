#include "app/App.h"

#include <QApplication>
#include <QWidget>

int RunApp(QApplication& qapp) {
    QWidget window;
    window.resize(390, 844);
    window.show();
    return qapp.exec();
}
