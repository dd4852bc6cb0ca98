#pragma once
#include <QPointer>
#include <cstdint>
#include <string>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "ui/CacheImage.h"

class Chat_WebSocket;
class PinchAndZoom;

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
    QPointer<QWidget> imageChatBox;   // the background
    Ref<Object> imgLoading_Alpha;     // the veil of a picture on its way
    CacheImage cacheImage;            // the picture slot of a picture bubble
    QPointer<ui::Button> bnt_Image;   // a picture bubble's button: opens the viewer
    Ref<PinchAndZoom> imageViewer;
    Ref<Chat_WebSocket> chat_WebSocket;
    bool serverON = true;
    bool holdButton = false;
    float currentTime = 2;

    static constexpr float kLongPressSeconds = 1;
    static constexpr const char* kConnectionError = "<b> Erro de conexão.</b>";
    static constexpr const char* kCopied = "Texto copiado!";

    Mark mark() const { return mark_; }
    void SetMark(Mark mark);
    // The message's own text, as it was typed.
    const std::string& text() const { return text_; }
    void SetMessageText(const std::string& text);
    // A text bubble takes the width of its text, up to the bubble's, and the height its lines
    // need there; from now on each new text (the error notice included) is measured again.
    void FitTextToWidth();
    // The hour shown (rich, "<b>HH:MM</b>"); kept here too, so that a refill compares it
    // without reaching into the label.
    const std::string& hourText() const { return hour_; }
    void SetHourText(const std::string& hour);
    // The upload was refused: the error mark and text, for good.
    void MarkFailed();
    bool failed() const { return failed_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnPointerDown();
    void OnPointerUp();
    void CopyToClipboard(const std::string& str);
    void Load_ImageOnChat();
    void Open_ImageViewer();

private:
    void ShowError();

    Mark mark_ = Mark::None;
    std::string text_;
    std::string hour_;
    bool failed_ = false;
    bool errorShown_ = false;
    bool fitsText_ = false;
    ui::Color boxColor_;
};
