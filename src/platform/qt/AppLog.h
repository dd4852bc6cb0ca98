#pragma once
#include <string>

// The app's debug log: <AppDataLocation>/debug.log (size-capped, one older file kept) and
// stderr. Returns the file's path.
std::string InstallAppLog();
