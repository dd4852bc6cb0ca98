/*
 * Keeps named secrets in one text file, a header line followed by a line of hex name and hex
 * secret for each entry. There is no cache: Read, Write and Delete each load the whole file into a
 * map, and the last two store the whole map back. Store writes a temporary file first and renames
 * it over the old one, so a failed write leaves the previous file in place.
 */
#include "platform/qt/FileCredentials.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/qt/PrivateFiles.h"
#include "platform/services/Log.h"

namespace {
constexpr std::string_view kHeader = "escola-credentials 1";

std::string Hex(std::string_view s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(s.size() * 2);
    // Unsigned, since a negative char would index before the digits. 'k' is 0x6b and gives "6b".
    for (unsigned char c : s) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reverses Hex and also takes capitals. An odd length or a non-hex character fails the whole text,
// while an empty text gives an empty string.
std::optional<std::string> Unhex(std::string_view s) {
    if (s.size() % 2) return std::nullopt;
    std::string out;
    out.reserve(s.size() / 2);
    for (std::size_t i = 0; i < s.size(); i += 2) {
        const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return out;
}

std::string Errno() { return std::strerror(errno); }

// write() may take only part of the data, so the loop drops what was taken and goes on; a signal
// that interrupts it is no failure.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}
}  // namespace

// Hex keeps spaces and newlines inside a name or secret from being read as separators: name "ab"
// with secret "1" becomes "6162 31".
std::string SerializeCredentials(const std::map<std::string, std::string, std::less<>>& entries) {
    std::string out(kHeader);
    out.push_back('\n');
    for (const auto& [name, secret] : entries) {
        out += Hex(name);
        out.push_back(' ');
        out += Hex(secret);
        out.push_back('\n');
    }
    return out;
}

std::map<std::string, std::string, std::less<>> ParseCredentials(std::string_view text, int* skipped) {
    std::map<std::string, std::string, std::less<>> out;
    int bad = 0;
    bool first = true;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        const std::string_view line = text.substr(0, nl);
        // The last line may lack its newline; the rest is then empty and the loop ends after this
        // line.
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (first) {
            first = false;
            // A first line that differs from the header is not dropped here but goes on to be
            // parsed as an entry.
            if (line == kHeader) continue;
        }
        if (line.empty()) continue;
        const auto sp = line.find(' ');
        auto name = sp == std::string_view::npos ? std::nullopt : Unhex(line.substr(0, sp));
        auto secret = sp == std::string_view::npos ? std::nullopt : Unhex(line.substr(sp + 1));
        // An empty secret is valid (the line ends after the space), an empty name is not. Bad
        // lines are counted and the others still load.
        if (!name || !secret || name->empty()) {
            ++bad;
            continue;
        }
        // When a name occurs twice, the later line wins.
        out.insert_or_assign(std::move(*name), std::move(*secret));
    }
    if (skipped) *skipped = bad;
    return out;
}

std::string FileCredentials::DefaultPath() {
    return PrivateAppDataFolder() + "/credentials";
}

FileCredentials::FileCredentials(std::string path) : path_(std::move(path)) {}

std::map<std::string, std::string, std::less<>> FileCredentials::Load() const {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        // A file that does not exist simply means no entries, so only other failures are logged.
        if (errno != ENOENT) Log("credentials: cannot read " + path_ + ": " + Errno());
        return {};
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0) {
        // Someone loosened it; close it up again before trusting it with more.
        Log("credentials: " + path_ + " was readable by others; restricting it to its owner");
        ::fchmod(fd, 0600);
    }
    std::string text;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    int skipped = 0;
    auto entries = ParseCredentials(text, &skipped);
    if (skipped) Log("credentials: " + path_ + ": " + std::to_string(skipped) + " unreadable entries skipped");
    return entries;
}

bool FileCredentials::Store(const std::map<std::string, std::string, std::less<>>& entries) const {
    std::error_code ec;
    // No entries means no file. Removing one that is already gone sets no error and counts as
    // success.
    if (entries.empty()) {
        std::filesystem::remove(path_, ec);
        if (ec) Log("credentials: cannot remove " + path_ + ": " + ec.message());
        return !ec;
    }
    const auto parent = std::filesystem::path(path_).parent_path();
    if (!parent.empty()) MakePrivateFolder(parent.string());

    // Placed beside the target because rename() replaces a file in one step only within the same
    // file system.
    const std::string tmp = path_ + ".tmp-" + std::to_string(::getpid());
    ::unlink(tmp.c_str());  // a leftover of a crash; O_EXCL below refuses anything in its place
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log("credentials: cannot create " + tmp + ": " + Errno());
        return false;
    }
    // The umask can only take bits away; this makes it exactly owner read-write.
    const bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, SerializeCredentials(entries)) && ::fsync(fd) == 0;
    // Taken before close() and unlink(), which may overwrite errno.
    const std::string why = ok ? std::string() : Errno();
    ::close(fd);
    if (!ok || ::rename(tmp.c_str(), path_.c_str()) != 0) {
        Log("credentials: cannot write " + path_ + ": " + (ok ? Errno() : why));
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

std::optional<std::string> FileCredentials::Read(std::string_view name) {
    auto entries = Load();
    const auto it = entries.find(name);
    if (it == entries.end()) return std::nullopt;
    // Registered with the log before the secret reaches the caller.
    RegisterLogSecret(it->second);
    return it->second;
}

bool FileCredentials::Write(std::string_view name, std::string_view secret) {
    if (name.empty()) return false;
    // Registered first, so this holds even if storing fails.
    RegisterLogSecret(std::string(secret));
    auto entries = Load();
    entries.insert_or_assign(std::string(name), std::string(secret));
    return Store(entries);
}

void FileCredentials::Delete(std::string_view name) {
    auto entries = Load();
    const auto it = entries.find(name);
    // An unknown name leaves the file unwritten.
    if (it == entries.end()) return;
    entries.erase(it);
    Store(entries);
}
