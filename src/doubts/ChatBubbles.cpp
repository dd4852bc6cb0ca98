// Text bubbles and their marks: sent, received by the back end, read by the other party.
#include <QEvent>
#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "doubts/Chat_Card_Message.h"
#include "doubts/Chat_WebSocket.h"
#include "doubts/ProfessorArea.h"
#include "doubts/StudentArea.h"
#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Color.h"
#include "platform/services/Clipboard.h"
#include "platform/ui/Panel.h"
#include "doubts/PinchAndZoom.h"
#include "shell/GoBack.h"
#include "shell/Screen_Controller.h"
#include "ui/ResizeContent.h"
#include "ui/Toast.h"

namespace {
constexpr int kBubbleTextWidth = 250;
}  // namespace

// Sets the mark and its icon. Received and Read also undo the connection error, except on a bubble
// that MarkFailed has marked.
void Chat_Card_Message::SetMark(Mark mark) {
    // Confirmed by the back end after all: the connection-error mark and text go.
    if (errorShown_ && !failed_ && (mark == Mark::Received || mark == Mark::Read)) {
        // Cleared before SetMessageText, which reads the flag to decide whether the error note is
        // appended. The wake lets Update look at the connection again under the cleared flag.
        errorShown_ = false;
        WakeUpdates();
        SetMessageText(text_);
        if (auto* box = dynamic_cast<ui::Panel*>(imageChatBox.data())) box->SetColor(boxColor_);
    }
    // Stored before the early return, so mark() is right even for a bubble without an icon or a
    // chat.
    mark_ = mark;
    Chat_WebSocket* chat = chat_WebSocket.get();
    if (!img_Status || !chat) return;
    // Read marks stand out; the others stay quiet.
    img_Status->SetColor(mark == Mark::Read ? ui::palette::Accent : mark == Mark::Error ? ui::palette::Danger
                                                                                        : ui::palette::TextMuted);
    switch (mark) {
        case Mark::Send: img_Status->SetPicture(chat->msgSend); break;
        case Mark::Received: img_Status->SetPicture(chat->msgReceived); break;
        case Mark::Read: img_Status->SetPicture(chat->msgRead); break;
        case Mark::Error: img_Status->SetPicture(chat->msgError); break;
        case Mark::None: img_Status->ClearPicture(); break;
    }
}

namespace {

// Hands a bubble's presses and releases to it, for the long press.
class PressRelay final : public QObject {
public:
    // The box is the parent, so Qt deletes the relay along with it. The bubble is checked at each
    // event, as it may go first.
    PressRelay(QObject* parent, Chat_Card_Message* bubble) : QObject(parent), bubble_(bubble) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (Chat_Card_Message* b = bubble_.get()) {
            if (event->type() == QEvent::MouseButtonPress) b->OnPointerDown();
            else if (event->type() == QEvent::MouseButtonRelease) b->OnPointerUp();
        }
        // The base filter lets the event through, so the box still handles its own presses.
        return QObject::eventFilter(watched, event);
    }

private:
    Ref<Chat_Card_Message> bubble_;
};

const ui::Color kErrorColor(1, 0.5f, 0.6f, 1);

// A single space stands for "no address" in cards made here, so it counts as empty.
bool RealAddress(const std::string& s) { return !s.empty() && s != " "; }

}  // namespace

// Keeps the raw text in `text_`, without escapes or error note: the long press copies it, and
// SetMark and ShowError pass it back in to draw the label again.
void Chat_Card_Message::SetMessageText(const std::string& text) {
    text_ = text;
    if (txt_message) {
        txt_message->SetRich(true);
        // The other party's text is shown as it was typed; only the app's own tags are markup.
        txt_message->SetText(ui::EscapeRich(text) + (errorShown_ ? kConnectionError : ""));
        // The error note changes the size of the text, so a fitted bubble is measured again.
        if (fitsText_) FitTextToWidth();
    }
}

// Gives the label the width its text prefers, between 1 and 250: a text that prefers 90 gets 90,
// one that prefers 600 gets 250 and wraps, an empty one that prefers 0 gets 1. Calling it once
// also sets `fitsText_`, which makes later text changes refit.
void Chat_Card_Message::FitTextToWidth() {
    fitsText_ = true;
    ui::Label* label = txt_message;
    if (!label) return;
    // A wrapped text takes the height its lines need at the bubble's width; never a negative one.
    const int width = std::clamp(label->PreferredWidth(), 1, kBubbleTextWidth);
    label->setFixedWidth(width);
    label->setMinimumHeight(std::max(0, label->PreferredHeight(width)));
}

