#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// The debug log: plain text lines. Log() masks every registered secret (passwords, push tokens)
// before the line reaches the process-wide sink, so no sink ever sees one.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(std::string_view line) = 0;
};

void Log(std::string_view line);
void SetLogSink(std::shared_ptr<LogSink> sink);   // null: back to plain stderr
std::shared_ptr<LogSink> CurrentLogSink();

// Registers a secret: from now on every occurrence of it in a logged line reads "***". Its
// percent-encoded and JSON-escaped forms are masked too, since secrets travel in query strings
// and request bodies. Secrets shorter than 4 characters are ignored (they would mask everything).
void RegisterLogSecret(std::string secret);
// What Log() does to a line before any sink sees it.
std::string MaskLogSecrets(std::string_view line);

// Writes each line to stderr.
class StderrLogSink final : public LogSink {
public:
    void Write(std::string_view line) override;
};

// Appends each line to a file (created owner-only), flushed per line so a crash keeps what was
// written. When the file would grow past maxBytes it is renamed to "<path>.1" (replacing the
// older one) and a fresh file is started.
class FileLogSink final : public LogSink {
public:
    explicit FileLogSink(std::string path, std::uint64_t maxBytes = 1024 * 1024);
    ~FileLogSink() override;
    FileLogSink(const FileLogSink&) = delete;
    FileLogSink& operator=(const FileLogSink&) = delete;

    void Write(std::string_view line) override;
    const std::string& path() const { return path_; }
    bool ok() const;  // the file could be opened

private:
    bool OpenLocked();
    void RotateLocked();

    std::string path_;
    std::uint64_t maxBytes_;
    mutable std::mutex mutex_;
    std::FILE* file_ = nullptr;
    std::uint64_t size_ = 0;
    bool failed_ = false;  // reported once, then lines only go to the other sinks
};

// Sends each line to several sinks in order (the file and stderr).
class TeeLogSink final : public LogSink {
public:
    explicit TeeLogSink(std::vector<std::shared_ptr<LogSink>> sinks) : sinks_(std::move(sinks)) {}
    void Write(std::string_view line) override;

private:
    std::vector<std::shared_ptr<LogSink>> sinks_;
};
