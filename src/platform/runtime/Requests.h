#pragma once
// Requests that are sent again until the back end answers with a success status, paced by a
// RetryPacer; each failure's error text goes to the log. A routine awaits them:
//   HttpReply reply;
//   co_await GetUntilAnswered(*services().http, url, reply);
// The reply must outlive the wait (a local of the awaiting routine does).
#include <string>

#include "platform/runtime/Routine.h"
#include "platform/services/Http.h"

Routine GetUntilAnswered(Http& http, std::string url, HttpReply& reply);
Routine PostUntilAnswered(Http& http, std::string url, std::string body, HttpReply& reply);
