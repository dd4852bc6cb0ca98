// The chat page: composing and sending texts, typing and read marks, the teacher's accept, the
// status changes with their menu, the availability message and the keyboard layout.
#include <QDateTime>
#include <QString>

#include "doubts/Chat_Card_Message.h"
#include "doubts/Chat_WebSocket.h"
#include "doubts/MobileKeyboard_Status.h"
#include "doubts/StudentArea.h"
#include "platform/json/Json.h"
#include "platform/services/DeviceClock.h"
#include "platform/services/Guid.h"
#include "platform/services/Input.h"
#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "platform/services/SaveFileRecords.h"
#include "platform/services/Sound.h"
#include "shell/Screen_Controller.h"
#include "ui/Toast.h"

namespace {
// A lone space counts as no id, just like an empty string, so the callers' early returns cover
// both.
bool NoDoubt(const std::string& id) { return id.empty() || id == " "; }

// A typed text as the back end takes it: the first of a new doubt or one of an open doubt.
template <class R>
R TextRecord(const char* type, const std::string& text, const std::string& uuid, const std::string& userid) {
    // R can be either outgoing text record because both have these seven fields. The one that
    // differs, student_subjectid or fastdoubtid, is left for SendMessage to fill.
    R r;
    r.action = "onMessage";
    r.type = type;
    r.filetype = "message";
    // A typed text has no file, so the field carries a single space, the same value SendMessage
    // hands to the bubble.
    r.fileurl = " ";
    r.message = text;
    r.uuid = uuid;
    r.userid = userid;
    return r;
}
}  // namespace

// Reads the profile first, since the role it gives decides which buttons show and what they send,
// then wires the buttons and the text input to the methods below.
void Chat_WebSocket::Awake() {
    ProfileType = services().prefs->GetString("ProfileType");
    Lazy(studentArea, true);
    Lazy(toast, true);
    Lazy(screen_Controller, true);
    // The teacher's area, the roll call, the appointments pages, the picture viewer and the
    // notification reset are found by type when first needed.

    Ref<Chat_WebSocket> self(this);
    // A missing button is skipped. The listener tests its reference at each click, so a click that
    // arrives when the page no longer exists calls nothing.
    const auto bind = [&](ui::Button* button, std::function<void(Chat_WebSocket&)> fn) {
        if (button)
            button->SetListener([self, fn] {
                if (self) fn(*self);
            });
    };
    bind(bnt_TeacherAnswerStudent, [](Chat_WebSocket& c) { c.Send_TeacherAccept(); });
    const bool teacher = ProfileType.find("Teacher") != std::string::npos;
    // Whatever lacks "Teacher" gets the student side, an empty profile included. A name holding
    // both "Parent" and "Teacher" also lands here, because the parent test comes first.
    if (ProfileType == "Student" || ProfileType.find("Parent") != std::string::npos || !teacher) {
        isStudent = true;
        if (bnt_TeacherAnswerStudent) bnt_TeacherAnswerStudent->setVisible(false);
        if (bnt_Send_FastdoubtStatus_Cancel) bnt_Send_FastdoubtStatus_Cancel->setVisible(false);
        if (bnt_Send_FastdoubtStatus) bnt_Send_FastdoubtStatus->SetText("Cancelar atendimento.");
        bind(bnt_Send_FastdoubtStatus,
             [](Chat_WebSocket& c) { c.Send_FastdoubtStatus("Canceled", "Atendimento cancelado."); });
    } else {
        isStudent = false;
        if (bnt_TeacherAnswerStudent) bnt_TeacherAnswerStudent->setVisible(true);
        if (bnt_Send_FastdoubtStatus_Cancel) bnt_Send_FastdoubtStatus_Cancel->setVisible(true);
        if (bnt_Send_FastdoubtStatus) bnt_Send_FastdoubtStatus->SetText("Finalizar atendimento.");
        bind(bnt_Send_FastdoubtStatus,
             [](Chat_WebSocket& c) { c.Send_FastdoubtStatus("Completed", "Atendimento finalizado."); });
        // Only the teacher can hand a doubt back. Send_FastdoubtStatus then shows the accept
        // button again.
        bind(bnt_Send_FastdoubtStatus_Cancel,
             [](Chat_WebSocket& c) { c.Send_FastdoubtStatus("Waiting Teacher", "Deixando atendimento..."); });
    }
    bind(bnt_ShowFastdoubtFinalize, [](Chat_WebSocket& c) { c.FastdoubtFinalize_EnableDisable(); });
    bind(bnt_SendMessage, [](Chat_WebSocket& c) { c.SendMessage(c.if_SendMessage); });

    if (ui::TextInput* input = if_SendMessage) {
        // Submitting goes through TextInput, which sends just where the device has an on-screen
        // keyboard; elsewhere the text stays in the input.
        input->onSubmit.SetListener([self](const std::string&) {
            if (!self) return;
            self->TextInput(true);
            self->MobileKeyboard_noFocused();
        });
        input->onValueChanged.SetListener([self](const std::string& text) {
            // The length is counted in QString units, not UTF-8 bytes, so a lone "é" counts as 1
            // and not 2. A mark goes out when the length is exactly 1: typing "oi" sends one at
            // "o" and none at "oi".
            if (self) self->Send_Typing("true", QString::fromStdString(text).size() == 1);
        });
        input->onDeselect.SetListener([self](const std::string&) {
            if (!self) return;
            // The second argument is what lets a mark through, so it must be true even though
            // typing has ended; with false nothing would be sent.
            self->Send_Typing("false", true);
            self->SetSubjectText("Plantão de " + self->SubjectID);
            self->MobileKeyboard_noFocused();
        });
        input->onSelect.SetListener([self](const std::string&) {
            if (self) self->MobileKeyboard_isFocused();
        });
    }
}

