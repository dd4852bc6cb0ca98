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

std::string TwoDigits(int v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); }

}  // namespace

std::string HourText(std::string_view date) {
    int hour = 0, minute = 0;
    if (!Field(date, 3, hour) || !Field(date, 4, minute) || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return {};
    // Never negative: 00, 01 and 02 give 21, 22 and 23.
    return "<b>" + TwoDigits((hour + 21) % 24) + ":" + TwoDigits(minute) + "</b>";
}

float AnchorFor(std::size_t messages) { return messages <= 15 ? 1.0f : 0.0f; }

void BuildBubbles(Chat_WebSocket& chat, const Messages& messages, const std::string& me) {
    for (const auto& m : messages) {
        if (!m) continue;
        const bool own = m->senderid == me;
        chat.Create_Message_Card(m->uuid.Str(), m->message.Str(), HourText(m->date.Str()),
                                 own ? m->alreadyviewed.Str() : std::string("true"), 1, m->timestamp,
                                 m->senderid.Str(), m->fastdoubtid.Str(), own ? "R" : "L", m->filetype.Str(),
                                 m->fileurl.Str(), m->thumburl.Str(), nullptr, false, false);
    }
}

Mode Choose(Chat_WebSocket& chat, const Messages& messages) {
    // Once per push on a chat of thousands of bubbles: no list of them is made.
    Chat_Card_Message* lastBubble = chat.LastBubble();
    if (!lastBubble) return Mode::Nothing;
    const Getdata_db::FastDoubtMessage* last = nullptr;
    for (const auto& m : messages) {
        if (!m) continue;
        last = m.get();
        if (Chat_Card_Message* b = chat.BubbleByUuid(m->uuid.Str())) b->timeStamp = m->timestamp;
    }
    if (last && lastBubble->timeStamp < last->timestamp) return Mode::Rebuild;
    return Mode::InPlace;
}

void RefillInPlace(Chat_WebSocket& chat, const Messages& messages) {
    using Mark = Chat_Card_Message::Mark;
    for (const auto& m : messages) {
        if (!m) continue;
        Chat_Card_Message* b = chat.BubbleByUuid(m->uuid.Str());
        if (!b || !(m->senderid == b->userid)) continue;
        // Only what changed is written again: an unchanged label leaves the chat's layout alone,
        // and a step over thousands of bubbles copies no text that is already there.
        const auto keep = [](std::string& field, const std::string& value) {
            if (field != value) field = value;
        };
        keep(b->uuid, m->uuid.Str());
        if (b->text() != m->message.Str() && !(b->fileType == "image")) b->SetMessageText(m->message.Str());
        if (b->txt_hour) {
            const std::string hour = HourText(m->date.Str());
            if (b->txt_hour->Text() != hour) b->txt_hour->SetText(hour);
        }
        keep(b->alreadyread, b->leftSide ? std::string("true") : m->alreadyviewed.Str());
        b->serverReceived = 1;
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
