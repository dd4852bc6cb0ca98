#include "platform/runtime/Requests.h"

#include "platform/runtime/RetryPacer.h"
#include "platform/services/Log.h"

namespace {
Routine SendUntilAnswered(Http& http, HttpRequest request, HttpReply& reply) {
    for (RetryPacer pacer;; co_await pacer.Pause()) {
        reply = co_await http.Send(request);
        if (reply.Ok()) co_return;
        Log(reply.error);
    }
}
}  // namespace

Routine GetUntilAnswered(Http& http, std::string url, HttpReply& reply) {
    return SendUntilAnswered(http, HttpRequest{.method = "GET", .url = std::move(url), .body = {}, .headers = JsonHeaders(), .timeoutSeconds = 0},
                             reply);
}

Routine PostUntilAnswered(Http& http, std::string url, std::string body, HttpReply& reply) {
    return SendUntilAnswered(
        http, HttpRequest{.method = "POST", .url = std::move(url), .body = std::move(body), .headers = JsonHeaders(), .timeoutSeconds = 0},
        reply);
}
