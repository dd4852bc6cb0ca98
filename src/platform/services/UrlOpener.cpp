/*
 * Decides which addresses may reach the browser. Open passes its text through OpenableWebUrl,
 * which trims the ends, rejects control characters and parses strictly, and only a parsed http or
 * https address with a host goes on to the virtual OpenWebUrl. A refusal is logged and reported to
 * OnRefused, while a failed hand-over is only logged.
 */
#include "platform/services/UrlOpener.h"

#include "platform/services/Log.h"

std::string UrlForLog(std::string_view url) {
    constexpr std::size_t kMax = 200;
    std::string out;
    // Without the cast, a signed char would make every UTF-8 byte above 0x7f negative and so
    // replace it.
    for (char c : url.substr(0, kMax)) out.push_back(static_cast<unsigned char>(c) < 0x20 ? '?' : c);
    if (url.size() > kMax) out += "...";
    return out;
}

std::optional<QUrl> OpenableWebUrl(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return std::nullopt;
    // Inner blanks are common in addresses typed by people; they are no danger once encoded.
    const QString trimmed =
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).replace(' ', QStringLiteral("%20"));
    const QUrl url(trimmed, QUrl::StrictMode);
    // Strict parsing accepts relative addresses, so "example.com/a" is valid here but has no
    // scheme.
    if (!url.isValid() || url.isRelative()) return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != "http" && scheme != "https") return std::nullopt;
    if (url.host().isEmpty()) return std::nullopt;
    return url;
}

bool UrlOpener::Open(std::string_view url) {
    const auto web = OpenableWebUrl(url);
    if (!web) {
        Log("URL not opened (only http and https addresses are): " + UrlForLog(url));
        OnRefused(url);
        return false;
    }
    if (!OpenWebUrl(*web)) {
        Log("URL could not be opened: " + UrlForLog(url));
        return false;
    }
    return true;
}