void Chat_Card_Message::SetHourText(const std::string& hour) {
    hour_ = hour;
    if (txt_hour) {
        txt_hour->SetRich(true);
        txt_hour->SetText(hour);
    }
}

void Chat_Card_Message::Start() {
    // This is the colour SetMark puts back when a connection error clears.
    if (auto* box = dynamic_cast<ui::Panel*>(imageChatBox.data())) boxColor_ = box->GetColor();
    if (QWidget* box = imageChatBox.data()) box->installEventFilter(new PressRelay(box, this));
    if (bnt_Image) {
        Ref<Chat_Card_Message> self(this);
        // The listener keeps a checked reference instead of `this`, since a click could come after
        // the bubble is gone.
        bnt_Image->SetListener([self] {
            if (self) self->Open_ImageViewer();
        });
    }
    // Needs both addresses. A picture sent from this device has a single space for each and
    // already shows the local image, so nothing is loaded for it.
    if (RealAddress(fileUrl) && RealAddress(thumburl)) Invoke(&Chat_Card_Message::Load_ImageOnChat, 0.15);
}

// The chat's index holds plain pointers and reads the uuid through them, so the bubble must leave
// it before it goes. The entry is found by the current uuid, which must therefore be the one it
// was indexed under.
void Chat_Card_Message::OnDestroy() {
    if (Chat_WebSocket* chat = chat_WebSocket.get()) chat->ForgetBubble(this);
}

void Chat_Card_Message::Load_ImageOnChat() {
    // Through the picture cache only: it takes http(s) addresses and names its files by hash.
    cacheImage.ImageLoader_Cache(*this, thumburl);
}

// Starts the long press from zero. Without the wake a sleeping bubble would never count the time.
void Chat_Card_Message::OnPointerDown() {
    currentTime = 0;
    holdButton = true;
    WakeUpdates();
}

// A release before the threshold clears the hold, so the next Update copies nothing.
void Chat_Card_Message::OnPointerUp() {
    currentTime = 2;
    holdButton = false;
}

void Chat_Card_Message::CopyToClipboard(const std::string& str) {
    if (services().clipboard) services().clipboard->SetText(str);
    if (Toast* toast = Find<Toast>(true)) toast->ShowToast(kCopied, ToastOptions::Timed(1, false));
}

void Chat_Card_Message::ShowError() {
    // Set before the text is drawn again, so that the note is appended.
    errorShown_ = true;
    SetMessageText(text_);
    SetMark(Mark::Error);
    // SetMark returns before it colours the icon when there is no chat, so the colour is set here
    // too.
    if (img_Status) img_Status->SetColor(ui::palette::Danger);
    if (auto* box = dynamic_cast<ui::Panel*>(imageChatBox.data())) box->SetColor(kErrorColor);
}

void Chat_Card_Message::MarkFailed() {
    // From now on SetMark leaves the error note and the box tint in place, even if a Received or
    // Read mark comes later.
    failed_ = true;
    if (Object* veil = imgLoading_Alpha.get()) veil->SetActive(false);
    ShowError();
}

// Runs only while awake: it copies the connection state, counts a long press, shows the connection
// error once and goes back to sleep unless a press is held. `errorShown_` keeps the error from
// being applied again on later frames.
void Chat_Card_Message::Update() {
    Chat_WebSocket* chat = chat_WebSocket.get();
    if (chat) serverON = chat->serverON;
    if (holdButton) {
        currentTime += engine().deltaTime();
        if (currentTime >= kLongPressSeconds) {
            // Ends the hold at the threshold, so one long press copies once however long it lasts.
            holdButton = false;
            // The message only, never the markup around it.
            CopyToClipboard(text_);
        }
    }
    // While the connection is down, an own text the back end has not confirmed shows the error
    // mark; the echo, when it comes, clears it (see SetMark).
    if (!serverON && chat && img_Status && !leftSide && serverReceived == 0 && !errorShown_) ShowError();
    // Nothing to follow until a press or a change of the connection (the chat wakes its bubbles
    // then): a long chat polls none of its bubbles each frame.
    if (!holdButton) SleepUpdates();
}