std::string Chat_WebSocket::ClockText() const {
    const QDateTime now = services().clock->Now();
    return "<b>" + now.toString("HH:mm").toStdString() + "</b>";
}

// The stamp follows the last bubble and not the clock, which keeps a new bubble after those on the
// page whatever the device's time: after 41 comes 42, and an empty chat starts at 0.
std::int64_t Chat_WebSocket::NextLocalStamp() const {
    Chat_Card_Message* last = LastBubble();
    return last ? last->timeStamp + 1 : 0;
}

void Chat_WebSocket::SetInputsInteractable(bool on) {
    if (if_SendMessage) if_SendMessage->SetInteractable(on);
    if (bnt_SendMessage) bnt_SendMessage->SetInteractable(on);
    if (bnt_SendImage) bnt_SendImage->SetInteractable(on);
}

void Chat_WebSocket::SendMessage(ui::TextInput* messageSend) {
    if (!if_SendMessage || if_SendMessage->Text().empty() || !canSendMessage) return;
    // Sent now it would open a second doubt; the text stays in the input.
    if (NewDoubtWaits()) return;
    // Text, uuid, stamp and date are taken once, so that the bubble, the outgoing record and the
    // new-doubt entry agree.
    const std::string text = if_SendMessage->Text();
    const std::string uuid = NewGuid();
    const std::int64_t stamp = NextLocalStamp();
    const std::string date = ClockText();
    const std::string me = UserID();
    Pending pending;
    pending.uuid = uuid;
    // This is the page's flag; the record of the same name needs its ws:: prefix inside the class.
    if (Create_FastDoubt) {
        // The first text opens the doubt, so the inputs are switched off to keep a second text
        // from following it before the doubt has an id.
        SetInputsInteractable(false);
        auto create = TextRecord<ws::Create_FastDoubt>("create_fastdoubt", text, uuid, me);
        create.student_subjectid = SubjectID;
        // The doubt id is passed empty because this text is what creates the doubt.
        Create_Message_Card(uuid, text, date, "false", 0, stamp, me, "", "R", "message", " ", "thumb", nullptr, true,
                            false);
        pending.text = json::Write(create);
        pending.typeName = std::string(json::InfoOf<ws::Create_FastDoubt>().name);
        pending.createUuid = true;
        // Marks which new doubt is the one on screen. Reset_FastdoubtID clears this, while the
        // entry in newDoubts_ stays.
        createUuid_ = uuid;
        newDoubts_.push_back(NewDoubt{uuid, SubjectID, text, date, stamp, -1});
        // The entry has to be in newDoubts_ by now, as MarkSent takes the last one. If SendOrQueue
        // returns false, the entry stays unmarked.
        if (SendOrQueue(std::move(pending))) MarkSent(newDoubts_.back());
    } else {
        auto message = TextRecord<ws::Message>("chat_message", text, uuid, me);
        message.fastdoubtid = fastdoubtIdResult;
        Create_Message_Card(uuid, text, date, "false", 0, stamp, me, fastdoubtIdResult, "R", "message", " ",
                            "thumb", nullptr, true, false);
        pending.text = json::Write(message);
        pending.typeName = std::string(json::InfoOf<ws::Message>().name);
        SendOrQueue(std::move(pending));
    }
    Chat_Sounds(msgSnd_Clip);
    // Clearing without notice keeps the onValueChanged listener, and with it Send_Typing, from
    // running on the emptied input.
    if_SendMessage->SetTextWithoutNotify("");
    Log("Mensagem enviada: " + (messageSend ? messageSend->Text() : std::string()));
    isTyping = false;
    SetSubjectText("Plantão de " + SubjectID);
}

