#include "doubts/ChatRebuild.h"

#include <charconv>
#include <vector>

#include "doubts/Chat_Card_Message.h"
#include "doubts/Chat_WebSocket.h"

namespace chatrebuild {

namespace {

// The n-th field of a "-"-separated date as a number; false when it is missing or not a number.
bool Field(std::string_view date, int n, int& out) {
    size_t from = 0;
    for (int i = 0; i < n; ++i) {
        from = date.find('-', from);
        if (from == std::string_view::npos) return false;
        ++from;
    }
    const size_t to = std::min(date.find('-', from), date.size());
    if (to == from) return false;
    const auto [end, ec] = std::from_chars(date.data() + from, date.data() + to, out);
    return ec == std::errc() && end == date.data() + to;
}

// The bubbles Choose found, one per message of `list` (null where none), while a PairingScope
// is alive. The UI runs on one thread.
struct Pairing {
    int scopes = 0;
    const Chat_WebSocket* chat = nullptr;
    const Messages* list = nullptr;
    std::size_t version = 0;
    std::vector<Chat_Card_Message*> bubbles;
};
Pairing& CurrentPairing() {
    static Pairing pairing;
    return pairing;
}

// The kept bubbles when they were found in this chat for this very list, none come or gone since.
const std::vector<Chat_Card_Message*>* KeptPairing(const Chat_WebSocket& chat, const Messages& messages) {
    const Pairing& p = CurrentPairing();
    if (p.scopes == 0 || p.chat != &chat || p.list != &messages || p.version != chat.BubbleIndexVersion() ||
        p.bubbles.size() != messages.size())
        return nullptr;
    return &p.bubbles;
}

}  // namespace

PairingScope::PairingScope() { ++CurrentPairing().scopes; }

PairingScope::~PairingScope() {
    Pairing& p = CurrentPairing();
    if (--p.scopes > 0) return;
    p.chat = nullptr;
    p.list = nullptr;
    p.bubbles.clear();
}

std::string HourText(std::string_view date) {
    int hour = 0, minute = 0;
    if (!Field(date, 3, hour) || !Field(date, 4, minute) || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return {};
    // Never negative: 00, 01 and 02 give 21, 22 and 23. Built in place: a refill formats the
    // hour of every message of the chat.
    const int shown = (hour + 21) % 24;
    char text[] = "<b>00:00</b>";
    text[3] = static_cast<char>('0' + shown / 10);
    text[4] = static_cast<char>('0' + shown % 10);
    text[6] = static_cast<char>('0' + minute / 10);
    text[7] = static_cast<char>('0' + minute % 10);
    return std::string(text, sizeof text - 1);
}

float AnchorFor(std::size_t messages) { return messages <= 15 ? 1.0f : 0.0f; }

void BuildBubbles(Chat_WebSocket& chat, const Messages& messages, const std::string& me) {
    // Each bubble shown in a content on screen would lay the whole content out again: a chat
    // of thousands of messages then opened in minutes. Held hidden, it lays out once.
    const WidgetHiddenDuring hold(chat.Content_Chat.get());
    for (const auto& m : messages) {
        if (!m) continue;
        const bool own = m->senderid == me;
        chat.Create_Message_Card(m->uuid.Str(), m->message.Str(), HourText(m->date.Str()),
                                 own ? m->alreadyviewed.Str() : std::string("true"), 1, m->timestamp,
                                 m->senderid.Str(), m->fastdoubtid.Str(), own ? "R" : "L", m->filetype.Str(),
                                 m->fileurl.Str(), m->thumburl.Str(), nullptr, false, false);
    }
}

void Rebuild(Chat_WebSocket& chat, const Messages* messages, const std::string& me) {
    std::vector<std::string> held;
    if (messages) {
        held.reserve(messages->size());
        for (const auto& m : *messages)
            if (m) held.push_back(m->uuid.Str());
    }
    const std::vector<Chat_Card_Message*> kept = chat.CleanMessages_ViewKeepingUnconfirmed(held);
    if (messages) BuildBubbles(chat, *messages, me);
    for (Chat_Card_Message* b : kept) b->gameObject()->SetAsLastSibling();
}

Mode Choose(Chat_WebSocket& chat, const Messages& messages) {
    // Once per push on a chat of thousands of bubbles: no list of them is made.
    Chat_Card_Message* lastBubble = chat.LastBubble();
    if (!lastBubble) return Mode::Nothing;
    Pairing& pairing = CurrentPairing();
    const bool keep = pairing.scopes > 0;
    if (keep) {
        pairing.bubbles.clear();
        pairing.bubbles.reserve(messages.size());
    }
    const Getdata_db::FastDoubtMessage* last = nullptr;
    for (const auto& m : messages) {
        Chat_Card_Message* b = nullptr;
        if (m) {
            last = m.get();
            b = chat.BubbleByUuid(m->uuid.Str());
            // Written only when it differs: a step that dirties every bubble's memory has all of
            // it written back too.
            if (b && b->timeStamp != m->timestamp) b->timeStamp = m->timestamp;
        }
        if (keep) pairing.bubbles.push_back(b);
    }
    if (keep) {
        pairing.chat = &chat;
        pairing.list = &messages;
        pairing.version = chat.BubbleIndexVersion();
    }
    if (last && lastBubble->timeStamp < last->timestamp) return Mode::Rebuild;
    return Mode::InPlace;
}

void RefillInPlace(Chat_WebSocket& chat, const Messages& messages) {
    using Mark = Chat_Card_Message::Mark;
    const std::vector<Chat_Card_Message*>* kept = KeptPairing(chat, messages);
    // Only what changed is written again: an unchanged label leaves the chat's layout alone,
    // and a step over thousands of bubbles copies no text that is already there.
    const auto keep = [](std::string& field, const std::string& value) {
        if (field != value) field = value;
    };
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const auto& m = messages[i];
        if (!m) continue;
        // Found by this uuid, so the bubble's uuid is the message's.
        Chat_Card_Message* b = kept ? (*kept)[i] : chat.BubbleByUuid(m->uuid.Str());
        if (!b || !(m->senderid == b->userid)) continue;
        if (b->text() != m->message.Str() && !(b->fileType == "image")) b->SetMessageText(m->message.Str());
        if (const std::string hour = HourText(m->date.Str()); b->hourText() != hour) b->SetHourText(hour);
        keep(b->alreadyread, b->leftSide ? std::string("true") : m->alreadyviewed.Str());
        if (b->serverReceived != 1) b->serverReceived = 1;
        keep(b->fastdoubtid, m->fastdoubtid.Str());
        keep(b->fileType, m->filetype.Str());
        keep(b->fileUrl, m->fileurl.Str());
        keep(b->thumburl, m->thumburl.Str());
        if (Object* veil = b->imgLoading_Alpha.get()) veil->SetActive(false);
        // The back end holds it: whatever the bubble showed before, it arrived.
        const Mark mark = b->alreadyread == "true" ? Mark::Read : Mark::Received;
        if (b->mark() != mark || b->failed()) b->SetMark(mark);
    }
}

}  // namespace chatrebuild
