#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Http.h"
#include "platform/services/Ticker.h"

// A scripted HTTP back end on virtual time. Routes match method + path (+ an exact query or a
// predicate); every request is recorded. A call never completes inside Send: a request sent
// during frame N completes at the earliest in OnFrame of frame N+1, and not before its answer's
// delay has passed on the unscaled clock. A request whose own time-out is shorter than its
// answer's delay (or whose answer is Silent) completes as a time-out at sent + time-out. A
// silence deadline counts the longest stretch without a byte: the whole delay of a plain answer,
// the gap between bytes of a trickling one, for ever for a Silent one.
class FakeHttp final : public Http, public Ticker {
public:
    // What the fake saw for one request.
    struct Request {
        std::string method;
        std::string url;                           // as sent
        std::string path;                          // decoded, without the query
        std::map<std::string, std::string> query;  // decoded; the first of repeated keys
        std::string body;
        HttpHeaders headers;
        double timeoutSeconds = 0;
        double silenceTimeoutSeconds = 0;
        long frame = 0;      // the engine frame during which it was sent
        double time = 0;     // unscaled seconds when it was sent
        bool matched = false;

        std::string Header(std::string_view name) const;  // case-insensitive; "" when absent
        std::string Query(std::string_view key) const;    // "" when absent
    };

    // One scripted answer.
    struct Answer {
        enum class Kind { Reply, Failure, Silence };
        Kind kind = Kind::Reply;
        int status = 200;
        std::string body;
        std::string error;  // Failure: the transport's error text
        double delay = 0;   // seconds of virtual time before it arrives
        double gap = 0;     // > 0: bytes come every `gap` seconds until the delay has passed

        Answer& After(double seconds) {
            delay = seconds;
            return *this;
        }
        // Over the delay, a few bytes every `seconds`, as on a weak mobile link.
        Answer& Trickling(double seconds) {
            gap = seconds;
            return *this;
        }
    };
    static Answer Ok(std::string body = {}, int status = 200);
    static Answer Status(int status, std::string body = {});
    static Answer Fail(std::string error = "Connection refused");
    static Answer Silent();  // never answers: only the request's own time-out ends it

    using Handler = std::function<Answer(const Request&)>;
    using Predicate = std::function<bool(const Request&)>;

    class Route {
    public:
        Route& WithQuery(std::map<std::string, std::string> query);  // exact, decoded
        Route& When(Predicate predicate);
        // Answers are used in the order given; the last one repeats.
        Route& Reply(Answer answer);
        Route& Handle(Handler handler);
        int Hits() const { return hits_; }

    private:
        friend class FakeHttp;
        bool Matches(const Request& r) const;
        bool Specific() const { return query_.has_value() || static_cast<bool>(when_); }
        Answer Next(const Request& r);

        std::string method_;
        std::string path_;
        std::optional<std::map<std::string, std::string>> query_;
        Predicate when_;
        std::vector<Handler> steps_;
        int hits_ = 0;
    };

    FakeHttp();

    // method "GET", "POST" or "*". When several routes match, one with a query or a predicate
    // wins over a plain one, and among equals the latest added wins (tests override defaults).
    Route& On(std::string method, std::string path);
    Route& OnGet(std::string path) { return On("GET", std::move(path)); }
    Route& OnPost(std::string path) { return On("POST", std::move(path)); }
    void ClearRoutes() { routes_.clear(); }
    // Unmatched requests answer 404 and are recorded; with this on, each also fails the test.
    void FailOnUnmatched(bool on = true) { failOnUnmatched_ = on; }

    // Recorded requests, oldest first.
    const std::vector<Request>& Requests() const { return requests_; }
    std::vector<Request> Requests(std::string_view path) const;
    std::vector<Request> Requests(std::string_view method, std::string_view path) const;
    int Count(std::string_view path) const;
    int Count(std::string_view method, std::string_view path) const;
    const Request* Last(std::string_view path) const;  // null when none; valid until the next Send
    std::vector<Request> Unmatched() const;
    void ClearRequests() { requests_.clear(); }
    // Calls sent and neither completed nor aborted yet.
    std::size_t Pending() const { return inFlight_.size(); }
    std::size_t Pending(std::string_view path) const;

    HttpCallPtr Send(HttpRequest request) override;
    void OnFrame(const FrameTime& now) override;
    const FrameTime& Now() const { return now_; }

private:
    struct InFlight {
        std::uint64_t id = 0;
        std::string path;
        std::weak_ptr<HttpCall> call;
        HttpReply reply;
        long sentTick = 0;
        double due = 0;
    };

    Route* Match(const Request& r);

    std::vector<std::unique_ptr<Route>> routes_;
    std::vector<Request> requests_;
    std::vector<InFlight> inFlight_;
    FrameTime now_;
    long ticks_ = 0;  // OnFrame calls so far, whatever the engine numbers its frames
    std::uint64_t nextId_ = 1;
    bool failOnUnmatched_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
