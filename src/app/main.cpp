/*
 * Prepares the process for the web engine before the application object exists, then runs the app
 * with a factory that makes a new browser for the window it is given.
 */
#include "platform/ui/Application.h"

#include "app/App.h"
#include "platform/qt/WebEngineBrowser.h"

int main(int argc, char** argv) {
    WebEngineBrowser::PrepareProcess();
    ui::Application qapp(argc, argv);
    return RunApp(qapp, [](QWidget* window) { return std::make_shared<WebEngineBrowser>(window); });
}
