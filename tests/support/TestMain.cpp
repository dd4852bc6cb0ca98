#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

// One QApplication for every test program, offscreen, with its data folders in a scratch place
// so that no test touches the user's own files.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setApplicationName("EscolaAppTests");
    QApplication::setOrganizationName("EscolaAppTests");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
