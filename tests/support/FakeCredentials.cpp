/*
 * Keeps secrets in a map and counts write and delete calls, including those that change nothing.
 */
#include "support/FakeCredentials.h"

#include "platform/services/Log.h"

std::optional<std::string> FakeCredentials::Read(std::string_view name) {
    const auto it = entries_.find(name);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

bool FakeCredentials::Write(std::string_view name, std::string_view secret) {
    ++writes_;
    // Registered before the failure check, so a secret whose write is refused is still masked in
    // the log.
    RegisterLogSecret(std::string(secret));
    if (failWrites || name.empty()) return false;
    entries_.insert_or_assign(std::string(name), std::string(secret));
    return true;
}

void FakeCredentials::Delete(std::string_view name) {
    ++deletes_;
    const auto it = entries_.find(name);
    if (it != entries_.end()) entries_.erase(it);
}
