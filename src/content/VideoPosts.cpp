#include "content/VideoPosts.h"

#include "platform/runtime/Runtime.h"
#include "shell/StoredLogin.h"

namespace videoposts {

HttpCallPtr Post(Component& owner, const std::string& path, const std::string& body) {
    return owner.services().http->Send(DeadlinedJson("POST", RestUrl(owner.services(), path), body));
}

bool RefusedForGood(const HttpReply& reply) {
    return reply.httpError && reply.status >= 400 && reply.status < 500 && reply.status != 408 && reply.status != 429;
}

}  // namespace videoposts