// Builds a bubble from one of four templates, chosen by side and by picture or text. Returns null
// for a side other than "L" or "R", for an unknown file type, or when the column, the template or
// the bubble component is absent. An empty or single-space file type counts as text.
Chat_Card_Message* Chat_WebSocket::Create_Message_Card(const std::string& UUID, const std::string& text,
                                                       const std::string& date, const std::string& alreadyviewed,
                                                       int serverReceived, std::int64_t timeStamp,
                                                       const std::string& userid, const std::string& fastdoubtid,
                                                       const std::string& sideCard, const std::string& fileType,
                                                       const std::string& fileUrl, const std::string& thumburl,
                                                       const QImage* imageLocal, bool individualResize, bool imgLoad) {
    const bool left = sideCard == "L";
    if (!left && sideCard != "R") return nullptr;
    const bool picture = fileType == "image";
    if (!picture && fileType != "message" && fileType != " " && !fileType.empty()) return nullptr;
    Object* content = Content_Chat.get();
    const Template& tmpl = picture ? (left ? Chat_ImageCard_Left : Chat_ImageCard_Right)
                                   : (left ? Chat_MessageCard_Left : Chat_MessageCard_Right);
    if (!content || !tmpl) return nullptr;
    Object* o = engine().Instantiate(tmpl, *content);
    Chat_Card_Message* bubble = o ? o->GetComponent<Chat_Card_Message>() : nullptr;
    if (!bubble) return nullptr;
    bubble->leftSide = left;
    // The text goes in before the fit, which measures what the label holds.
    bubble->SetMessageText(text);
    if (!picture) bubble->FitTextToWidth();
    bubble->SetHourText(date);
    bubble->uuid = UUID;
    bubble->userid = userid;
    bubble->fastdoubtid = fastdoubtid;
    // A bubble of the other party counts as read whatever was passed, since read marks concern own
    // messages only.
    bubble->alreadyread = left ? "true" : alreadyviewed;
    // A text card takes the chat's current file type and address, so the `fileType` and `fileUrl`
    // arguments do not reach it; only a picture card stores them.
    bubble->fileType = picture ? fileType : Chat_FileType;
    bubble->fileUrl = picture ? fileUrl : Chat_FileUrl;
    bubble->thumburl = picture ? thumburl : std::string("thumb");
    bubble->serverReceived = serverReceived;
    bubble->timeStamp = timeStamp;
    // Must be set before SetMark below, which takes the mark pictures from the chat.
    bubble->chat_WebSocket = this;
    bubble->serverON = serverON;
    if (picture) {
        bubble->imageViewer = imageViewer;
        // A local image shows at once, without waiting for any address.
        if (imageLocal && bubble->cacheImage.user) bubble->cacheImage.user->SetPicture(*imageLocal);
        if (Object* veil = bubble->imgLoading_Alpha.get()) veil->SetActive(imgLoad);
    }
    using Mark = Chat_Card_Message::Mark;
    // For an own message, "true" gives Read whatever `serverReceived` holds; otherwise 0 gives
    // Send and 1 gives Received.
    if (left || alreadyviewed == "true") bubble->SetMark(Mark::Read);
    else bubble->SetMark(serverReceived != 0 ? Mark::Received : Mark::Send);
    // Comes after the uuid and the mark are set: the index ignores an empty uuid, and the unread
    // list is chosen by the mark.
    IndexBubble(bubble);
    if (individualResize) {
        // While pushes are drained the resize is only noted: twenty messages in one frame then
        // cost one resize.
        if (draining_) resizeAfterDrain_ = true;
        else ResizeChat(0.15f);
    }
    return bubble;
}

// Shows the user's own picture straight away under the loading veil, as not yet received (0).
Chat_Card_Message* Chat_WebSocket::Send_File_Chat(const std::string& uuid, const std::string& FileType,
                                                  const QImage& image) {
    Chat_FileType = FileType;
    return Create_Message_Card(uuid, "Imagem", ClockText(), "false", 0, NextLocalStamp(), UserID(), fastdoubtIdResult,
                               "R", FileType, " ", " ", &image, true, true);
}

// `ownUnread_` keeps the own bubbles that can still turn to Read, so a read notice visits these
// and not the whole chat.
void Chat_WebSocket::IndexBubble(Chat_Card_Message* bubble) {
    byUuid_.Insert(bubble);
    if (!bubble->leftSide && bubble->mark() != Chat_Card_Message::Mark::Read) ownUnread_.emplace_back(bubble);
}

void Chat_WebSocket::ResizeChat(float delay) {
    if (Object* content = Content_Chat.get())
        if (auto* resize = content->GetComponent<ResizeContent>()) resize->InvokeResize(delay);
}

// The bubbles in column order; children without a bubble component are left out.
std::vector<Chat_Card_Message*> Chat_WebSocket::Bubbles() const {
    std::vector<Chat_Card_Message*> out;
    if (Object* content = Content_Chat.get())
        for (size_t i = 0; i < content->childCount(); ++i)
            if (auto* b = content->child(i)->GetComponent<Chat_Card_Message>()) out.push_back(b);
    return out;
}

