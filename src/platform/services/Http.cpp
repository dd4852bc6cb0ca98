#include "platform/services/Http.h"

const HttpHeaders& JsonHeaders() {
    static const HttpHeaders headers{{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    return headers;
}

void HttpCall::Abort() {
    if (done_) return;
    // Taken out first because Complete clears onAbort. It runs last, when the call is already
    // done, so a Complete made by the cancelled transport is ignored.
    auto cancel = std::move(onAbort);
    onAbort = nullptr;
    HttpReply r;
    r.transportError = true;
    r.error = "aborted";
    Complete(std::move(r));
    if (cancel) cancel();
}

void HttpCall::Complete(HttpReply reply) {
    if (done_) return;
    // Set before the observer runs, so an Abort or Complete from inside it does nothing.
    done_ = true;
    reply_ = std::move(reply);
    onAbort = nullptr;
    if (auto cb = std::move(onComplete)) cb();
}

HttpCallPtr Http::Get(std::string url, HttpHeaders headers, double timeoutSeconds) {
    return Send(HttpRequest{"GET", std::move(url), {}, std::move(headers), timeoutSeconds});
}

HttpCallPtr Http::Post(std::string url, std::string body, HttpHeaders headers, double timeoutSeconds) {
    return Send(HttpRequest{"POST", std::move(url), std::move(body), std::move(headers), timeoutSeconds});
}

HttpCallPtr Http::GetFailingOnSilence(std::string url, HttpHeaders headers, double silenceSeconds) {
    return Send(HttpRequest{"GET", std::move(url), {}, std::move(headers), kAnswerCapSeconds, silenceSeconds});
}

namespace {
// 0 is "none": any deadline is shorter.
double Shorter(double own, double shared) { return own > 0 && own < shared ? own : shared; }
}  // namespace

HttpRequest WithAnswerDeadlines(HttpRequest request) {
    request.silenceTimeoutSeconds = Shorter(request.silenceTimeoutSeconds, kAnswerSilenceSeconds);
    request.timeoutSeconds = Shorter(request.timeoutSeconds, kAnswerCapSeconds);
    return request;
}

HttpRequest DeadlinedJson(std::string method, std::string url, std::string body) {
    return WithAnswerDeadlines(HttpRequest{std::move(method), std::move(url), std::move(body), JsonHeaders()});
}

std::string SilenceTimeoutError(double seconds) {
    std::string n = std::to_string(seconds);
    n.erase(n.find_last_not_of('0') + 1);
    if (!n.empty() && n.back() == '.') n.pop_back();
    return "No data came for " + n + " s";
}

std::string QueryValue(std::string_view value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (unsigned char c : value) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // High four bits first, then the low four: a space, 0x20, becomes %20. UTF-8 letters
            // are encoded byte by byte.
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::string BuildUrl(std::string_view base, std::string_view path, const QueryParams& query) {
    std::string url(base);
    if (!path.empty()) {
        const bool baseSlash = !url.empty() && url.back() == '/';
        const bool pathSlash = path.front() == '/';
        if (baseSlash && pathSlash) {
            url.pop_back();
        } else if (!baseSlash && !pathSlash && !url.empty()) {
            url.push_back('/');
        }
        url.append(path);
    }
    // The first pair starts the query or continues one already in the address; later pairs use
    // "&".
    char sep = url.find('?') == std::string::npos ? '?' : '&';
    for (const auto& [key, value] : query) {
        url.push_back(sep);
        url += QueryValue(key);
        url.push_back('=');
        url += QueryValue(value);
        sep = '&';
    }
    return url;
}
