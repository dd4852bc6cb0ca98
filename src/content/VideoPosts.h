#pragma once
// What the video page's progress posts and the notes' posts share: how they are sent and which
// answers no resend can change.
#include <functional>
#include <string>

#include "platform/runtime/Routine.h"
#include "platform/services/Http.h"

class Component;

namespace videoposts {
// A JSON POST to the REST back end with the shared answer deadlines, so that a post that hangs
// fails and is sent again like any other failure. (Made outside the routines that await it:
// g++ 12 frees a temporary request inside a co_await expression twice.)
HttpCallPtr Post(Component& owner, const std::string& path, const std::string& body);

// A 4xx other than a time-out (408) or a slow-down (429): the server will refuse it again.
bool RefusedForGood(const HttpReply& reply);

// Posts `body` again, with pauses, until it succeeds, then runs `onOk`; one the server refuses
// for good is not sent again (it would be refused every 30 s for ever). `logLine` starts both
// log lines.
Routine PostUntilAccepted(Component& owner, std::string path, std::string body, std::string logLine,
                          std::function<void()> onOk = {});
}  // namespace videoposts
