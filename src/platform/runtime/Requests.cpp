/*
 * Two coroutine loops repeat a request until an attempt succeeds, pausing only after a failure.
 * One stops at a success status; the other also needs AnswerRead to accept the text. The other
 * functions returning a Routine just prepare arguments for these loops.
 */
#include "platform/runtime/Requests.h"

#include "platform/runtime/RetryPacer.h"
#include "platform/services/Log.h"

namespace {
Routine SendUntilAnswered(Http& http, HttpRequest request, HttpReply& reply) {
    request = WithAnswerDeadlines(std::move(request));
    for (RetryPacer pacer;; co_await pacer.Pause()) {
        // Each attempt overwrites the caller's reply, so a failed one is visible there during the
        // pause.
        reply = co_await http.Send(request);
        if (reply.Ok()) co_return;
        Log(reply.error);
    }
}

}  // namespace

Routine GetUntilAnswered(Http& http, std::string url, HttpReply& reply) {
    return SendUntilAnswered(http, DeadlinedJson("GET", std::move(url)), reply);
}

Routine PostUntilAnswered(Http& http, std::string url, std::string body, HttpReply& reply) {
    return SendUntilAnswered(http, DeadlinedJson("POST", std::move(url), std::move(body)), reply);
}

Routine SendUntilRead(Http& http, HttpRequest request, const char* what, AnswerReader read, HttpReply* reply,
                      FailureNote failed) {
    // Each call returns a copy of the captured request, so every attempt starts from the same one.
    RequestMaker same = [request = std::move(request)] { return request; };
    return SendUntilRead(http, std::move(same), what, std::move(read), reply, std::move(failed));
}

// The routine keeps only the pointer `what`, so its text must last until the routine ends.
Routine SendUntilRead(Http& http, RequestMaker make, const char* what, AnswerReader read, HttpReply* reply,
                      FailureNote failed) {
    for (RetryPacer pacer;; co_await pacer.Pause()) {
        const HttpRequest request = WithAnswerDeadlines(make());
        HttpReply answer = co_await http.Send(request);
        std::string error;
        if (AnswerRead(answer, what, read, &error)) {
            if (reply) *reply = std::move(answer);
            co_return;
        }
        if (failed) failed(error);
    }
}

bool AnswerRead(const HttpReply& answer, const char* what, const AnswerReader& read, std::string* error) {
    std::string reason = answer.error;
    if (answer.Ok()) {
        reason.clear();
        if (read(answer.text, &reason)) return true;
        // A reader that sets "not a list" gives "the answer is unreadable: not a list"; without a
        // reason the colon is dropped.
        reason = "the answer is unreadable" + (reason.empty() ? std::string() : ": " + reason);
    }
    Log(std::string(what) + ": " + reason + "; asking again");
    if (error) *error = std::move(reason);
    return false;
}

Routine GetUntilRead(Http& http, std::string url, const char* what, AnswerReader read, HttpReply* reply, FailureNote failed) {
    return SendUntilRead(http, DeadlinedJson("GET", std::move(url)), what, std::move(read), reply, std::move(failed));
}
