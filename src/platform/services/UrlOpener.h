#pragma once
#include <QUrl>
#include <optional>
#include <string>
#include <string_view>

// The address as a QUrl when it is an absolute http or https address with a host; nullopt for
// anything else (javascript:, file:, intent:, relative, malformed, control characters).
std::optional<QUrl> OpenableWebUrl(std::string_view url);

// An address cut to a readable length, control characters replaced: for log lines.
std::string UrlForLog(std::string_view url);

// Opens web addresses in the system's browser. Only http(s) is ever handed on; anything else is
// refused with a log line.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // True when the address was handed to the browser.
    bool Open(std::string_view url);

protected:
    // Called only with an address OpenableWebUrl accepted.
    virtual bool OpenWebUrl(const QUrl& url) = 0;
    // Told of every refused address (after the log line).
    virtual void OnRefused(std::string_view /*url*/) {}
};
