#pragma once
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "doubts/BubbleIndex.h"
#include "doubts/ChatMessages.h"
#include "platform/runtime/RetryPacer.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/WebSocket.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextInput.h"
#include "records/Getdata_db.h"
#include "shell/ChatView.h"
#include "ui/CacheImage.h"

class Chat_Card_Message;
class PinchAndZoom;
class StudentArea;
class ProfessorArea;
class Screen_Controller;
class Toast;
class Page;

// The chat of the main scene: it owns the app's one WebSocket connection (opens it, pings it,
// reopens it after a drop), sends every outgoing message, dispatches every pushed one, and runs
// the chat page with its bubbles.
class Chat_WebSocket final : public Component, public ChatView {
public:
    Chat_WebSocket();

    // ---- Connection ----
    std::shared_ptr<WebSocket> websocket;
    bool serverON = false;
    Ref<StudentArea> studentArea;
    Ref<ProfessorArea> professorArea;
    // The roll call, the appointments pages and the notification reset are looked up here once
    // they are part of the scene.
    std::string ProfileType;
    bool isStudent = true;
    Ref<Object> chatBadge;               // the "Plantões" tab badge, with a text child
    QPointer<ui::Label> chatBadgeText;
    int msgsBadges = 0;
    float timeSendPing = 120;
    float currentTime = 0;
    bool UpdateConnectionID = true;
    bool ReloadChat = false;
    bool Pause = false;
    bool canSendMessage = false;
    bool Update_ChatDataAndLists = true;

    // The last pushed message of each kind.
    ws::MessageReceived receivedMessage;
    ws::MessageReceived_CreateFastdoubt messageReceived_CreateFastdoubt;
    ws::MessageReceived_ChatMessage messageReceived_ChatMessage;
    ws::SendTyping SendTyping;
    ws::Receive_Token receive_Token;
    ws::MessageAlreadyRead MessageAlreadyRead;
    List<Getdata_db::FastDoubtTeacherStatus> fastDoubtTeacherStatuses = List<Getdata_db::FastDoubtTeacherStatus>::Empty();
    std::string msgRcv_Clip = "msgRcv";
    std::string msgSnd_Clip = "msgSnd";

    // ---- Chat page ----
    std::string fastdoubtIdResult;  // the open doubt; empty when none is open
    std::string SubjectID;
    bool Create_FastDoubt = false;  // the next text opens a new doubt
    bool isTyping = false;
    std::string Chat_FileType;
    std::string Chat_FileUrl;
    QPointer<ui::TextInput> if_SendMessage;
    QPointer<ui::Button> bnt_SendMessage;
    QPointer<ui::Button> bnt_SendImage;
    QPointer<ui::Button> bnt_TeacherAnswerStudent;
    QPointer<ui::Button> bnt_ShowFastdoubtFinalize;
    Ref<Object> Menu_Button;
    QPointer<ui::Button> bnt_Send_FastdoubtStatus;
    QPointer<ui::Button> bnt_Send_FastdoubtStatus_Cancel;
    QPointer<ui::Label> nameTeacher;
    QPointer<ui::Label> titleSubject;
    CacheImage cacheImage;
    QImage Sprite_DefaultIcon;
    QPointer<ui::ScrollView> ChatScroll;
    Ref<Object> Content_Chat;
    Ref<Page> Page_Chat;
    Ref<Toast> toast;
    Ref<Screen_Controller> screen_Controller;
    // Bubble templates and mark pictures (scene data).
    Template Chat_MessageCard_Left;
    Template Chat_MessageCard_Right;
    Template Chat_ImageCard_Left;
    Template Chat_ImageCard_Right;
    Ref<PinchAndZoom> imageViewer;
    QImage msgSend, msgReceived, msgRead, msgError;
    // The bubble list's rectangle offsets while the keyboard is up or down.
    QPoint chatOffsetMin{0, 80};
    QPoint chatOffsetMax{0, 0};
    float contentAnchorY = 1;  // 1: bubbles start at the top; 0: at the bottom
    float contentHeight = 150;
    // Bubbles that do not fill the list sit at its top (1) or its bottom (0).
    void AnchorContent(float anchorY);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDisable() override;

