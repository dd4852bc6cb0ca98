#pragma once
// Requests that are sent again until they succeed, paced by a RetryPacer; each failure is one
// log line. Every attempt carries the shared deadlines (WithAnswerDeadlines): a request that
// hangs, or trickles past the cap, is one more failure and is asked again like a refused one.
// A routine awaits them:
//   HttpReply reply;
//   co_await GetUntilAnswered(*services().http, url, reply);
//   List<Getdata_db::Messages> read;
//   co_await GetUntilRead(*services().http, url, "Messages", ReadsInto(read));
// Whatever they fill (the reply, what the reader fills) must outlive the wait (a local of the
// awaiting routine does).
#include <functional>
#include <string>
#include <utility>

#include "platform/json/Json.h"
#include "platform/runtime/Routine.h"
#include "platform/services/Http.h"

// Until the back end answers with a success status; the answer is the caller's to read.
Routine GetUntilAnswered(Http& http, std::string url, HttpReply& reply);
Routine PostUntilAnswered(Http& http, std::string url, std::string body, HttpReply& reply);

// Reads an answer's text: false, with the reason in *error, when it cannot (truncated JSON,
// the wrong shape, a bare string). What it fills stays as it was until an answer reads.
using AnswerReader = std::function<bool(const std::string& text, std::string* error)>;

// Besides the log line, for callers that also report each failure elsewhere.
using FailureNote = std::function<void(const std::string& error)>;

// The rule every routine that asks until it succeeds shares, for one answer: true when it is a
// success and `read` accepts it; otherwise one log line, `what` and the transport's error or the
// reader's reason (never the body: it may hold a user record), and false, so that the caller
// keeps what it shows and asks again after its pacer's pause. *error, when given, gets the reason.
bool AnswerRead(const HttpReply& answer, const char* what, const AnswerReader& read, std::string* error = nullptr);

// Until the back end answers with a success status AND `read` accepts the answer: an answer
// that cannot be read counts as a failure like a dropped connection, because the page that
// waits for it would otherwise stay empty for the session. Each failure logs one line, `what`
// and the transport's error or the reader's reason; never the body (it may hold a user record).
// `reply`, when given, gets the answer that was read.
// (Arguments are plain values, not braced aggregates: g++ 12 mishandles a braced temporary
// that lives across the `co_await` it is built in.)
Routine SendUntilRead(Http& http, HttpRequest request, const char* what, AnswerReader read, HttpReply* reply = nullptr,
                      FailureNote failed = {});
// The same, with the request made anew for each attempt (from what the caller holds then).
using RequestMaker = std::function<HttpRequest()>;
Routine SendUntilRead(Http& http, RequestMaker make, const char* what, AnswerReader read, HttpReply* reply = nullptr,
                      FailureNote failed = {});
Routine GetUntilRead(Http& http, std::string url, const char* what, AnswerReader read, HttpReply* reply = nullptr,
                     FailureNote failed = {});

// The reader of one JSON record, or of a JSON list (`null` reads as an absent list).
template <class T>
AnswerReader ReadsInto(T& out) {
    return [&out](const std::string& text, std::string* error) { return json::Read(text, out, error); };
}
template <class T>
AnswerReader ReadsInto(List<T>& out) {
    return [&out](const std::string& text, std::string* error) { return json::ReadList(text, out, error); };
}
// A list that must be there: `null` is no answer either.
template <class T>
AnswerReader ReadsPresentList(List<T>& out) {
    return [&out](const std::string& text, std::string* error) {
        List<T> read;
        if (!json::ReadList(text, read, error)) return false;
        if (read.IsAbsent()) {
            if (error) *error = "not a list";
            return false;
        }
        out = std::move(read);
        return true;
    };
}
