#include <gtest/gtest.h>

#include <QApplication>

#include "platform/ui/Application.h"
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

// One QApplication for every test program, offscreen, with its data folders in a scratch place
// so that no test touches the user's own files.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    ui::Application app(argc, argv);
    QApplication::setApplicationName("EscolaAppTests");
    QApplication::setOrganizationName("EscolaAppTests");
    // Qt's own settings (a file dialog remembers its last folder) stay in this run's folder.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
