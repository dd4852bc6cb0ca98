// The chat's connection: opening, the frame step, pings, reopening, the send path and the
// dispatcher of pushed messages.
#include <algorithm>

#include "doubts/Chat_Card_Message.h"
#include "doubts/Chat_WebSocket.h"
#include "doubts/FastDoubts_Card.h"
#include "doubts/ProfessorArea.h"
#include "doubts/StudentArea.h"
#include "platform/json/Utf8.h"
#include "platform/services/Device.h"
#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "platform/services/Sound.h"
#include "shell/Page.h"
#include "shell/Push_Registration.h"
#include "shell/PushedMessages.h"
#include "ui/Toast.h"

namespace chat_push {
// A push read for its type alone.
struct PushType {
    Text type;
};
JSON_RECORD(PushType, type)
}  // namespace chat_push

namespace {

using chat_push::PushType;

constexpr size_t kLoggedTypeChars = 40;

// Steps from one sequence to the next by its length; a length of 0 marks a broken one. An empty
// text is valid.
bool ValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const size_t n = json::detail::Utf8SequenceLength(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// Cuts a pushed type to 40 bytes and turns control characters into "?", so a line break in it
// cannot split the log line. The cast matters: where `char` is signed, bytes from 0x80 up would be
// negative and be replaced as well.
std::string Shorten(std::string_view s) {
    std::string out(s.substr(0, kLoggedTypeChars));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    return out;
}

void LogSkipped(std::string_view type, size_t length, const std::string& why) {
    Log("Mensagem ignorada (tipo \"" + Shorten(type) + "\", " + std::to_string(length) + " bytes): " + why);
}

}  // namespace

Chat_WebSocket::Chat_WebSocket() : pacer_(RetryPacer::Options{0.5, 2.0, 30.0, 0.2}) {}

std::string Chat_WebSocket::UserID() const { return services().prefs->GetString("UserID"); }

// The socket may report Open while its Open event still waits in the queue. `announced_` holds
// sends back until OnOpen has seen that event.
bool Chat_WebSocket::Open() const {
    return websocket && announced_ && websocket->State() == WebSocketState::Open;
}

bool Chat_WebSocket::ChatShown() const {
    Page* page = Page_Chat.get();
    return page && page->gameObject()->shownInHierarchy();
}

void Chat_WebSocket::Start() { ConnectionStart(); }

// Begins a new connection and resets what belongs to the last one. `openedAt_` is -1 until OnOpen.
// The growing `connection_` number lets SettleNewDoubts tell whether a doubt went out on an
// earlier connection.
void Chat_WebSocket::ConnectionStart() {
    currentTime = 0;
    announced_ = false;
    openedAt_ = -1;
    ++connection_;
    if (!services().webSockets) {
        Log("Error! no WebSocket client");
        return;
    }
    websocket = services().webSockets->Create(services().backend.webSocketUrl);
    websocket->Connect();
}

// The frame step: follow the state, drain the pushes, do the work they left, ping, look after late
// doubts, then reconnect if needed. The drain comes before the late-doubt check so that an echo
// already in the queue settles its doubt first.
void Chat_WebSocket::Update() {
    const WebSocketState state = websocket ? websocket->State() : WebSocketState::Closed;
    const bool wasOn = serverON;
    // Connecting counts as on, so bubbles do not show the connection error during a normal
    // connect.
    serverON = state != WebSocketState::Closed;
    if (serverON != wasOn) WakeBubbles();
    RefreshBadge();

    // The whole queue, in arrival order; what several pushes ask of the lists runs once after.
    if (websocket) {
        // This copy keeps the socket alive through the loop even if a handler replaces
        // `websocket`.
        const std::shared_ptr<WebSocket> current = websocket;
        // Bubbles added to a shown column each lay the whole chat out again; while hidden the
        // column lays out once, when it is shown after the drain.
        QWidget* column = Content_Chat ? Content_Chat->widget() : nullptr;
        const bool batch = column && column->isVisible() && current->HasEvents();
        // The scroll position is saved before the column is hidden and put back once it is shown
        // again.
        const float position = batch && ChatScroll ? ChatScroll->VerticalNormalizedPosition() : 0;
        if (batch) column->hide();
        // While this is set, handlers only note that a refill or resize is needed, and AfterDrain
        // does each once.
        draining_ = true;
        for (WebSocketEvent& e : current->Drain()) {
            switch (e.kind) {
                case WebSocketEvent::Kind::Open: OnOpen(); break;
                case WebSocketEvent::Kind::Error: Log("Error! " + e.text); break;
                case WebSocketEvent::Kind::Close:
                    Log("Connection closed!");
                    // Stops sends from here on; the reconnect below goes by the socket's state and
                    // not by this event.
                    announced_ = false;
                    break;
                case WebSocketEvent::Kind::Message: Dispatch(e.text); break;
            }
        }
        draining_ = false;
        // Runs while the column is still hidden, so what the refill changes is part of the same
        // single layout.
        AfterDrain();
        if (batch) {
            column->show();
            if (ChatScroll) ChatScroll->SetVerticalNormalizedPosition(position);
        }
    }

    if (readOwed_ && ChatShown()) Send_MessagesAlreadyReadWhenShown();

    // Frame times add up until they reach `timeSendPing`; the next frame pings and counts from
    // zero again.
    if (currentTime < timeSendPing) {
        currentTime += static_cast<float>(engine().deltaTime());
    } else {
        currentTime = 0;
        SendPing();
    }

    const double now = engine().unscaledTime();
    if (!newDoubts_.empty()) AskListsForLateNewDoubts(now);
    FollowOnScreenKeyboard();
    // Read again, since the state may have changed while the queue was handled.
    const WebSocketState after = websocket ? websocket->State() : WebSocketState::Closed;
    // A connection that stayed up long enough starts the pacing afresh.
    if (after == WebSocketState::Open && openedAt_ >= 0 && now - openedAt_ >= kStableOpenSeconds &&
        pacer_.attempts() > 0) {
        // Short-lived connections do not get here, so a back end that accepts and drops at once is
        // still asked at growing intervals.
        pacer_.Reset();
        nextConnectAt_ = 0;
    }
    // A pause holds reconnecting back altogether.
    if (!Pause && after == WebSocketState::Closed && now >= nextConnectAt_) {
        if (websocket) websocket->Cancel();
        // These two flags tell OnOpen that this is a reconnect: the user is announced again and
        // the lists are reloaded.
        UpdateConnectionID = true;
        ReloadChat = true;
        websocket.reset();
        ConnectionStart();
        Log("Pausado");
        // The first attempt after a drop goes at once; a back end that keeps refusing is asked
        // ever less often.
        nextConnectAt_ = now + pacer_.NextDelay();
    }
}

// Runs for the Open event. The order matters: sending is allowed first, then the user is
// announced, then the outbox goes out, and the lists come last.
void Chat_WebSocket::OnOpen() {
    Log("Connection open!");
    Log(std::string("State: ") + WebSocketStateName(websocket ? websocket->State() : WebSocketState::Closed));
    // Open() is false until this is set, and FlushOutbox would send nothing.
    announced_ = true;
    openedAt_ = engine().unscaledTime();
    if (UpdateConnectionID) {
        UpdateConnectionID = false;
        Device& device = *services().device;
        ws::UpdateConnection announce;
        announce.action = "onMessage";
        announce.type = "updateconnectionid";
        announce.userid = UserID();
        announce.os = ws::OsName(device.IsAndroid(), device.IsIPhone());
        SendWebSocketMessage(announce);
    }
    // What was typed while closed goes before the lists are asked for: their answer then holds it.
    FlushOutbox();
    if (ReloadChat) {
        ReloadChat = false;
        canSendMessage = true;
        UpdateConnectionID = false;
        if (Notifications_Reset* reset = Find<Notifications_Reset>(true)) reset->Clean_PushNotifications();
        Send_MessagesAlreadyRead();
        // The roll call's open class and its subject's calendar are asked again.
        TellPushesReconnected(engine());
        // New doubts sent on the dropped connection lost their echo with it: the lists asked
        // from now on tell whether each got there.
        reopenedAt_ = engine().unscaledTime();
        // These requests start no earlier than `reopenedAt_`, which SettleNewDoubts requires
        // before it counts a doubt as lost with its connection.
        if (isStudent) {
            if (StudentArea* area = Lazy(studentArea, true)) area->Call_Coroutine_Doubts(true, true, "");
        } else {
            if (ProfessorArea* area = Lazy(professorArea, true)) area->Call_Coroutine_Doubts(true, true, "");
        }
        ReloadAppointments();
    }
}

// Sends what waited, oldest first. A failed send puts the message back at the front and stops, so
// the order holds for the next opening. A message that opens a doubt has its send time noted here,
// from which its echo is awaited.
void Chat_WebSocket::FlushOutbox() {
    while (!outbox_.empty() && Open()) {
        Pending next = std::move(outbox_.front());
        outbox_.pop_front();
        if (!SendText(next.text, next.typeName)) {
            outbox_.push_front(std::move(next));
            return;
        }
        if (NewDoubt* d = next.createUuid ? NewDoubtByUuid(next.uuid) : nullptr) MarkSent(*d);
    }
}

// True means only that the socket took the text. Whether the back end has it is known from the
// echo.
bool Chat_WebSocket::SendText(const std::string& text, std::string_view typeName) {
    if (!Open()) {
        Log("Sem conexão: " + std::string(typeName) + " não enviado");
        return false;
    }
    if (!websocket->Send(text)) {
        Log("Websocket: " + std::string(typeName) + " não enviado");
        return false;
    }
    Log("Websocket Sending: " + std::string(typeName));
    return true;
}

// Sends directly only when nothing is waiting, otherwise a new message would overtake older ones:
// with A still in the outbox, B goes behind it even on an open connection. False means kept for
// later, not lost.
bool Chat_WebSocket::SendOrQueue(Pending message) {
    if (outbox_.empty() && Open() && SendText(message.text, message.typeName)) return true;
    Log("Sem conexão: " + message.typeName + " guardado até a conexão voltar");
    outbox_.push_back(std::move(message));
    return false;
}

void Chat_WebSocket::SendPing() {
    ws::PingChat ping;
    ping.userid = UserID();
    Log("Message result Chat: " + std::string(json::InfoOf<ws::PingChat>().name));
    SendWebSocketMessage(ping);
}

void Chat_WebSocket::WebSocketClose() {
    if (websocket) {
        const WebSocketState state = websocket->State();
        if (state == WebSocketState::Open) websocket->Close();
        // A connect under way would otherwise open behind the pause.
        else if (state == WebSocketState::Connecting) websocket->Cancel();
    }
    // Blocks sends at once, without waiting for the Close event.
    announced_ = false;
    Log("Paused");
}

void Chat_WebSocket::OnApplicationPause(bool paused) {
    Pause = paused;
    if (paused) {
        WebSocketClose();
    } else {
        // Drops whatever delay was left, so the next Update reconnects at once if the socket is
        // closed.
        nextConnectAt_ = 0;
    }
}

void Chat_WebSocket::OnApplicationQuit() {
    if (websocket) websocket->Close();
}

void Chat_WebSocket::OnDisable() {
    if (websocket) websocket->Close();
}

// Called each frame, so it stops when the count is unchanged and touches the widgets only on a
// change. A count of 3 shows "3"; 0 hides the badge. A user who is neither student nor teacher
// gets 0.
void Chat_WebSocket::RefreshBadge() {
    Object* badge = chatBadge.get();
    if (!badge) return;
    int count = 0;
    if (isStudent) {
        if (StudentArea* area = Lazy(studentArea, true)) count = area->messagesBadge;
    }
    else if (ProfessorArea* area = TeacherSide() ? Lazy(professorArea, true) : nullptr) count = area->messagesBadge;
    if (count == msgsBadges) return;
    msgsBadges = count;
    if (chatBadgeText) chatBadgeText->SetText(std::to_string(count));
    badge->SetActive(count > 0);
}

// ---- Dispatcher -----------------------------------------------------------------------------

void Chat_WebSocket::Dispatch(const std::string& bytes) {
    // Cleared first, so a push that is skipped does not leave the previous one's header behind.
    receivedMessage = {};
    if (!ValidUtf8(bytes)) {
        LogSkipped("?", bytes.size(), "não é UTF-8");
        return;
    }
    // The push is read in steps: as the common header, then for its type alone, then as bare text.
    // Once the type is known, its handler reads the same bytes again into its own record.
    ws::MessageReceived head;
    std::string error;
    if (!ReadPushed(bytes, head, &error)) {
        // JSON with a field of the wrong kind is no bare text either.
        PushType typeOnly;
        // An object whose header has a field of the wrong kind still gives its type and is logged
        // with the error; a bare word fails both readings and goes to OnBareText.
        if (ReadPushed(bytes, typeOnly, nullptr)) LogSkipped(typeOnly.type.Str(), bytes.size(), error);
        else OnBareText(bytes);
        return;
    }
    receivedMessage = head;
    const Text& type = head.type;
    if (type == "create_fastdoubt") OnCreateFastdoubt(bytes);
    else if (type == "chat_message") OnChatMessage(bytes);
    else if (type == "alreadyviewed") OnAlreadyViewed(bytes);
    else if (type == "istyping") OnTyping(bytes);
    else if (type == ws::kClassAttendanceByToken) {
        if (isStudent) return;
        ws::Receive_Token token;
        if (!ReadPushed(bytes, token, &error)) return LogSkipped(type.Str(), bytes.size(), error);
        receive_Token = token;
        // Passes the address of the member, not of the local `token`, so it stays valid after this
        // returns.
        HandOnPushed(engine(), {ws::kClassAttendanceByToken, bytes, isStudent, &receive_Token});
    } else if (type == "ping" || type == "updateconnectionid" || type == "teacher_accept" ||
               type == "fastdoubt_status" || type == "teacher_status") {
        // Known types that need nothing here; naming them keeps them from being logged as unknown.
        return;
    } else {
        LogSkipped(type.HasValue() ? type.Str() : "(sem tipo)", bytes.size(), "tipo desconhecido");
    }
}

// Handles pushes that are plain words and not JSON. Two separate tests apply: the profile type
// picks whose list is asked for, while `isStudent` decides whether the doubt's buttons are hidden
// and the input locked.
void Chat_WebSocket::OnBareText(const std::string& text) {
    const bool teacher = ProfileType.find("Teacher") != std::string::npos;
    if (text == ws::kRefreshFastdoubt) {
        Log("refresh_fastdoubt: " + text);
        if (!teacher) {
            if (StudentArea* area = Lazy(studentArea, true)) area->Call_Coroutine_Doubts(false, true, "");
        } else if (ProfessorArea* area = Lazy(professorArea, true)) {
            area->Call_Coroutine_Doubts(false, true, "");
        }
        if (!isStudent) {
            for (ui::Button* b : {bnt_Send_FastdoubtStatus.data(), bnt_Send_FastdoubtStatus_Cancel.data(),
                                  bnt_TeacherAnswerStudent.data()})
                if (b) b->setVisible(false);
            SetInputsInteractable(false);
        }
    } else if (text == ws::kRefreshCalendly) {
        Log("refresh_calendly: " + text);
        ReloadAppointments();
    } else {
        LogSkipped("?", text.size(), "não é JSON");
    }
}

// The appointments page of the device's side reloads.
void Chat_WebSocket::ReloadAppointments() {
    // The refresh word serves as both type and content, so a reconnect takes the same path as a
    // pushed refresh.
    HandOnPushed(engine(), {ws::kRefreshCalendly, ws::kRefreshCalendly, isStudent});
}

// A user can be on neither side: not a student, yet with a profile type that does not contain
// "Teacher". Callers must allow for that third case.
bool Chat_WebSocket::TeacherSide() const { return !isStudent && ProfileType.find("Teacher") != std::string::npos; }

Getdata_db::FastDoubtSubjectId* Chat_WebSocket::CachedTeacherDoubt(const std::string& id) const {
    ProfessorArea* area = professorArea.get();
    return area ? area->CachedDoubt(id) : nullptr;
}

// Null when the area or the doubt is not there. The pointer is borrowed from the cached list and
// should not be kept past a change of it.
Getdata_db::FastDoubtUserId* Chat_WebSocket::CachedStudentDoubt(const std::string& id) const {
    StudentArea* area = studentArea.get();
    if (!area) return nullptr;
    for (auto& d : area->fastDoubtLists.fastDoubtList)
        if (d && d->subjectid_userid_date == id) return d.get();
    return nullptr;
}

// The result points into `newDoubts_`; use it before that list changes.
Chat_WebSocket::NewDoubt* Chat_WebSocket::NewDoubtByUuid(const std::string& uuid) {
    for (NewDoubt& d : newDoubts_)
        if (d.uuid == uuid) return &d;
    return nullptr;
}

// Brings back what was unfinished for the current subject: a new doubt still waiting for its echo,
// or else the draft of one that was lost. When several wait for one subject, the last in the list
// is taken.
void Chat_WebSocket::ResumeNewDoubt() {
    createUuid_.clear();
    const NewDoubt* waiting = nullptr;
    for (const NewDoubt& d : newDoubts_)
        if (d.subject == SubjectID) waiting = &d;
    if (!waiting) {
        if (const auto draft = drafts_.find(SubjectID); draft != drafts_.end()) {
            // Put in without notifying, so the input's listeners do not take it for typing.
            if (if_SendMessage) if_SendMessage->SetTextWithoutNotify(draft->second);
            // Removed once handed over, so the same draft is not offered again on the next
            // opening.
            drafts_.erase(draft);
        }
        return;
    }
    // The bubble is made again under the same uuid, so the late echo both finds it and is
    // recognised as this chat's doubt. The input stays locked until then.
    createUuid_ = waiting->uuid;
    Create_FastDoubt = true;
    if (waiting->picture)
        Create_Message_Card(waiting->uuid, "Imagem", waiting->date, "false", 0, waiting->stamp, UserID(), "", "R",
                            "image", " ", " ", &waiting->image, true, true);
    else
        Create_Message_Card(waiting->uuid, waiting->text, waiting->date, "false", 0, waiting->stamp, UserID(), "",
                            "R", "message", " ", "thumb", nullptr, true, false);
    SetInputsInteractable(false);
}

// A connection number above zero marks a doubt as gone out; SettleNewDoubts takes zero or less to
// mean that it is still in the outbox.
void Chat_WebSocket::MarkSent(NewDoubt& doubt) {
    doubt.connection = connection_;
    doubt.sentAt = engine().unscaledTime();
}

// Registers a picture that opens a doubt and locks the input until the doubt has its id. A uuid
// already registered is ignored.
void Chat_WebSocket::BeginPictureDoubt(const std::string& uuid, const QImage& picture) {
    // Only a student opens doubts.
    if (!isStudent || NewDoubtByUuid(uuid)) return;
    const Chat_Card_Message* bubble = BubbleByUuid(uuid);
    NewDoubt doubt;
    doubt.uuid = uuid;
    doubt.subject = SubjectID;
    doubt.date = ClockText();
    // The bubble's own stamp is reused, so that one made again later carries the same time.
    doubt.stamp = bubble ? bubble->timeStamp : NextLocalStamp();
    doubt.picture = true;
    doubt.image = picture;
    newDoubts_.push_back(std::move(doubt));
    // Marks the element in the list, because `doubt` has been moved from.
    MarkSent(newDoubts_.back());
    createUuid_ = uuid;
    SetInputsInteractable(false);
}

// Forgets a picture doubt that was turned down. The input is unlocked only if the open chat was
// waiting for this one.
void Chat_WebSocket::PictureDoubtRefused(const std::string& uuid) {
    const NewDoubt* doubt = NewDoubtByUuid(uuid);
    if (!doubt || !doubt->picture) return;
    // `doubt` points into this list and must not be used after the erase.
    std::erase_if(newDoubts_, [&](const NewDoubt& d) { return d.uuid == uuid; });
    if (createUuid_ != uuid) return;
    createUuid_.clear();
    SetInputsInteractable(true);
}

// A new doubt now exists on the back end. An own one is taken off the waiting list and its bubble
// confirmed; on the student's side the doubt is then cached as a card, and the chat that waited
// for it takes its id.
void Chat_WebSocket::OnCreateFastdoubt(const std::string& text) {
    ws::MessageReceived_CreateFastdoubt m;
    std::string error;
    if (!ReadPushed(text, m, &error)) return LogSkipped("create_fastdoubt", text.size(), error);
    const std::string id = m.subjectid_userid_date.Str();
    // Without its id the doubt can be filed nowhere; the next list brings it.
    if (id.empty() || id == " ") return LogSkipped("create_fastdoubt", text.size(), "sem subjectid_userid_date");
    // Stored before the call below, which finds the bubble through this member.
    messageReceived_CreateFastdoubt = m;
    const bool own = m.userid == UserID();
    // Only the chat whose first text this is takes the doubt as its open one; a doubt typed in a
    // chat that was left since becomes a card and nothing more.
    const bool mine = own && !m.uuid.empty() && m.uuid == createUuid_ && fastdoubtIdResult.empty();
    if (own) {
        // Off the list at once, so a later list answer cannot adopt it again or give it up.
        std::erase_if(newDoubts_, [&](const NewDoubt& d) { return m.uuid == d.uuid; });
        Reload_CreateFastdoubt_ServerReceived(m.alreadyviewed.Str(), m.fileurl.Str(), m.thumburl.Str());
    }
    // Only a student opens doubts: on the teacher's side the new doubt comes with the next list.
    if (TeacherSide()) return;

    StudentArea* area = Lazy(studentArea, true);
    auto doubt = std::make_shared<Getdata_db::FastDoubtUserId>();
    doubt->subjectid_userid_date = m.subjectid_userid_date;
    doubt->subjectid = m.subjectid;
    doubt->date = m.date;
    doubt->userid = m.userid;
    doubt->status = m.status;
    doubt->teacherid = m.teacherid;
    // Newest first in the lists: above every cached doubt (1 when there is none).
    std::int64_t newest = 0;
    if (area)
        for (const auto& d : area->fastDoubtLists.fastDoubtList)
            if (d) newest = std::max(newest, d->lastmessagereceived);
    // With cached values of 170 and 200, the new doubt gets 201.
    doubt->lastmessagereceived = newest + 1;

    if (mine) {
        // Set before Set_LocalData_FastdoubtResult_Student, which copies this id into the
        // messages.
        fastdoubtIdResult = id;
        // A rebuild may have taken the bubble while the echo was on its way.
        if (!BubbleByUuid(m.uuid.Str()))
            Create_Message_Card(m.uuid.Str(), m.message.Str(), ClockText(), m.alreadyviewed.Str(), 1, NextLocalStamp(),
                                m.userid.Str(), id, "R", m.filetype.Str(), m.fileurl.Str(), m.thumburl.Str(), nullptr,
                                true, false);
        Set_LocalData_FastdoubtResult_Student();
    }
    // The cached doubt needs its first message: SettleNewDoubts recognises a doubt by that
    // message's uuid.
    auto first = std::make_shared<Getdata_db::FastDoubtMessage>();
    first->uuid = m.uuid;
    first->date = m.date;
    first->message = m.message;
    first->filetype = m.filetype;
    first->fileurl = m.fileurl;
    first->thumburl = m.thumburl;
    first->fastdoubtid = m.subjectid_userid_date;
    first->senderid = m.userid;
    doubt->messages = List<Getdata_db::FastDoubtMessage>{first};

    // A list answer may already have brought the doubt (its echo came late).
    if (area && !CachedStudentDoubt(id)) {
        area->fastDoubtLists.fastDoubtList.Items().push_back(doubt);
        area->Populate_HistoricDoubts();
    }
    if (mine) {
        // The chat has its id now, so the next text is an ordinary message and the input can be
        // unlocked.
        Create_FastDoubt = false;
        SetInputsInteractable(true);
        createUuid_.clear();
    }
}

// Shows a pushed message if its doubt is open, adds it to the cached doubt either way, and asks
// for a refill of the lists. An own message is an echo: it confirms the existing bubble and makes
// a new one only if there is none.
void Chat_WebSocket::OnChatMessage(const std::string& text) {
    ws::MessageReceived_ChatMessage m;
    std::string error;
    if (!ReadPushed(text, m, &error)) return LogSkipped("chat_message", text.size(), error);
    // Read later by Reload_ChatMessages_ServerReceived and AfterDrain; after several messages in
    // one drain, AfterDrain sees the last.
    messageReceived_ChatMessage = m;
    const std::string clock = ClockText();
    const bool other = !(m.senderid == UserID());
    const bool open = m.fastdoubtid == fastdoubtIdResult;
    if (other) {
        if (open) {
            std::string body = m.message.Str();
            const auto first = body.find_first_not_of(" \t\r\n");
            const auto last = body.find_last_not_of(" \t\r\n");
            // Trims both ends: in "  oi " the first kept character is at 2 and the last at 3, so 3
            // - 2 + 1 = 2 characters are taken. A text of blanks alone becomes empty, as substr
            // would throw on npos.
            body = first == std::string::npos ? std::string() : body.substr(first, last - first + 1);
            Create_Message_Card(m.uuid.Str(), body, clock, m.alreadyviewed.Str(), 1, m.timestamp, m.senderid.Str(),
                                m.fastdoubtid.Str(), "L", m.filetype.Str(), m.fileurl.Str(), m.thumburl.Str(),
                                nullptr, true, false);
        }
        Send_MessagesAlreadyRead();
        Chat_Sounds(msgRcv_Clip);
    } else if (open) {
        // Runs before the lookup below, so a bubble that exists is confirmed and not made twice.
        Reload_ChatMessages_ServerReceived();
        // Sent from here before a rebuild took its bubble, or from another device: shown now.
        if (!m.uuid.empty() && !BubbleByUuid(m.uuid.Str()))
            Create_Message_Card(m.uuid.Str(), m.message.Str(), clock, m.alreadyviewed.Str(), 1, m.timestamp,
                                m.senderid.Str(), m.fastdoubtid.Str(), "R", m.filetype.Str(), m.fileurl.Str(),
                                m.thumburl.Str(), nullptr, true, false);
    }

    auto cached = std::make_shared<Getdata_db::FastDoubtMessage>();
    cached->uuid = m.uuid;
    cached->fastdoubtid = m.fastdoubtid;
    cached->date = m.date;
    cached->timestamp = m.timestamp;
    cached->senderid = m.senderid;
    cached->filetype = m.filetype;
    cached->fileurl = m.fileurl;
    cached->thumburl = m.thumburl;
    cached->serverReceived = 1;
    // A picture is cached with the same word that the sender's own picture bubbles show.
    cached->message = m.filetype == "image" ? Text("Imagem") : m.message;
    // Read only when it reached the chat on screen; hidden, it stays unread and counts.
    if (open) {
        if (!other) cached->alreadyviewed = "false";
        else if (ChatShown()) cached->alreadyviewed = "true";
    }
    // Works on either side's doubt type. A doubt that is not cached is left alone, and the time of
    // the last message moves only when a message is really added.
    const auto append = [&](auto* doubt) {
        if (!doubt) return;
        // A message already cached (a list answer brought it first) is not added twice.
        for (const auto& had : doubt->messages)
            if (had && had->uuid == m.uuid && !m.uuid.empty()) return;
        doubt->messages.Items().push_back(cached);
        doubt->lastmessagereceived = m.timestamp;
    };
    if (TeacherSide()) {
        if (Lazy(professorArea, true)) {
            append(CachedTeacherDoubt(m.fastdoubtid.Str()));
            // Set even when nothing was added, so the lists are still brought up to date.
            refillAfterDrain_ = true;
        }
    } else if (Lazy(studentArea, true)) {
        append(CachedStudentDoubt(m.fastdoubtid.Str()));
        refillAfterDrain_ = true;
    }
    // A new doubt that waits for its id keeps the chat locked whatever else comes.
    if (if_SendMessage && !NewDoubtWaits()) if_SendMessage->SetInteractable(true);
    // During a drain Update does this once at the end; outside one, the refill would otherwise
    // stay pending.
    if (!draining_) AfterDrain();
}

void Chat_WebSocket::OnAlreadyViewed(const std::string& text) {
    ws::MessageAlreadyRead read;
    std::string error;
    if (!ReadPushed(text, read, &error)) return LogSkipped("alreadyviewed", text.size(), error);
    // Stored first, because the call below takes the reader and the doubt from this member.
    MessageAlreadyRead = read;
    Log("alreadyviewed: " + read.fastdoubtid.Str() + "Userid: " + read.userid.Str());
    SetMessagesTo_ReadedState();
}

// Shows or removes the typing notice in the open chat's header and on the doubt's card in the
// lists. The user's own typing, as from another device, changes neither, and a value other than
// "true" or "false" is ignored.
void Chat_WebSocket::OnTyping(const std::string& text) {
    ws::SendTyping typing;
    std::string error;
    if (!ReadPushed(text, typing, &error)) return LogSkipped("istyping", text.size(), error);
    SendTyping = typing;
    const std::string doubt = typing.fastdoubtid.Str();
    const bool someoneElse = !(typing.userid == UserID());
    const bool open = typing.fastdoubtid == fastdoubtIdResult;
    const bool on = typing.istyping == "true";
    if (!on && !(typing.istyping == "false")) return;
    const std::string notice = typing.userid.Str() + " está digitando...";
    // When typing stops, the header goes back to the subject.
    if (open && someoneElse) SetSubjectText(on ? notice : "Plantão de " + SubjectID);
    std::vector<Object*> lists;
    if (isStudent) {
        if (on) Log("SendTyping.fastdoubtid: " + doubt);
        if (StudentArea* area = Lazy(studentArea, true)) lists = {area->Content_Fastdoubts_Student_Attendance.get()};
    } else if (ProfessorArea* area = TeacherSide() ? Lazy(professorArea, true) : nullptr) {
        lists = {area->Content_Fastdoubts_WaitingTeacher.get(), area->Content_Fastdoubts_TeacherAccepted.get()};
    }
    // An empty id would match cards that have no id of their own.
    if (doubt.empty() || !someoneElse) return;
    for (Object* list : lists)
        for (FastDoubts_Card* card : StudentArea::Cards(list)) {
            if (card->subjectid_userid_date != doubt) continue;
            if (on) card->ShowTyping(notice);
            else card->HideTyping();
        }
}

// Does the list and layout work that the handlers put off. Each flag is cleared before its work
// starts, so a request raised meanwhile is not wiped out.
void Chat_WebSocket::AfterDrain() {
    if (refillAfterDrain_) {
        refillAfterDrain_ = false;
        if (TeacherSide()) {
            if (ProfessorArea* area = Lazy(professorArea, true))
                area->Reload_FastDoubtSubjectId_WhithoutInstantiate(messageReceived_ChatMessage.fastdoubtid.Str(),
                                                                    fastdoubtIdResult);
        } else if (StudentArea* area = Lazy(studentArea, true)) {
            area->Reload_HistoricDoubts_WithoutInstantiate(messageReceived_ChatMessage.fastdoubtid.Str(),
                                                           fastdoubtIdResult);
        }
    }
    if (resizeAfterDrain_) {
        resizeAfterDrain_ = false;
        ResizeChat(0.15f);
    }
}

// `requestStartedAt` is when the list was asked for, not when it arrived: an answer can only vouch
// for doubts sent before its request.
void Chat_WebSocket::OnDoubtListProcessed(double requestStartedAt) {
    if (!newDoubts_.empty()) SettleNewDoubts(requestStartedAt);
}

// A typed new doubt whose echo is late has the lists asked for once: their answer settles it.
void Chat_WebSocket::AskListsForLateNewDoubts(double now) {
    bool ask = false;
    // Picks typed doubts that went out, were not asked about before and have waited long enough.
    // Several late ones share a single request.
    for (NewDoubt& d : newDoubts_)
        if (!d.picture && d.connection > 0 && d.listAskedAt < 0 && now - d.sentAt >= kNewDoubtEchoSeconds) {
            // Noted before the request starts, so its answer passes the overdue test in
            // SettleNewDoubts.
            d.listAskedAt = now;
            ask = true;
        }
    if (!ask) return;
    Log("Nova dúvida sem resposta: as listas dirão se chegou ao servidor");
    if (StudentArea* area = Lazy(studentArea, true)) area->Call_Coroutine_Doubts(false, true, "");
}

// Sorts the waiting doubts by a list answer: found in the list, they are adopted; provably absent,
// they are given up; otherwise they go on waiting.
void Chat_WebSocket::SettleNewDoubts(double listAskedAt) {
    StudentArea* area = Lazy(studentArea, true);
    // Returns the id of the cached doubt whose first message has this uuid, or an empty text.
    const auto madeAs = [&](const std::string& uuid) -> std::string {
        if (area)
            for (const auto& d : area->fastDoubtLists.fastDoubtList)
                if (d && !d->messages.empty() && d->messages.front() && d->messages.front()->uuid == uuid)
                    return d->subjectid_userid_date.Str();
        return {};
    };
    // The outcomes are gathered first and acted on after the erase, so nothing touches
    // `newDoubts_` while it is being filtered.
    std::vector<std::pair<std::string, std::string>> settled;  // the doubt's id, its uuid
    std::vector<NewDoubt> lost;
    std::erase_if(newDoubts_, [&](const NewDoubt& nd) {
        if (nd.connection <= 0) return false;  // still waits in the outbox
        if (std::string id = madeAs(nd.uuid); !id.empty()) {
            settled.emplace_back(std::move(id), nd.uuid);
            return true;
        }
        // A list asked before it went out cannot hold it; a picture's upload decides its own fate.
        if (nd.picture || listAskedAt < nd.sentAt) return false;
        // A doubt sent at 50 on connection 3, with connection 4 opened at 60, is lost if a list
        // asked for at 60 lacks it. A list asked for at 55 proves nothing, so the doubt waits on.
        const bool droppedWithItsConnection = nd.connection != connection_ && listAskedAt >= reopenedAt_;
        // Covers a connection that never dropped: if the list was asked for at 65 because the echo
        // was late, an answer to a request from 65 or later settles it.
        const bool overdue = nd.listAskedAt >= 0 && listAskedAt >= nd.listAskedAt;
        if (!droppedWithItsConnection && !overdue) return false;
        lost.push_back(nd);
        return true;
    });
    for (const auto& [id, uuid] : settled) AdoptNewDoubt(id, uuid);
    for (const NewDoubt& nd : lost) GiveUpNewDoubt(nd);
}

// Does for a doubt found in a list what the missed echo would have done: the chat takes the id,
// the input opens and the bubble is confirmed.
void Chat_WebSocket::AdoptNewDoubt(const std::string& id, const std::string& uuid) {
    if (uuid != createUuid_) return;  // typed in a chat left since: its card is all it needs
    createUuid_.clear();
    SetInputsInteractable(true);
    // The chat already has a doubt open, so its id must not be replaced.
    if (!fastdoubtIdResult.empty()) return;
    fastdoubtIdResult = id;
    Create_FastDoubt = false;
    Set_LocalData_FastdoubtResult_Student();
    if (Chat_Card_Message* bubble = BubbleByUuid(uuid)) {
        bubble->serverReceived = 1;
        // Only a waiting Send mark moves on; another mark stays as it is.
        if (bubble->mark() == Chat_Card_Message::Mark::Send) bubble->SetMark(Chat_Card_Message::Mark::Received);
    }
    if (StudentArea* area = Lazy(studentArea, true)) area->SetOpenChatHeader();
}

// Nothing of it reached the back end: the student is told, and the text waits to be sent again,
// in the input when its chat is open, else in that subject's chat when it is opened next.
void Chat_WebSocket::GiveUpNewDoubt(const NewDoubt& doubt) {
    Log("Nova dúvida não chegou ao servidor");
    Toast* notice = Lazy(toast, true);
    if (doubt.uuid == createUuid_) {
        createUuid_.clear();
        if (Chat_Card_Message* bubble = BubbleByUuid(doubt.uuid)) engine().Destroy(bubble->gameObject());
        // The text returns only to an empty input, so anything there already is not overwritten.
        if (if_SendMessage && if_SendMessage->Text().empty()) if_SendMessage->SetTextWithoutNotify(doubt.text);
        // The next text sent from this chat has to open a doubt again.
        Create_FastDoubt = true;
        SetInputsInteractable(true);
        if (notice) notice->ShowToast(kNewDoubtNotSent, ToastOptions::Timed(3, false));
        return;
    }
    // Texts lost for the same subject are joined: "a" and then "b" become "a b". ResumeNewDoubt
    // puts the result in the input.
    std::string& draft = drafts_[doubt.subject];
    // One line, as the input holds it.
    draft = draft.empty() ? doubt.text : draft + " " + doubt.text;
    if (notice)
        notice->ShowToast("Sua dúvida de " + doubt.subject + " não foi enviada. O texto ficou no chat da matéria.",
                          ToastOptions::Timed(3, false));
}