void Chat_WebSocket::TextInput(bool done) {
    if (done && services().input && services().input->HasOnScreenKeyboard()) SendMessage(if_SendMessage);
}

// typingNow decides whether a mark is sent and typing is the value it carries: ("false", true)
// sends a stop mark, ("true", false) sends nothing. Either way isTyping ends up false.
void Chat_WebSocket::Send_Typing(const std::string& typing, bool typingNow) {
    isTyping = typingNow;
    if (!isTyping) return;
    isTyping = false;
    ws::SendTyping mark;
    mark.fastdoubtid = fastdoubtIdResult;
    mark.userid = UserID();
    mark.istyping = typing;
    SendWebSocketMessage(mark);
}

void Chat_WebSocket::Send_TeacherAccept() {
    // Tested before the buttons change, so that without a connection the accept button stays and
    // the teacher can try again.
    if (!Open()) {
        if (Toast* t = Lazy(toast, true)) t->ShowToast(kNoConnection);
        return;
    }
    if (bnt_TeacherAnswerStudent) bnt_TeacherAnswerStudent->setVisible(false);
    if (if_SendMessage) if_SendMessage->setVisible(true);
    if (bnt_SendMessage) bnt_SendMessage->setVisible(true);
    if (bnt_SendImage) bnt_SendImage->setVisible(true);
    ws::TeacherAccept accept;
    accept.action = "onMessage";
    accept.type = "teacher_accept";
    accept.userid = UserID();
    accept.fastdoubtid = fastdoubtIdResult;
    SendWebSocketMessage(accept);
}

// With no doubt it returns silently, and with no connection it shows a toast; in both cases the
// menu, the buttons and the title stay as they were.
void Chat_WebSocket::Send_FastdoubtStatus(const std::string& status, const std::string& typeAtendiment) {
    if (NoDoubt(fastdoubtIdResult)) return;
    if (!Open()) {
        if (Toast* t = Lazy(toast, true)) t->ShowToast(kNoConnection);
        return;
    }
    ws::FastdoubtStatus message;
    message.userid = UserID();
    message.fastdoubt_status = status;
    message.fastdoubtid = fastdoubtIdResult;
    SendWebSocketMessage(message);

    Toast* t = Lazy(toast, true);
    const auto notice = [&](const char* text) {
        if (t) t->ShowToast(text, ToastOptions::Timed(3, false));
    };
    // The page changes as soon as the record is handed over, without waiting for an answer. A
    // status other than these three skips the notice and the buttons but still closes the menu and
    // sets the title.
    if (status == "Completed" || status == "Canceled") {
        notice(status == "Completed" ? "Finalizando atendimento..." : "Cancelando atendimento...");
        if (bnt_TeacherAnswerStudent) bnt_TeacherAnswerStudent->setVisible(false);
        SetInputsInteractable(false);
    } else if (status == "Waiting Teacher") {
        notice("Desistindo do atendimento...");
        if (bnt_TeacherAnswerStudent) bnt_TeacherAnswerStudent->setVisible(!isStudent);
        SetInputsInteractable(true);
    }
    if (Object* menu = Menu_Button.get()) menu->SetActive(false);
    SetSubjectText(typeAtendiment);
}

