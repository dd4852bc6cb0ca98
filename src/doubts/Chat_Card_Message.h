#pragma once
#include <QPointer>
#include <cstdint>
#include <string>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

class Chat_WebSocket;

// One message bubble of the open doubt: the other party's on the left, the user's own on the
// right, with its delivery and read mark.
class Chat_Card_Message final : public Component {
public:
    // The mark picture the bubble shows.
    enum class Mark { None, Send, Received, Read, Error };

    std::string uuid;         // 32 hexadecimal digits for messages sent from this device
    std::string fastdoubtid;  // empty for the first text of a doubt until its id is known
    std::string userid;       // the sender
    std::string alreadyread;  // "true" once read by the other party; always "true" on the left
    std::string fileType, fileUrl, thumburl;
    int serverReceived = 0;   // 0 sent, 1 received by the back end
    std::int64_t timeStamp = 0;
    bool leftSide = false;

    QPointer<ui::Label> txt_message;  // rich
    QPointer<ui::Label> txt_hour;     // rich
    QPointer<ui::Image> img_Status;
    Ref<Chat_WebSocket> chat_WebSocket;
    bool serverON = true;

    Mark mark() const { return mark_; }
    void SetMark(Mark mark);

    void Update() override;

private:
    Mark mark_ = Mark::None;
};
