/*
 * Passes a pushed message to each loaded handler component, which runs the handlers registered
 * under exactly that type.
 */
#include "shell/PushedMessages.h"

#include "platform/runtime/Runtime.h"

// A type without a handler is no error, nothing runs; a type registered twice runs both handlers.
void PushedMessageHandler::TakePushed(const PushedMessage& message) const {
    for (const auto& [type, handler] : handlers_)
        if (type == message.type) handler(message);
}

void PushedMessageHandler::HandlePushed(std::string type, Handler handler) {
    handlers_.emplace_back(std::move(type), std::move(handler));
}

void HandOnPushed(const Engine& engine, const PushedMessage& message) {
    for (PushedMessageHandler* h : engine.FindAll<PushedMessageHandler>(true)) h->TakePushed(message);
}

void TellPushesReconnected(const Engine& engine) {
    for (PushedMessageHandler* h : engine.FindAll<PushedMessageHandler>(true)) h->OnPushesReconnected();
}
