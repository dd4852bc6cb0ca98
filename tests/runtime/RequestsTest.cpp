// The shared rule for requests that are asked until they succeed: every attempt carries the
// deadline on silence and the cap on the whole transfer, so a hang or a trickle is one more
// failure, asked again after the pacer's pause like a refused one; never a hot loop.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/runtime/Requests.h"
#include "platform/runtime/Runtime.h"
#include "support/FakeHttp.h"

namespace {

constexpr const char* kPath = "/prod/rule";
constexpr const char* kUrl = "https://api.test/prod/rule";
constexpr const char* kGood = R"({"title":"Destaques"})";

struct Row {
    std::string title;
};

bool ReadRow(const std::string& text, Row& out, std::string* error) {
    if (text.find("Destaques") == std::string::npos) {
        if (error) *error = "no title";
        return false;
    }
    out.title = "Destaques";
    return true;
}

class Holder : public Component {};

struct RuleWorld {
    std::shared_ptr<FakeHttp> http = std::make_shared<FakeHttp>();
    Engine engine{[this] {
                      Services s;
                      s.http = http;
                      s.tickers = {http};
                      return s;
                  }(),
                  Engine::Clock::Virtual};
    Holder* holder = nullptr;

    RuleWorld() {
        engine.SetFixedStep(0.05);
        engine.RegisterScene("Test", [](Engine&) {});
        engine.LoadScene("Test");
        holder = engine.CreateObject("o")->AddComponent<Holder>();
    }
};

// One way into the rule: starts it on `w` and says, once it has ended, what it got.
struct Entry {
    const char* name;
    const char* method;
    bool reads;  // whether an answer that cannot be read is a failure for it
    std::function<void(RuleWorld&, bool& done, std::string& got)> start;
};

// (done and got outlive the routine: locals of the test.)
Routine Finish(Routine r, bool& done, std::string& got, std::function<std::string()> result) {
    co_await std::move(r);
    got = result();
    done = true;
}

// Starts `rule` with a reader of Row, and says the row's title once it has ended.
void StartReading(RuleWorld& w, bool& done, std::string& got, const std::function<Routine(AnswerReader)>& rule) {
    auto row = std::make_shared<Row>();
    AnswerReader read = [row](const std::string& t, std::string* e) { return ReadRow(t, *row, e); };
    w.holder->StartRoutine(Finish(rule(std::move(read)), done, got, [row] { return row->title; }));
}

// Starts `rule` with a reply to fill, and says the reply's text once it has ended.
void StartAnswered(RuleWorld& w, bool& done, std::string& got, const std::function<Routine(HttpReply&)>& rule) {
    auto reply = std::make_shared<HttpReply>();
    w.holder->StartRoutine(Finish(rule(*reply), done, got, [reply] { return reply->text; }));
}

std::vector<Entry> Entries() {
    return {
        {"GetUntilRead", "GET", true,
         [](RuleWorld& w, bool& done, std::string& got) {
             StartReading(w, done, got, [&w](AnswerReader read) { return GetUntilRead(*w.http, kUrl, "Rule", read); });
         }},
        {"SendUntilRead", "POST", true,
         [](RuleWorld& w, bool& done, std::string& got) {
             StartReading(w, done, got, [&w](AnswerReader read) {
                 HttpRequest request{.method = "POST", .url = kUrl, .body = "{}", .headers = JsonHeaders(), .timeoutSeconds = 0};
                 return SendUntilRead(*w.http, request, "Rule", read);
             });
         }},
        {"SendUntilReadMadeEachTime", "GET", true,
         [](RuleWorld& w, bool& done, std::string& got) {
             StartReading(w, done, got, [&w](AnswerReader read) {
                 RequestMaker make = [] {
                     return HttpRequest{.method = "GET", .url = kUrl, .body = {}, .headers = JsonHeaders(), .timeoutSeconds = 0};
                 };
                 return SendUntilRead(*w.http, make, "Rule", read);
             });
         }},
        {"GetUntilAnswered", "GET", false,
         [](RuleWorld& w, bool& done, std::string& got) {
             StartAnswered(w, done, got, [&w](HttpReply& reply) { return GetUntilAnswered(*w.http, kUrl, reply); });
         }},
        {"PostUntilAnswered", "POST", false,
         [](RuleWorld& w, bool& done, std::string& got) {
             StartAnswered(w, done, got, [&w](HttpReply& reply) { return PostUntilAnswered(*w.http, kUrl, "{}", reply); });
         }},
    };
}

// A first answer that fails, and when the next attempt may go out at the earliest (the pacer's
// first pause is 0.5 s less its jitter).
struct Failure {
    const char* name;
    std::function<FakeHttp::Answer()> answer;
    double failsAfter;  // virtual seconds from the request to its failure
    bool unreadable = false;
};

std::vector<Failure> Failures() {
    return {
        {"Refused", [] { return FakeHttp::Fail(); }, 0},
        {"ServerError", [] { return FakeHttp::Status(502, "<html>502</html>"); }, 0},
        {"Hang", [] { return FakeHttp::Silent(); }, kAnswerSilenceSeconds},
        {"HeldPastTheSilenceDeadline", [] { return FakeHttp::Ok(kGood).After(kAnswerSilenceSeconds + 5); },
         kAnswerSilenceSeconds},
        // A byte every 5 s never trips the deadline on silence; the cap ends it.
        {"TricklePastTheCap", [] { return FakeHttp::Ok(kGood).After(kAnswerCapSeconds * 3).Trickling(5); },
         kAnswerCapSeconds},
        {"Unreadable", [] { return FakeHttp::Ok("<html>erro</html>"); }, 0, true},
    };
}

struct Case {
    Entry entry;
    Failure failure;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.entry.name << " / " << c.failure.name; }

std::vector<Case> Cases() {
    std::vector<Case> out;
    for (const Entry& e : Entries())
        for (const Failure& f : Failures())
            if (!f.unreadable || e.reads) out.push_back({e, f});
    return out;
}

class Rule : public ::testing::TestWithParam<Case> {};

TEST_P(Rule, EveryAttemptCarriesBothDeadlinesAndAFailureIsAskedAgainAfterThePause) {
    const Case& c = GetParam();
    RuleWorld w;
    w.http->On(c.entry.method, kPath).Reply(c.failure.answer()).Reply(FakeHttp::Ok(kGood));
    bool done = false;
    std::string got;
    c.entry.start(w, done, got);
    for (int i = 0; i < 400 && !done; ++i) w.engine.Advance(1);

    ASSERT_TRUE(done) << "the good answer after the failure ends the wait";
    EXPECT_NE(got.find("Destaques"), std::string::npos) << got;
    const auto asked = w.http->Requests(c.entry.method, kPath);
    ASSERT_EQ(asked.size(), 2u);
    for (const auto& r : asked) {
        EXPECT_EQ(r.silenceTimeoutSeconds, kAnswerSilenceSeconds);
        EXPECT_EQ(r.timeoutSeconds, kAnswerCapSeconds);
        EXPECT_EQ(r.url, kUrl);
    }
    const double gap = asked[1].time - asked[0].time;
    EXPECT_GE(gap, c.failure.failsAfter + 0.4) << "after the failure and the pacer's pause";
    EXPECT_LE(gap, c.failure.failsAfter + 1.0) << "and no later";
}

INSTANTIATE_TEST_SUITE_P(Requests, Rule, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.entry.name) + "_" + info.param.failure.name; });