void Chat_WebSocket::FastdoubtFinalize_EnableDisable() {
    if (NoDoubt(fastdoubtIdResult)) return;
    // Drops the timer of an earlier click. Otherwise a menu opened at 0, closed at 1 and reopened
    // at 2 would be hidden at 3 instead of 5.
    CancelInvoke(&Chat_WebSocket::Hide_MenuButtons);
    if (Object* menu = Menu_Button.get()) menu->SetActive(!menu->activeSelf());
    Invoke(&Chat_WebSocket::Hide_MenuButtons, 3);
}

void Chat_WebSocket::Hide_MenuButtons() {
    // Sets the state rather than toggling it, so a timer that fires after the user closed the menu
    // does not open it again.
    if (Object* menu = Menu_Button.get()) menu->SetActive(false);
}

void Chat_WebSocket::Send_MessagesAlreadyRead() {
    // Only a chat on screen has been read.
    const std::string id = ChatShown() ? fastdoubtIdResult : std::string();
    ws::MessageAlreadyRead mark;
    mark.fastdoubtid = id;
    mark.userid = UserID();
    SendWebSocketMessage(mark);
    Log("Send_MessagesAlreadyRead: " + id);
}

// If the chat is not on screen, the read mark is only noted as owed in readOwed_. A call made
// while it shows updates the cached messages first and then sends the mark.
void Chat_WebSocket::Send_MessagesAlreadyReadWhenShown() {
    if (!ChatShown()) {
        readOwed_ = true;
        return;
    }
    // Cleared before the id is tested, so that a debt is not carried over to a doubt opened later.
    readOwed_ = false;
    if (NoDoubt(fastdoubtIdResult)) return;
    const std::string me = UserID();
    // Generic because the teacher's and the student's cached doubts are reached through separate
    // lookups. A null result changes nothing and asks for no refill.
    const auto read = [&](auto* doubt) {
        if (!doubt) return;
        // The user's own messages are skipped: their flag tells whether the other side has read
        // them, which this user's look cannot show.
        for (auto& m : doubt->messages)
            if (m && !(m->senderid == me)) m->alreadyviewed = "true";
        refillAfterDrain_ = true;
    };
    if (TeacherSide()) read(CachedTeacherDoubt(fastdoubtIdResult));
    else if (isStudent) read(CachedStudentDoubt(fastdoubtIdResult));
    // During a drain the refill flag is just left set; outside one AfterDrain is run here at once.
    if (!draining_) AfterDrain();
    Send_MessagesAlreadyRead();
}

bool Chat_WebSocket::Teacher_Status_Click(const std::string& Status) {
    // Emptied before loading, so that when no saved list exists the index test below fails instead
    // of using entries from an earlier click.
    fastDoubtTeacherStatuses = List<Getdata_db::FastDoubtTeacherStatus>::Empty();
    if (services().saveFile && services().saveFile->Exists("FastDoubtTeacherStatus"))
        LoadList(*services().saveFile, "FastDoubtTeacherStatus", fastDoubtTeacherStatuses);
    const int index = services().prefs->GetInt("Current_SubjectID_FastDoubts");
    // With three entries, 0 to 2 pass, while -1 and 3 are refused. A null entry is refused too,
    // since its subjectid is read below.
    if (index < 0 || static_cast<size_t>(index) >= fastDoubtTeacherStatuses.size() ||
        !fastDoubtTeacherStatuses[static_cast<size_t>(index)]) {
        Log("Teacher Status Click: sem disciplina na posição " + std::to_string(index));
        return false;
    }
    if (!Open()) {
        if (Toast* t = Lazy(toast, true)) t->ShowToast(kNoConnection);
        return false;
    }
    ws::TeacherStatus message;
    // Unlike the action, the type has no default in this record and must be set here.
    message.type = "teacher_status";
    message.userid = UserID();
    message.teacher_status = Status;
    message.teacher_subjectid = fastDoubtTeacherStatuses[static_cast<size_t>(index)]->subjectid;
    if (!SendWebSocketMessage(message)) return false;
    Log("Teacher Status Click: " + Status);
    return true;
}

