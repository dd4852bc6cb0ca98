#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/Credentials.h"

// Secrets in one owner-only file (0600 from the moment it exists) in the app's data folder, for
// machines where no keyring answers. Every change writes a new file beside it (created 0600)
// and renames it over the old one, so the file is always whole.
class FileCredentials final : public Credentials {
public:
    explicit FileCredentials(std::string path);

    // <AppDataLocation>/credentials (the folder is created).
    static std::string DefaultPath();

    std::optional<std::string> Read(std::string_view name) override;
    bool Write(std::string_view name, std::string_view secret) override;
    void Delete(std::string_view name) override;

    const std::string& path() const { return path_; }

private:
    std::map<std::string, std::string, std::less<>> Load() const;
    bool Store(const std::map<std::string, std::string, std::less<>>& entries) const;

    std::string path_;
};

// The text form of a set of named secrets, shared by the file and the keyring entry: one line
// per secret, name and secret hex-encoded so that any byte may appear in either.
std::string SerializeCredentials(const std::map<std::string, std::string, std::less<>>& entries);
// Lines that do not parse are skipped (counted in `skipped` when given).
std::map<std::string, std::string, std::less<>> ParseCredentials(std::string_view text, int* skipped = nullptr);