// Sleeping bubbles do not notice a change of the connection by themselves, so Update calls this
// when `serverON` flips.
void Chat_WebSocket::WakeBubbles() {
    for (Chat_Card_Message* b : Bubbles()) b->WakeUpdates();
}

// Walks back from the end. The test comes before the decrement, so three children give 2, 1, 0 and
// an empty column ends at once without wrapping the unsigned index.
Chat_Card_Message* Chat_WebSocket::LastBubble() const {
    if (Object* content = Content_Chat.get())
        for (size_t i = content->childCount(); i-- > 0;)
            if (auto* b = content->child(i)->GetComponent<Chat_Card_Message>()) return b;
    return nullptr;
}

void Chat_WebSocket::ForgetBubble(const Chat_Card_Message* bubble) { byUuid_.Erase(bubble); }

Chat_Card_Message* Chat_WebSocket::BubbleByUuid(const std::string& uuid) const {
    return byUuid_.Find(uuid);
}

// Empties the column and everything that refers to its bubbles. The loop ends because each Destroy
// takes its child out of the column at once.
void Chat_WebSocket::CleanMessages_View() {
    contentHeight = 150;
    if (Object* content = Content_Chat.get()) {
        // An empty chat's column keeps this height; bubbles make it grow.
        if (QWidget* column = content->widget()) column->setMinimumHeight(static_cast<int>(contentHeight));
        // From the end: each removal is then a pop.
        while (content->childCount() > 0) engine().Destroy(content->child(content->childCount() - 1));
    }
    // After this, a bubble that still calls ForgetBubble finds an empty index and returns at once.
    byUuid_.Clear();
    ownUnread_.clear();
}

// Empties the column but for own messages that the back end has not confirmed and that `held` does
// not list; these are returned oldest first. With an own unconfirmed B and C in the column and C
// in `held`, only B stays. The index is not cleared, so B can still be found by its uuid.
std::vector<Chat_Card_Message*> Chat_WebSocket::CleanMessages_ViewKeepingUnconfirmed(const std::vector<std::string>& held) {
    contentHeight = 150;
    std::vector<Chat_Card_Message*> kept;
    Object* content = Content_Chat.get();
    if (!content) return kept;
    // The views point into the strings of `held`, which outlives this set.
    const std::unordered_set<std::string_view> server(held.begin(), held.end());
    // From the end, as CleanMessages_View; what is kept is put back in order after.
    for (size_t i = content->childCount(); i-- > 0;) {
        Object* child = content->child(i);
        auto* b = child->GetComponent<Chat_Card_Message>();
        if (b && !b->leftSide && b->serverReceived == 0 && !b->uuid.empty() && !server.contains(b->uuid)) {
            kept.push_back(b);
            continue;
        }
        engine().Destroy(child);
    }
    std::reverse(kept.begin(), kept.end());
    // References to the bubbles just destroyed are dropped; those of the kept ones remain.
    std::erase_if(ownUnread_, [](const Ref<Chat_Card_Message>& r) { return !r; });
    return kept;
}

// Takes the echo from `messageReceived_ChatMessage`, which must be filled before the call.
// Confirms the message twice: in the cached doubt, so a rebuild shows it as received, and on its
// bubble.
void Chat_WebSocket::Reload_ChatMessages_ServerReceived() {
    const std::string me = UserID();
    const Text& uuid = messageReceived_ChatMessage.uuid;
    // An echo confirms its own message only.
    const auto confirm = [&](auto* doubt) {
        if (!doubt) return;
        auto& items = doubt->messages.Items();
        // Searched from the newest, as an echo mostly concerns a message just sent.
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (*it && (*it)->uuid == uuid && (*it)->senderid == me) {
                (*it)->serverReceived = 1;
                break;
            }
    };
    if (isStudent) confirm(CachedStudentDoubt(fastdoubtIdResult));
    else if (TeacherSide()) confirm(CachedTeacherDoubt(fastdoubtIdResult));
    Log("Reload chat Viewed");
    if (Chat_Card_Message* bubble = BubbleByUuid(uuid.Str())) {
        Log("Server was viewed the messages");
        // A bubble already read is not set back to Received.
        if (bubble->alreadyread != "true") {
            bubble->serverReceived = 1;
            bubble->SetMark(Chat_Card_Message::Mark::Received);
        }
    }
}

