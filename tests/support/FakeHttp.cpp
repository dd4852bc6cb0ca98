/*
 * Settles how a request will end at the moment it is sent, then hands that ending over on a later
 * frame. Send records the request, asks Match for a route and the route for its next answer, and
 * turns the answer's delay and the request's two deadlines into a prepared reply with a due time.
 * OnFrame moves the clock and the tick count on and completes the calls that have come due. Time
 * stands still between frames, so a test has to tick the fake to see an answer.
 */
#include "support/FakeHttp.h"

#include <gtest/gtest.h>

#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cctype>

namespace {

// Slack for clocks built from summed frame times: ten steps of 0.1 add up to slightly less than
// 1.0, and a reply due at 1.0 must still arrive on that frame.
constexpr double kEps = 1e-9;

// The four-iterator std::equal compares lengths too, so a prefix does not match. The casts are
// needed because tolower is undefined for negative char values.
bool SameText(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string TimeText(double seconds) {
    // Two decimals first, then the trailing zeros go: 2.50 becomes "2.5". The point stops the
    // loop, so 30.00 becomes "30." and then "30", not "3".
    QString s = QString::number(seconds, 'f', 2);
    while (s.endsWith('0')) s.chop(1);
    if (s.endsWith('.')) s.chop(1);
    return s.toStdString();
}

}  // namespace

std::string FakeHttp::Request::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (SameText(key, name)) return value;
    return {};
}

std::string FakeHttp::Request::Query(std::string_view key) const {
    auto it = query.find(std::string(key));
    return it == query.end() ? std::string() : it->second;
}

FakeHttp::Answer FakeHttp::Ok(std::string body, int status) {
    Answer a;
    a.status = status;
    a.body = std::move(body);
    return a;
}

FakeHttp::Answer FakeHttp::Status(int status, std::string body) { return Ok(std::move(body), status); }

FakeHttp::Answer FakeHttp::Fail(std::string error) {
    Answer a;
    a.kind = Answer::Kind::Failure;
    a.status = 0;
    a.error = std::move(error);
    return a;
}

FakeHttp::Answer FakeHttp::Silent() {
    Answer a;
    a.kind = Answer::Kind::Silence;
    a.status = 0;
    return a;
}

// An empty map is still a condition: the route then matches requests without query parameters and
// counts as specific.
FakeHttp::Route& FakeHttp::Route::WithQuery(std::map<std::string, std::string> query) {
    query_ = std::move(query);
    return *this;
}

FakeHttp::Route& FakeHttp::Route::When(Predicate predicate) {
    when_ = std::move(predicate);
    return *this;
}

FakeHttp::Route& FakeHttp::Route::Reply(Answer answer) {
    // A fixed answer is wrapped as a handler, so Reply and Handle fill one list and can be mixed.
    // The step returns a copy, which lets the last one repeat.
    steps_.push_back([answer = std::move(answer)](const Request&) { return answer; });
    return *this;
}

FakeHttp::Route& FakeHttp::Route::Handle(Handler handler) {
    steps_.push_back(std::move(handler));
    return *this;
}

bool FakeHttp::Route::Matches(const Request& r) const {
    if (method_ != "*" && method_ != r.method) return false;
    if (path_ != r.path) return false;
    // Whole maps are compared, so an extra parameter is a mismatch: a route with id=1 does not
    // take ?id=1&page=2.
    if (query_ && *query_ != r.query) return false;
    if (when_ && !when_(r)) return false;
    return true;
}

FakeHttp::Answer FakeHttp::Route::Next(const Request& r) {
    // With two steps, hits 0, 1 and 2 pick steps 0, 1 and 1. The list must not be empty, or size()
    // - 1 would wrap round; Match ensures that by skipping routes without steps.
    const std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(hits_), steps_.size() - 1);
    ++hits_;
    return steps_[index](r);
}

FakeHttp::FakeHttp() = default;

FakeHttp::Route& FakeHttp::On(std::string method, std::string path) {
    auto route = std::make_unique<Route>();
    route->method_ = std::move(method);
    route->path_ = std::move(path);
    // Routes are held by pointer, so the returned reference survives later growth of the vector,
    // until ClearRoutes.
    routes_.push_back(std::move(route));
    return *routes_.back();
}

FakeHttp::Route* FakeHttp::Match(const Request& r) {
    Route* plain = nullptr;
    for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
        Route& route = **it;
        // A route that has no answer yet is passed over, so it does not hide an older one that
        // has.
        if (route.steps_.empty() || !route.Matches(r)) continue;
        if (route.Specific()) return &route;
        // The walk runs from newest to oldest, so the first plain match is the latest. It is only
        // kept aside, because an older specific route still beats it.
        if (!plain) plain = &route;
    }
    return plain;
}

