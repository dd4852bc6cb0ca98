#pragma once
#include <string>

// The app's data holds the user's name, e-mail, school and documents: its folders are owner-only
// (0700) and its files owner read-write (0600), whatever the process's umask.

// Creates the folder and any missing parent (each new one 0700) and makes the folder itself
// 0700; false, logged, when it cannot.
bool MakePrivateFolder(const std::string& path);
// Makes an existing file 0600; true when there is no such file.
bool MakePrivateFile(const std::string& path);
// The app's own data folder (AppDataLocation), made private.
std::string PrivateAppDataFolder();
