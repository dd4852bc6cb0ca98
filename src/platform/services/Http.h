#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// The two headers every JSON exchange with the REST back end sends.
const HttpHeaders& JsonHeaders();

struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;
    std::string body;            // POST only
    HttpHeaders headers;
    double timeoutSeconds = 0;   // 0: no time-out of our own
    double silenceTimeoutSeconds = 0;  // 0: none; else the call fails once no byte has moved for this long
};

// The error text of a call ended by its silence deadline.
std::string SilenceTimeoutError(double seconds);

// The deadlines of every request the app waits on, in one place: a call fails once no byte has
// moved for kAnswerSilenceSeconds (a hang), and in any case after kAnswerCapSeconds (a server
// that trickles a byte now and then would otherwise hold it for ever). A failure is then asked
// again like any other.
inline constexpr double kAnswerSilenceSeconds = 15;
inline constexpr double kAnswerCapSeconds = 180;

// `request` with both deadlines above; a shorter deadline it already has stays (a request whose
// own time-out is 10 s keeps it).
HttpRequest WithAnswerDeadlines(HttpRequest request);
// A JSON exchange (JsonHeaders) with both deadlines above.
HttpRequest DeadlinedJson(std::string method, std::string url, std::string body = {});

struct HttpReply {
    bool transportError = false;  // no answer: refused, reset, DNS, TLS, time-out, aborted
    bool httpError = false;       // an answer with a status outside 2xx
    bool timedOut = false;
    int status = 0;               // 0 when there was no answer
    std::string error;            // human-readable, for the log
    std::string text;             // body as UTF-8 text
    bool Ok() const { return !transportError && !httpError; }
};

// One request in flight. Completion is signalled once; a routine awaits it with `co_await call`.
class HttpCall {
public:
    bool Done() const { return done_; }
    const HttpReply& Reply() const { return reply_; }
    const HttpRequest& Request() const { return request_; }

    // Ends the request without an answer (scene unloaded, routine stopped). No-op once done.
    void Abort();

    // For implementations.
    explicit HttpCall(HttpRequest r) : request_(std::move(r)) {}
    void Complete(HttpReply reply);
    std::function<void()> onAbort;      // set by the transport: cancel the underlying request
    std::function<void()> onComplete;   // optional observer

private:
    HttpRequest request_;
    HttpReply reply_;
    bool done_ = false;
};

using HttpCallPtr = std::shared_ptr<HttpCall>;

class Http {
public:
    virtual ~Http() = default;
    virtual HttpCallPtr Send(HttpRequest request) = 0;

    HttpCallPtr Get(std::string url, HttpHeaders headers = {}, double timeoutSeconds = 0);
    HttpCallPtr Post(std::string url, std::string body, HttpHeaders headers = {}, double timeoutSeconds = 0);
    // A GET that fails once the answer stops moving for `silenceSeconds`, or at the latest after
    // kAnswerCapSeconds in all (a trickle must not hold it for ever).
    HttpCallPtr GetFailingOnSilence(std::string url, HttpHeaders headers, double silenceSeconds);
};

// Percent-encodes one query value (RFC 3986 unreserved characters stay as they are).
std::string QueryValue(std::string_view value);

// Query pairs in the order they go on the wire; keys and values are given unencoded.
using QueryParams = std::vector<std::pair<std::string, std::string>>;

// base + path with exactly one "/" between them, then the query with every key and value
// percent-encoded ("&" if the path already carries a query). BuildUrl("https://h/", "/prod/x",
// {{"userid", "a b"}}) == "https://h/prod/x?userid=a%20b".
std::string BuildUrl(std::string_view base, std::string_view path, const QueryParams& query = {});
