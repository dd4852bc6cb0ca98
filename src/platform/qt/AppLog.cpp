#include "platform/qt/AppLog.h"

#include <QDir>
#include <QStandardPaths>

#include "platform/qt/PrivateFiles.h"
#include "platform/services/Log.h"

std::string InstallAppLog() {
    const std::string path = PrivateAppDataFolder() + "/debug.log";
    SetLogSink(std::make_shared<TeeLogSink>(std::vector<std::shared_ptr<LogSink>>{
        std::make_shared<FileLogSink>(path), std::make_shared<StderrLogSink>()}));
    return path;
}