void Chat_WebSocket::SetSubjectText(const std::string& text) {
    if (titleSubject) titleSubject->SetText(text);
}

void Chat_WebSocket::Reset_FastdoubtID() {
    fastdoubtIdResult.clear();
    readOwed_ = false;
    if (cacheImage.user) {
        // A picture still loading is cancelled before the default icon is set; finishing later, it
        // could put the former user's picture back.
        cacheImage.CancelPending();
        cacheImage.user->SetPicture(Sprite_DefaultIcon);
    }
    Create_FastDoubt = false;
    // A new doubt typed here still goes out and becomes a card; it is just no longer on screen.
    createUuid_.clear();
}

void Chat_WebSocket::SmoothScroll() {
    // Position 0 is the bottom end of the list, where the newest messages are.
    if (ChatScroll) ChatScroll->SetVerticalNormalizedPosition(0);
}

void Chat_WebSocket::Chat_Sounds(const std::string& clip) {
    if (services().sound) services().sound->PlayOneShot(clip);
}

bool Chat_WebSocket::OnScreenKeyboardUp() const {
    return services().input && services().input->OnScreenKeyboardShown();
}

void Chat_WebSocket::MobileKeyboard_isFocused() {
    // Only a keyboard drawn over the page takes room from the list; with none (a desktop, or a
    // phone's keyboard not up yet) the messages stay where they are.
    if (!OnScreenKeyboardUp()) return;
    keyboardLifted_ = true;
    if (chatOffsetMax != QPoint(0, 0)) chatOffsetMax = QPoint(0, 0);
    // The lower offset rises from the resting 80 to 543, so the list gives up 463 units to the
    // keyboard.
    if (chatOffsetMin != QPoint(0, 543)) chatOffsetMin = QPoint(0, 543);
    ApplyRectOffsets(ChatScroll, chatOffsetMin, chatOffsetMax);
    if (ChatScroll && ChatScroll->VerticalNormalizedPosition() != 0) ChatScroll->SetVerticalNormalizedPosition(0);
}

// Asks for no keyboard, unlike the lift, and can be repeated: submitting and then deselecting both
// end at the same offsets.
void Chat_WebSocket::MobileKeyboard_noFocused() {
    keyboardLifted_ = false;
    if (chatOffsetMax != QPoint(0, 0)) chatOffsetMax = QPoint(0, 0);
    if (chatOffsetMin != QPoint(0, 80)) chatOffsetMin = QPoint(0, 80);
    ApplyRectOffsets(ChatScroll, chatOffsetMin, chatOffsetMax);
}

void Chat_WebSocket::FollowOnScreenKeyboard() {
    // A phone's keyboard comes up a moment after the input takes the focus, and may be put
    // away while the input keeps it.
    const bool up = OnScreenKeyboardUp() && if_SendMessage && if_SendMessage->IsFocused();
    // Acts just when the keyboard's state differs from the layout, so repeated calls do not set
    // the offsets or the scroll position again while nothing changes.
    if (up == keyboardLifted_) return;
    if (up) MobileKeyboard_isFocused();
    else MobileKeyboard_noFocused();
}

void Chat_WebSocket::AnchorContent(float anchorY) {
    // Kept even when there is no list to align. From 0.5 up the bubbles sit at the top, below that
    // at the bottom.
    contentAnchorY = anchorY;
    // Felt while the bubbles do not fill the list; a longer chat scrolls to its newest end anyway.
    if (ChatScroll) ChatScroll->Content()->SetChildAlignment(anchorY >= 0.5f ? Qt::AlignTop : Qt::AlignBottom);
}