    // The send path of every outgoing record: true when it went out. Only the frame step
    // connects; a record sent while the connection is not open is not sent.
    template <json::Record R>
    bool SendWebSocketMessage(const R& record) {
        return SendText(json::Write(record), json::InfoOf<R>().name);
    }
    void SendPing();
    void WebSocketClose();
    // The pushed frame as the drain hands it over.
    void Dispatch(const std::string& bytes);

    // ---- Chat page operations ----
    void SendMessage(ui::TextInput* messageSend);
    void TextInput(bool done);
    void Send_TeacherAccept();
    void Send_FastdoubtStatus(const std::string& status, const std::string& typeAtendiment);
    void FastdoubtFinalize_EnableDisable();
    void Hide_MenuButtons();
    void Send_Typing(const std::string& typing, bool isTyping);
    void Send_MessagesAlreadyRead();
    // The read mark of the open doubt once the chat page is on screen (now, when it is): what
    // came while another page covered it is read when the user is back.
    void Send_MessagesAlreadyReadWhenShown();
    // True when the availability went out.
    bool Teacher_Status_Click(const std::string& Status);
    // The own bubble of a picture being sent, with its loading veil.
    Chat_Card_Message* Send_File_Chat(const std::string& uuid, const std::string& FileType, const QImage& image);
    void SetSubjectText(const std::string& text);
    void Reset_FastdoubtID() override;
    void SmoothScroll();
    void Chat_Sounds(const std::string& clip);
    void MobileKeyboard_isFocused();
    void MobileKeyboard_noFocused();
    // True while an on-screen keyboard is up (never on a desktop).
    bool OnScreenKeyboardUp() const;

    // ---- Bubbles and marks ----
    Chat_Card_Message* Create_Message_Card(const std::string& UUID, const std::string& text, const std::string& date,
                                           const std::string& alreadyviewed, int serverReceived,
                                           std::int64_t timeStamp, const std::string& userid,
                                           const std::string& fastdoubtid, const std::string& sideCard,
                                           const std::string& fileType, const std::string& fileUrl,
                                           const std::string& thumburl, const QImage* imageLocal,
                                           bool individualResize, bool imgLoad);
    void CleanMessages_View() override;
    void Reload_ChatMessages_ServerReceived();
    void Reload_CreateFastdoubt_ServerReceived(const std::string& alreadyViewed, const std::string& fileUrl,
                                               const std::string& thumbUrl);
    void Set_LocalData_FastdoubtResult_Student();
    void SetMessagesTo_ReadedState();
    void Reload_ChatMessages_Viewed();

    // The bubbles under Content_Chat, oldest first.
    std::vector<Chat_Card_Message*> Bubbles() const;
    // The bubbles follow the connection only when it changes: each is woken for a frame.
    void WakeBubbles();
    Chat_Card_Message* LastBubble() const;  // null when the chat shows none
    Chat_Card_Message* BubbleByUuid(const std::string& uuid) const;
    // A bubble being destroyed leaves the uuid index.
    void ForgetBubble(const Chat_Card_Message* bubble);
    std::size_t BubbleIndexVersion() const { return byUuid_.version(); }
    // True while the chat page is on screen.
    bool ChatShown() const;
    // The teacher's side of fast doubts: every kind that contains "Teacher".
    bool TeacherSide() const;
    // Texts and new doubts typed while the connection was not open, oldest first.
    size_t OutboxSize() const { return outbox_.size(); }
    // A new doubt typed in this subject whose echo has not come shows again, its input locked,
    // when its chat is opened again: one question never opens two doubts. A new doubt of this
    // subject that never reached the back end is back in the input, to be sent again.
    void ResumeNewDoubt();
    // The open chat's new doubt went out and waits for its id: nothing more is sent from the
    // chat (texts or pictures) until it has one, or it would open a second doubt.
    bool NewDoubtWaits() const { return !createUuid_.empty(); }
    // A picture sent from a chat with no doubt open opens that chat's doubt, as a first text does.
    void BeginPictureDoubt(const std::string& uuid, const QImage& picture);
    // The back end refused that picture for good: the chat opens again for a new doubt.
    void PictureDoubtRefused(const std::string& uuid);
    // Empties the chat except the user's own bubbles the back end has not confirmed and `held`
    // does not hold; those stay, in order, and are returned.
    std::vector<Chat_Card_Message*> CleanMessages_ViewKeepingUnconfirmed(const std::vector<std::string>& held);