// A back end that never gets better: the attempts spread out over virtual time, one at a time.
TEST(RuleOverTime, AHangOrATrickleForeverIsAskedAgainAtAPaceNeverInAHotLoop) {
    struct Forever {
        const char* name;
        FakeHttp::Answer answer;
        int atLeast, atMost;  // attempts in an hour
    };
    // A hang fails after 15 s and the pause grows to 30 s: about 80 attempts an hour, never
    // more than one each 15 s. A trickle holds each attempt for the whole 180 s cap.
    const Forever cases[] = {
        {"Hang", FakeHttp::Silent(), 60, 240},
        {"Trickle", FakeHttp::Ok(kGood).After(1e6).Trickling(5), 14, 20},
    };
    for (const Forever& f : cases) {
        SCOPED_TRACE(f.name);
        RuleWorld w;
        w.engine.SetFixedStep(0.25);
        w.http->OnGet(kPath).Reply(f.answer);
        bool done = false;
        std::string got;
        Entries()[0].start(w, done, got);
        w.engine.Advance(3600);
        EXPECT_FALSE(done);
        const auto asked = w.http->Requests("GET", kPath);
        EXPECT_GE(int(asked.size()), f.atLeast) << "it keeps asking";
        EXPECT_LE(int(asked.size()), f.atMost) << "paced";
        EXPECT_LE(w.http->Pending(), 1u) << "one attempt in flight at a time";
        for (size_t i = 1; i < asked.size(); ++i)
            EXPECT_GE(asked[i].time - asked[i - 1].time, kAnswerSilenceSeconds) << "attempt " << i;
    }
}

// A request's own shorter deadline stays; the shared ones fill what it lacks.
TEST(AnswerDeadlines, ASharedDeadlineNeverLengthensAShorterOne) {
    struct DeadlineCase {
        double timeout, silence;
        double wantTimeout, wantSilence;
    };
    const DeadlineCase cases[] = {
        {0, 0, kAnswerCapSeconds, kAnswerSilenceSeconds},
        {10, 0, 10, kAnswerSilenceSeconds},
        {0, 5, kAnswerCapSeconds, 5},
        {600, 60, kAnswerCapSeconds, kAnswerSilenceSeconds},
    };
    for (const DeadlineCase& c : cases) {
        HttpRequest r;
        r.timeoutSeconds = c.timeout;
        r.silenceTimeoutSeconds = c.silence;
        const HttpRequest out = WithAnswerDeadlines(r);
        EXPECT_EQ(out.timeoutSeconds, c.wantTimeout) << c.timeout << "/" << c.silence;
        EXPECT_EQ(out.silenceTimeoutSeconds, c.wantSilence) << c.timeout << "/" << c.silence;
    }
}

}  // namespace
