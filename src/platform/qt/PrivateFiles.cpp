/*
 * Builds the app's folders one level at a time and narrows modes with chmod, which the umask does
 * not affect.
 */
#include "platform/qt/PrivateFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <QStandardPaths>

#include "platform/services/Log.h"

bool MakePrivateFolder(const std::string& path) {
    if (path.empty()) return false;
    namespace fs = std::filesystem;
    fs::path built;
    for (const fs::path& part : fs::path(path)) {
        built /= part;
        std::error_code ec;
        if (fs::exists(built, ec)) continue;
        // EEXIST is fine: another process may have made the folder since the exists() check.
        if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) {
            Log("cannot create the folder " + built.string() + ": " + std::strerror(errno));
            return false;
        }
    }
    std::error_code ec;
    if (!fs::is_directory(path, ec)) {
        Log("cannot use " + path + " as a folder: it is not one");
        return false;
    }
    // Needed for a folder that was already there, whose mode the loop left alone; parents that
    // existed keep theirs.
    if (::chmod(path.c_str(), 0700) != 0) {
        Log("cannot make the folder " + path + " private: " + std::strerror(errno));
        return false;
    }
    return true;
}

bool MakePrivateFile(const std::string& path) {
    if (::chmod(path.c_str(), 0600) == 0 || errno == ENOENT) return true;
    Log("cannot make " + path + " private: " + std::strerror(errno));
    return false;
}

// The path comes back even when the folder could not be made private.
std::string PrivateAppDataFolder() {
    const std::string dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
    MakePrivateFolder(dir);
    return dir;
}
