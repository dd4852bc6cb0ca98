/*
 * Sends JSON posts and repeats failed ones until they are accepted or refused for good.
 */
#include "content/VideoPosts.h"

#include "platform/runtime/RetryPacer.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/Log.h"
#include "shell/StoredLogin.h"

namespace videoposts {

HttpCallPtr Post(Component& owner, const std::string& path, const std::string& body) {
    return owner.services().http->Send(DeadlinedJson("POST", RestUrl(owner.services(), path), body));
}

// A failure that is not an HTTP error, such as a lost connection, is not a refusal and is retried.
// So is a 503; a 404 ends the attempts.
bool RefusedForGood(const HttpReply& reply) {
    return reply.httpError && reply.status >= 400 && reply.status < 500 && reply.status != 408 && reply.status != 429;
}

// The strings are taken by value because the routine outlives the call that starts it; `owner` is
// a reference and must live as long as the routine.
Routine PostUntilAccepted(Component& owner, std::string path, std::string body, std::string logLine,
                          std::function<void()> onOk) {
    // The pause sits in the loop's step, so the first try goes out at once.
    for (RetryPacer pacer;; co_await pacer.Pause()) {
        const HttpReply reply = co_await Post(owner, path, body);
        if (reply.Ok()) {
            Log(logLine + LogExcerpt(reply.text));
            if (onOk) onOk();
            co_return;
        }
        Log(reply.error);
        if (RefusedForGood(reply)) {
            Log(logLine + "refused by the server (" + std::to_string(reply.status) + "); not sent again");
            co_return;
        }
    }
}

}  // namespace videoposts
