/*
 * Masks secrets in log lines and hands the result to one replaceable process-wide sink, or to
 * stderr when none is set. Secrets and the sink pointer have separate mutexes, and neither is held
 * while a sink writes. The file sink has its own mutex, which also covers opening and rotation. It
 * reports its own failures straight to stderr, because going through Log() could re-enter Write()
 * and block on that mutex.
 */
#include "platform/services/Log.h"

#include "platform/services/Http.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {
std::mutex g_mutex;
std::shared_ptr<LogSink> g_sink;

std::mutex g_secretsMutex;
std::vector<std::string> g_secrets;  // longest first, so a longer secret wins over its prefix

constexpr std::size_t kMinSecret = 4;
constexpr std::string_view kMask = "***";

std::string JsonEscaped(std::string_view s) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    // The unsigned type matters: as a negative char, a UTF-8 byte of 0x80 or above would pass the
    // test for control characters and index hex out of range.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c < 0x20) {
            out += "\\u00";
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

// The caller must hold g_secretsMutex. Duplicates are dropped, which is common because a plain
// alphanumeric secret looks the same in its escaped forms.
void AddSecretLocked(std::string s) {
    if (s.size() < kMinSecret) return;
    if (std::find(g_secrets.begin(), g_secrets.end(), s) != g_secrets.end()) return;
    // Inserting before the first shorter entry keeps the order: with lengths 9, 6 and 4, a new 6
    // lands between the old 6 and the 4.
    const auto at = std::find_if(g_secrets.begin(), g_secrets.end(),
                                 [&](const std::string& other) { return other.size() < s.size(); });
    g_secrets.insert(at, std::move(s));
}

void WriteStderr(std::string_view line) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}
}  // namespace

void SetLogSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

std::shared_ptr<LogSink> CurrentLogSink() {
    std::lock_guard lock(g_mutex);
    return g_sink;
}

void RegisterLogSecret(std::string secret) {
    if (secret.size() < kMinSecret) return;
    std::string percent = QueryValue(secret);
    std::string json = JsonEscaped(secret);
    std::lock_guard lock(g_secretsMutex);
    AddSecretLocked(std::move(percent));
    AddSecretLocked(std::move(json));
    // The plain form is moved last, since both encoded forms are built from it.
    AddSecretLocked(std::move(secret));
}

std::string MaskLogSecrets(std::string_view line) {
    std::lock_guard lock(g_secretsMutex);
    if (g_secrets.empty()) return std::string(line);
    std::string out;
    out.reserve(line.size());
    std::size_t i = 0;
    while (i < line.size()) {
        const std::string_view rest = line.substr(i);
        // The first hit is the longest one. With "abcdef" and "abcd" registered, "x=abcdef"
        // becomes "x=***"; trying the shorter first would leave "ef" readable.
        const auto hit = std::find_if(g_secrets.begin(), g_secrets.end(),
                                      [&](const std::string& s) { return rest.starts_with(s); });
        if (hit != g_secrets.end()) {
            out += kMask;
            i += hit->size();
        } else {
            out.push_back(line[i]);
            ++i;
        }
    }
    return out;
}

void Log(std::string_view line) {
    const std::string masked = MaskLogSecrets(line);
    // Holding a shared_ptr copy keeps the sink alive through the write even if another thread
    // replaces it meanwhile.
    auto sink = CurrentLogSink();
    if (sink) {
        sink->Write(masked);
        return;
    }
    WriteStderr(masked);
}

void StderrLogSink::Write(std::string_view line) { WriteStderr(line); }

void TeeLogSink::Write(std::string_view line) {
    for (auto& s : sinks_)
        if (s) s->Write(line);
}

FileLogSink::FileLogSink(std::string path, std::uint64_t maxBytes) : path_(std::move(path)), maxBytes_(maxBytes) {
    std::lock_guard lock(mutex_);
    OpenLocked();
}

FileLogSink::~FileLogSink() {
    std::lock_guard lock(mutex_);
    if (file_) std::fclose(file_);
}

bool FileLogSink::ok() const {
    std::lock_guard lock(mutex_);
    return file_ != nullptr;
}

bool FileLogSink::OpenLocked() {
    std::error_code ec;
    const auto parent = std::filesystem::path(path_).parent_path();
    // The error code keeps this from throwing; if the directory is missing, the open below fails
    // and reports it.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // Owner-only from the start: the log holds addresses and server answers.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (!failed_) std::fprintf(stderr, "debug log file %s: %s\n", path_.c_str(), std::strerror(errno));
        failed_ = true;
        return false;
    }
    struct stat st {};
    // Counting what the file already holds makes the size cap apply across restarts.
    size_ = ::fstat(fd, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    file_ = ::fdopen(fd, "a");
    if (!file_) {
        ::close(fd);
        failed_ = true;
        return false;
    }
    return true;
}

void FileLogSink::RotateLocked() {
    std::fclose(file_);
    file_ = nullptr;
    std::error_code ec;
    std::filesystem::rename(path_, path_ + ".1", ec);
    // If the rename failed, the old file would be reopened for appending, so it is deleted
    // instead.
    if (ec) std::filesystem::remove(path_, ec);  // never grow past the cap
    OpenLocked();
}

void FileLogSink::Write(std::string_view line) {
    std::lock_guard lock(mutex_);
    // A sink without an open file tries again on each line, but failed_ keeps the repeated
    // failures quiet.
    if (!file_ && !OpenLocked()) return;
    const std::uint64_t need = line.size() + 1;
    // The extra byte is the newline. With a cap of 100 and 90 bytes written, a 9-character line
    // fits exactly, while a 10-character one rotates. An empty file is never rotated, so a line
    // longer than the cap is still written.
    if (size_ > 0 && size_ + need > maxBytes_) {
        RotateLocked();
        if (!file_) return;
    }
    const bool wrote = std::fwrite(line.data(), 1, line.size(), file_) == line.size() && std::fputc('\n', file_) != EOF &&
                       std::fflush(file_) == 0;
    if (!wrote) {
        if (!failed_) std::fprintf(stderr, "debug log file %s: write failed: %s\n", path_.c_str(), std::strerror(errno));
        failed_ = true;
        std::clearerr(file_);
        return;
    }
    // A successful write rearms the report for the next failure.
    failed_ = false;
    size_ += need;
}
