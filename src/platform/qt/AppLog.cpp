/*
 * Sends the app's log lines to a file named debug.log and to stderr through one tee sink, and
 * returns the file's path.
 */
#include "platform/qt/AppLog.h"


#include "platform/qt/PrivateFiles.h"
#include "platform/services/Log.h"

std::string InstallAppLog(const std::string& folder) {
    if (!folder.empty()) MakePrivateFolder(folder);
    const std::string path = (folder.empty() ? PrivateAppDataFolder() : folder) + "/debug.log";
    SetLogSink(std::make_shared<TeeLogSink>(std::vector<std::shared_ptr<LogSink>>{
        std::make_shared<FileLogSink>(path), std::make_shared<StderrLogSink>()}));
    return path;
}
