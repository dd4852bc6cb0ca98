#pragma once
// The chat rebuilt from a cached doubt: the bubbles of its messages, and the choice after a list
// answer between building them again and rewriting the bubbles on screen. Both areas and the
// doubt cards use it.
#include <string>
#include <string_view>

#include "platform/json/List.h"
#include "records/Getdata_db.h"

class Chat_WebSocket;

namespace chatrebuild {

using Messages = List<Getdata_db::FastDoubtMessage>;

// "<b>HH:MM</b>" for a chat date "Y-M-D-h-m-s" stored three hours ahead of the school's clock;
// empty for a date that does not read so.
std::string HourText(std::string_view date);

// The content's anchor: up to 15 bubbles start at the top (1), more at the bottom (0).
float AnchorFor(std::size_t messages);

// One bubble per message, in order: the user's own on the right with their stored read mark,
// the other party's on the left, read. No layout per bubble: the caller lays out once.
void BuildBubbles(Chat_WebSocket& chat, const Messages& messages, const std::string& me);

// The chat built again from the cached messages (none: emptied). The user's own bubbles the back
// end has not confirmed yet (texts in the outbox or without an echo, pictures on their way) are
// kept, after the rebuilt ones and in their order, so their echo still finds them.
void Rebuild(Chat_WebSocket& chat, const Messages* messages, const std::string& me);

enum class Mode { Nothing, Rebuild, InPlace };
// Gives the bubbles the cached timestamps (by uuid) and tells whether the chat lacks a message
// (rebuild) or can be rewritten in place. Nothing when the chat holds no bubble.
Mode Choose(Chat_WebSocket& chat, const Messages& messages);

// While one is alive, Choose keeps the bubble it found for each message, and the in-place refill
// of the same chat and list that follows reuses them instead of looking each uuid up again (on a
// long chat each lookup is a trip to memory). Kept only for the scope: nothing changes the list
// in between, and a bubble that comes or goes meanwhile voids them.
class PairingScope {
public:
    PairingScope();
    ~PairingScope();
    PairingScope(const PairingScope&) = delete;
    PairingScope& operator=(const PairingScope&) = delete;
};

// Carries the choice out with the side's own rebuild and refill.
template <class Area>
void Analize(Chat_WebSocket& chat, const Messages& messages, Area& area) {
    const PairingScope pairing;
    switch (Choose(chat, messages)) {
        case Mode::Rebuild: area.Chat_Reload(); break;
        case Mode::InPlace: area.Chat_Reload_WithoutInstantiate(); break;
        case Mode::Nothing: break;
    }
}

// Rewrites each bubble from the cached message of the same uuid and sender, mark included;
// bubbles without one are left as they are.
void RefillInPlace(Chat_WebSocket& chat, const Messages& messages);

}  // namespace chatrebuild
