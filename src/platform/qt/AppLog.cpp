#include "platform/qt/AppLog.h"

#include <QDir>
#include <QStandardPaths>

#include "platform/services/Log.h"

std::string InstallAppLog() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    const std::string path = (dir + "/debug.log").toStdString();
    SetLogSink(std::make_shared<TeeLogSink>(std::vector<std::shared_ptr<LogSink>>{
        std::make_shared<FileLogSink>(path), std::make_shared<StderrLogSink>()}));
    return path;
}
