#include <QApplication>

#include "app/App.h"
#include "platform/qt/WebEngineBrowser.h"

int main(int argc, char** argv) {
    WebEngineBrowser::PrepareProcess();
    QApplication qapp(argc, argv);
    return RunApp(qapp, [](QWidget* window) { return std::make_shared<WebEngineBrowser>(window); });
}