// Confirms the bubble that opened a new doubt, found through the stored create push. The addresses
// from the push replace the bubble's own, so the viewer then opens the uploaded picture by
// address.
void Chat_WebSocket::Reload_CreateFastdoubt_ServerReceived(const std::string& alreadyViewed, const std::string& fileUrl,
                                                           const std::string& thumbUrl) {
    Log("Reload chat Viewed");
    Chat_Card_Message* bubble = BubbleByUuid(messageReceived_CreateFastdoubt.uuid.Str());
    if (!bubble) return;
    Log("Server was viewed the messages");
    if (bubble->alreadyread == "true") return;
    bubble->serverReceived = 1;
    bubble->SetMark(Chat_Card_Message::Mark::Received);
    bubble->alreadyread = alreadyViewed;
    bubble->fileUrl = fileUrl;
    bubble->thumburl = thumbUrl;
}

// Gives the doubt's id to the user's messages and to the bubbles made before it was known.
// `fastdoubtIdResult` must already hold the id, as both callers see to.
void Chat_WebSocket::Set_LocalData_FastdoubtResult_Student() {
    const std::string me = UserID();
    if (StudentArea* area = Lazy(studentArea, true))
        for (auto& d : area->fastDoubtLists.fastDoubtList)
            if (d)
                for (auto& m : d->messages)
                    if (m && m->fastdoubtid == "" && m->senderid == me) m->fastdoubtid = fastdoubtIdResult;
    for (Chat_Card_Message* b : Bubbles())
        if (b->fastdoubtid.empty() || b->fastdoubtid == " ") b->fastdoubtid = fastdoubtIdResult;
}

// Applies the stored read notice to the cached doubt, then to the bubbles of the open chat. The
// reader's own messages are skipped: reading says nothing about them.
void Chat_WebSocket::SetMessagesTo_ReadedState() {
    const Text& reader = MessageAlreadyRead.userid;
    const std::string doubtId = MessageAlreadyRead.fastdoubtid.Str();
    const auto markRead = [&](auto* doubt) {
        if (doubt)
            for (auto& m : doubt->messages)
                if (m && !(m->senderid == reader)) m->alreadyviewed = "true";
        refillAfterDrain_ = true;
        // Outside a drain no later step would act on the refill flag, so it is handled now.
        if (!draining_) AfterDrain();
    };
    if (isStudent) markRead(CachedStudentDoubt(doubtId));
    else if (TeacherSide() && Lazy(professorArea, true)) markRead(CachedTeacherDoubt(doubtId));
    if (!fastdoubtIdResult.empty() && fastdoubtIdResult != " ") Reload_ChatMessages_Viewed();
}

void Chat_WebSocket::Reload_ChatMessages_Viewed() {
    Log("Reload chat Viewed");
    if (!(MessageAlreadyRead.fastdoubtid == fastdoubtIdResult)) return;
    // The user's own reading (another device) reads nothing of the user's own bubbles.
    if (MessageAlreadyRead.userid == UserID()) return;
    std::vector<Ref<Chat_Card_Message>> keep;
    // Rebuilds the unread list on the way: of a received A, an unconfirmed B and a destroyed C, A
    // turns to Read, C is dropped and only B is kept.
    for (const Ref<Chat_Card_Message>& ref : ownUnread_) {
        Chat_Card_Message* b = ref.get();
        if (!b) continue;
        // What never reached the back end cannot have been read.
        if (b->serverReceived == 0) {
            keep.push_back(ref);
            continue;
        }
        b->alreadyread = "true";
        b->SetMark(Chat_Card_Message::Mark::Read);
        Log("msgRead: " + b->uuid);
    }
    ownUnread_ = std::move(keep);
}

void Chat_Card_Message::Open_ImageViewer() {
    PinchAndZoom* viewer = imageViewer.get();
    if (!viewer) viewer = Find<PinchAndZoom>(true);
    if (!viewer) return;
    const QImage* own = nullptr;
    // Declared outside the block below because `own` points at it until Show has been called.
    QImage local;
    if (cacheImage.user) {
        local = cacheImage.user->Picture();
        own = &local;
    }
    // The single-space placeholder is turned into an empty address, so the viewer gets either a
    // real one or none.
    viewer->Show(RealAddress(fileUrl) ? fileUrl : std::string(), own);
    Screen_Controller* sc = Find<Screen_Controller>(true);
    if (!sc) return;
    if (GoBack* back = Find<GoBack>(true)) back->Open(&Actives_Pages::Page_Chat_ImageViewer, &Actives_Pages::Page_Chat);
    // What comes while the viewer covers the chat is read once the user is back in it.
    if (Chat_WebSocket* chat = chat_WebSocket.get()) chat->Send_MessagesAlreadyReadWhenShown();
}