    // Called by the student area after it processed a list answer to a request started at
    // `requestStartedAt` (engine time): a new doubt the list holds is settled, whatever became of
    // its echo; one it lacks although it should be there is given up, its text kept.
    void OnDoubtListProcessed(double requestStartedAt);

    static constexpr const char* kNoConnection = "Sem conexão. Tente novamente.";
    static constexpr const char* kNewDoubtNotSent = "Sua dúvida não foi enviada. Envie de novo.";
    static constexpr double kStableOpenSeconds = 10;
    // A new doubt's echo that has not come after this long: the lists tell whether it got there.
    static constexpr double kNewDoubtEchoSeconds = 20;

private:
    struct Pending {
        std::string text;
        std::string typeName;
        std::string uuid;
        bool createUuid = false;  // the new doubt's first text
    };
    bool SendText(const std::string& text, std::string_view typeName);
    // Texts and new doubts are never lost: sent now, or kept until the next open.
    bool SendOrQueue(Pending message);
    void ResizeChat(float delay);
    bool Open() const;
    void ConnectionStart();
    void OnOpen();
    void FlushOutbox();
    void DispatchJson(const std::string& text, const ws::MessageReceived& head);
    void OnCreateFastdoubt(const std::string& text);
    void OnChatMessage(const std::string& text);
    void OnAlreadyViewed(const std::string& text);
    void OnTyping(const std::string& text);
    void OnBareText(const std::string& text);
    void AfterDrain();
    void RefreshBadge();
    void SetInputsInteractable(bool on);
    // The list follows the on-screen keyboard as it comes and goes while the input has the focus.
    void FollowOnScreenKeyboard();
    bool keyboardLifted_ = false;
    void IndexBubble(Chat_Card_Message* bubble);
    std::string UserID() const;
    std::string ClockText() const;
    std::int64_t NextLocalStamp() const;
    void ReloadAppointments();
    Getdata_db::FastDoubtUserId* CachedStudentDoubt(const std::string& id) const;
    Getdata_db::FastDoubtSubjectId* CachedTeacherDoubt(const std::string& id) const;

    // A new doubt's first text, typed and not echoed yet, whatever chat is open now.
    struct NewDoubt {
        std::string uuid;
        std::string subject;
        std::string text;
        std::string date;
        std::int64_t stamp = 0;
        int connection = -1;  // the connection it went out on; -1 while it waits in the outbox
        double sentAt = -1;
        double listAskedAt = -1;  // its echo was late: the lists were asked for then
        bool picture = false;     // opened by a picture, whose upload decides its fate
        QImage image{};
    };
    NewDoubt* NewDoubtByUuid(const std::string& uuid);
    void MarkSent(NewDoubt& doubt);
    void AskListsForLateNewDoubts(double now);
    void SettleNewDoubts(double listAskedAt);
    // The new doubt `uuid` is `id` on the back end: the open chat takes it when it is its own.
    void AdoptNewDoubt(const std::string& id, const std::string& uuid);
    void GiveUpNewDoubt(const NewDoubt& doubt);

    std::deque<Pending> outbox_;
    std::vector<NewDoubt> newDoubts_;
    bool announced_ = false;        // the open handler ran for this connection
    bool readOwed_ = false;         // a read mark waits for the chat page to be shown
    RetryPacer pacer_;
    double nextConnectAt_ = 0;
    double openedAt_ = -1;
    int connection_ = 0;            // connections started so far
    bool draining_ = false;
    bool refillAfterDrain_ = false;
    bool resizeAfterDrain_ = false;
    // The open chat's new doubt whose echo has not come: its bubble's uuid.
    std::string createUuid_;
    double reopenedAt_ = -1;
    // Texts of new doubts that never reached the back end, by subject, until its chat is opened.
    std::map<std::string, std::string> drafts_;
    // Bubbles by uuid, and the own bubbles not yet marked read.
    BubbleIndex<Chat_Card_Message> byUuid_;
    std::vector<Ref<Chat_Card_Message>> ownUnread_;
};
