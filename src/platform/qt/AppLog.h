#pragma once
#include <string>

// The app's debug log: <folder>/debug.log (size-capped, one older file kept; the folder is the
// app's data folder when none is given) and stderr. Returns the file's path.
std::string InstallAppLog(const std::string& folder = {});