HttpCallPtr FakeHttp::Send(HttpRequest request) {
    auto call = std::make_shared<HttpCall>(request);

    Request rec;
    rec.method = request.method;
    rec.url = request.url;
    rec.body = request.body;
    rec.headers = request.headers;
    rec.timeoutSeconds = request.timeoutSeconds;
    rec.silenceTimeoutSeconds = request.silenceTimeoutSeconds;
    rec.frame = now_.frame;
    rec.time = now_.unscaledTime;
    const QUrl url(QString::fromStdString(request.url));
    rec.path = url.path(QUrl::FullyDecoded).toStdString();
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        rec.query.emplace(key.toStdString(), value.toStdString());

    Route* route = Match(rec);
    rec.matched = route != nullptr;
    Answer answer;
    if (route) {
        // A handler runs here, inside Send, before the request joins requests_, so a handler that
        // counts requests does not count the present one.
        answer = route->Next(rec);
    } else {
        answer = Status(404, "Not Found");
        if (failOnUnmatched_) ADD_FAILURE() << "FakeHttp: no route for " << rec.method << " " << rec.url;
    }
    requests_.push_back(rec);

    InFlight f;
    f.id = nextId_++;
    f.path = rec.path;
    f.call = call;
    f.sentTick = ticks_;
    const double timeout = request.timeoutSeconds;
    const double silence = request.silenceTimeoutSeconds;
    const bool never = answer.kind == Answer::Kind::Silence;
    // The longest stretch without a byte. With a delay of 5, a silence deadline of 3 and no other
    // time-out, a plain answer is quiet for 5 s and fails at 3 s; with a gap of 1 it is quiet for
    // 1 s and arrives at 5 s.
    const double quiet = answer.gap > 0 ? std::min(answer.gap, answer.delay) : answer.delay;
    const bool late = never || (timeout > 0 && answer.delay > timeout + kEps);
    const bool hushed = silence > 0 && (never || quiet > silence + kEps);
    // Whichever deadline ends it first.
    double failAfter = late && timeout > 0 ? timeout : -1;
    // On a tie the whole time-out wins, so with both at 10 the error text is the one for the
    // request's time-out.
    const bool bySilence = hushed && (failAfter < 0 || silence < failAfter);
    if (bySilence) failAfter = silence;
    if (failAfter >= 0) {
        f.due = rec.time + failAfter;
        f.reply.transportError = true;
        f.reply.timedOut = true;
        f.reply.error = bySilence ? SilenceTimeoutError(silence) : "Request timed out after " + TimeText(timeout) + " s";
    } else if (late) {
        // Hangs like a server that never answers; only an abort ends it.
        f.due = -1;
    } else {
        f.due = rec.time + answer.delay;
        if (answer.kind == Answer::Kind::Failure) {
            f.reply.transportError = true;
            f.reply.error = answer.error;
        } else {
            f.reply.status = answer.status;
            f.reply.text = std::move(answer.body);
            // The body is kept for error statuses too, so the caller can read it. httpError means
            // an answer came with a status outside 200-299; transportError means none came.
            if (answer.status < 200 || answer.status >= 300) {
                f.reply.httpError = true;
                f.reply.error = "HTTP " + std::to_string(answer.status);
            }
        }
    }
    const std::uint64_t id = f.id;
    inFlight_.push_back(std::move(f));

    // The entry is found by id because entries move about in the vector. The call may outlive the
    // fake, and the weak alive_ keeps the handler from using a dangling this.
    call->onAbort = [this, id, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.expired()) return;
        std::erase_if(inFlight_, [id](const InFlight& x) { return x.id == id; });
    };
    return call;
}

void FakeHttp::OnFrame(const FrameTime& now) {
    now_ = now;
    ++ticks_;
    std::vector<InFlight> due;
    std::erase_if(inFlight_, [&](InFlight& f) {
        // The fake holds calls weakly: once the sender drops its last pointer, the request ends
        // without a completion.
        if (f.call.expired()) return true;
        // ticks_ has just been raised, so a call sent since the previous OnFrame passes the first
        // test. A negative due marks a call that waits for an abort.
        if (f.sentTick >= ticks_ || f.due < 0 || now.unscaledTime + kEps < f.due) return false;
        due.push_back(std::move(f));
        return true;
    });
    // Completions may send again; those land in inFlight_ for a later frame.
    for (auto& f : due)
        if (auto call = f.call.lock()) call->Complete(std::move(f.reply));
}

std::vector<FakeHttp::Request> FakeHttp::Requests(std::string_view path) const {
    std::vector<Request> out;
    for (const auto& r : requests_)
        if (r.path == path) out.push_back(r);
    return out;
}

std::vector<FakeHttp::Request> FakeHttp::Requests(std::string_view method, std::string_view path) const {
    std::vector<Request> out;
    for (const auto& r : requests_)
        if (r.method == method && r.path == path) out.push_back(r);
    return out;
}

int FakeHttp::Count(std::string_view path) const {
    return static_cast<int>(std::count_if(requests_.begin(), requests_.end(), [&](const Request& r) { return r.path == path; }));
}

int FakeHttp::Count(std::string_view method, std::string_view path) const {
    return static_cast<int>(std::count_if(requests_.begin(), requests_.end(),
                                          [&](const Request& r) { return r.method == method && r.path == path; }));
}

std::size_t FakeHttp::Pending(std::string_view path) const {
    // A dropped call stays in inFlight_ until the next OnFrame, so it is filtered out here.
    return static_cast<std::size_t>(std::count_if(inFlight_.begin(), inFlight_.end(), [&](const InFlight& f) {
        return f.path == path && !f.call.expired();
    }));
}

const FakeHttp::Request* FakeHttp::Last(std::string_view path) const {
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it)
        if (it->path == path) return &*it;
    return nullptr;
}

std::vector<FakeHttp::Request> FakeHttp::Unmatched() const {
    std::vector<Request> out;
    for (const auto& r : requests_)
        if (!r.matched) out.push_back(r);
    return out;
}
