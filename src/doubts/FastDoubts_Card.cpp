/*
 * Runs one fast-doubt card: its unread badge, its typing line and the opening of its conversation
 * on the chat page. OpenChat_HistoricFastDoubt picks the teacher or student path, which sets the
 * chat's doubt id, header, buttons and inputs from the card's status. Both paths end in
 * OpenFromCache, which rebuilds the bubbles from messages the matching area already holds, then
 * switches page and refreshes the lists. SendAlreadyViewer_Actions finally clears the unread count
 * and schedules the read mark.
 */
#include "doubts/FastDoubts_Card.h"

#include <algorithm>
#include <cctype>

#include "doubts/ChatRebuild.h"
#include "doubts/Chat_WebSocket.h"
#include "doubts/ProfessorArea.h"
#include "doubts/StudentArea.h"
#include "platform/services/Prefs.h"
#include "shell/GoBack.h"
#include "shell/Screen_Controller.h"
#include "ui/ResizeContent.h"

namespace {
// True for an empty string as well as for one made of spaces, so a picture address of " " counts
// as no picture. The unsigned char parameter matters: isspace is undefined for the negative values
// that accented bytes can give.
bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
}  // namespace

// Caps the text at three characters: 99 gives "99", 100 and above give "99+".
std::string FastDoubts_Card::BadgeText(int unread) { return unread >= 100 ? "99+" : std::to_string(unread); }

// At zero the badge is hidden and its old text left in place, since the next positive count
// overwrites it.
void FastDoubts_Card::ShowUnread(int unread) {
    if (Object* badge = Badge_Notify.get()) badge->SetActive(unread > 0);
    if (unread > 0 && txt_Badge_Notify) txt_Badge_Notify->SetText(BadgeText(unread));
}

// The typing text takes the place of the last question, whose text is kept so that HideTyping can
// bring it back unchanged.
void FastDoubts_Card::ShowTyping(const std::string& text) {
    if (txt_TypingMode) {
        txt_TypingMode->SetText(text);
        txt_TypingMode->setVisible(true);
    }
    if (txtLastQuestion) txtLastQuestion->setVisible(false);
}

void FastDoubts_Card::HideTyping() {
    if (txt_TypingMode) {
        txt_TypingMode->SetText("");
        txt_TypingMode->setVisible(false);
    }
    if (txtLastQuestion) txtLastQuestion->setVisible(true);
}

// Reads isLast, messagesDontRead and urlImageUser, so the row holder must have filled the card
// before this runs. A blank picture address starts no load.
void FastDoubts_Card::Start() {
    Lazy(chat_WebSocket, true);
    Lazy(screen_Controller, true);
    Lazy(studentArea, true);
    Lazy(goBack, true);
    Lazy(professorArea, true);
    if (isLast)
        if (Object* line = lineSeparator.get()) line->SetActive(false);
    if (messagesDontRead > 0) ShowUnread(messagesDontRead);
    if (!Blank(urlImageUser)) cacheImage.ImageLoader_Cache(*this, urlImageUser);
}

void FastDoubts_Card::OpenChat_HistoricFastDoubt() {
    Chat_WebSocket* chat = Lazy(chat_WebSocket, true);
    if (!chat) return;
    // The side comes from the chat, not from the card, so the same card serves both users.
    if (chat->TeacherSide()) GetMessage_Teacher();
    else GetMessage_Student();
}

void FastDoubts_Card::LoadChatPicture(Chat_WebSocket& chat, bool picture) {
    if (!chat.cacheImage.user) return;
    if (picture && !Blank(urlImageUser)) {
        chat.cacheImage.ImageLoader_Cache(*this, urlImageUser);
    } else {
        // A load still pending for a previously opened doubt could otherwise finish later and
        // cover the default icon with the wrong person's picture.
        chat.cacheImage.CancelPending();
        chat.cacheImage.user->SetPicture(chat.Sprite_DefaultIcon);
    }
}

namespace {
void SetInputs(Chat_WebSocket& chat, bool on) {
    if (chat.if_SendMessage) {
        chat.if_SendMessage->SetInteractable(on);
        // Closing the inputs also drops any unsent draft, so it can't show up in a finished
        // conversation; enabling them leaves the text alone.
        if (!on) chat.if_SendMessage->SetText("");
    }
    if (chat.bnt_SendMessage) chat.bnt_SendMessage->SetInteractable(on);
    if (chat.bnt_SendImage) chat.bnt_SendImage->SetInteractable(on);
}
void SetStatusButtons(Chat_WebSocket& chat, bool shown) {
    if (chat.bnt_Send_FastdoubtStatus) chat.bnt_Send_FastdoubtStatus->setVisible(shown);
    if (chat.bnt_Send_FastdoubtStatus_Cancel) chat.bnt_Send_FastdoubtStatus_Cancel->setVisible(shown);
}
void SetAnswerButton(Chat_WebSocket& chat, bool shown) {
    if (chat.bnt_TeacherAnswerStudent) chat.bnt_TeacherAnswerStudent->setVisible(shown);
}
void SetName(Chat_WebSocket& chat, const std::string& name) {
    if (chat.nameTeacher) chat.nameTeacher->SetText(name);
}
void HideMenu(Chat_WebSocket& chat) {
    if (Object* menu = chat.Menu_Button.get()) menu->SetActive(false);
}
}  // namespace

// Sets up the chat as the student sees it. Without a doubt id the header is left as it was, but
// the page still opens. A status outside the four handled here changes neither name, picture nor
// inputs.
void FastDoubts_Card::GetMessage_Student() {
    Lazy(screen_Controller, true);
    Chat_WebSocket* chat = Lazy(chat_WebSocket, true);
    if (!chat) return;
    if (!subjectid_userid_date.empty()) {
        chat->fastdoubtIdResult = subjectid_userid_date;
        chat->SubjectID = subjectid;
        const bool completed = status == "Completed", canceled = status == "Canceled";
        if (status == "Teacher Accepted" || status == "Waiting Teacher") {
            // While no teacher has accepted, the name reads "Aguardando Professor" and the default
            // icon is used, even if the card holds a picture address.
            const bool accepted = status == "Teacher Accepted";
            SetName(*chat, accepted ? userName : std::string("Aguardando Professor"));
            chat->SetSubjectText("Plantão de " + subjectid);
            LoadChatPicture(*chat, accepted);
            if (chat->bnt_Send_FastdoubtStatus) chat->bnt_Send_FastdoubtStatus->setVisible(true);
            if (chat->bnt_Send_FastdoubtStatus_Cancel) chat->bnt_Send_FastdoubtStatus_Cancel->setVisible(false);
            SetInputs(*chat, true);
        } else if (completed || canceled) {
            SetName(*chat, userName);
            chat->SetSubjectText(completed ? "Atendimento finalizado" : "Atendimento cancelado");
            LoadChatPicture(*chat, true);
            SetStatusButtons(*chat, false);
            SetInputs(*chat, false);
        }
        // Comes after the status branches so that it wins: a historic card marked "Teacher
        // Accepted" first gets open inputs, then loses them here.
        if (isHistoric) {
            SetStatusButtons(*chat, false);
            HideMenu(*chat);
            SetInputs(*chat, false);
        }
        HideMenu(*chat);
        SetAnswerButton(*chat, false);
    }
    OpenFromCache(false);
}

// Teacher counterpart of GetMessage_Student. The setup depends on subjectid rather than on the
// doubt id, which is handed to the chat even when empty.
void FastDoubts_Card::GetMessage_Teacher() {
    Chat_WebSocket* chat = Lazy(chat_WebSocket, true);
    if (!chat) return;
    chat->fastdoubtIdResult = subjectid_userid_date;
    if (!subjectid.empty()) {
        chat->SubjectID = subjectid;
        // A starting value: the status branches below replace it, so it lasts only for a status
        // they don't handle.
        SetAnswerButton(*chat, !isHistoric);
        if (status == "Teacher Accepted") {
            SetName(*chat, userName);
            chat->SetSubjectText("Plantão de " + subjectid);
            LoadChatPicture(*chat, urlImageUser != " ");
            SetStatusButtons(*chat, true);
            SetAnswerButton(*chat, false);
            SetInputs(*chat, true);
        } else if (status == "Waiting Teacher") {
            // The student counts as known only with id, picture address and name all non-empty. An
            // address of " " passes this test, so the name is shown, but the picture falls back to
            // the default icon.
            const bool known = !userid.empty() && !urlImageUser.empty() && !userName.empty();
            SetName(*chat, known ? userName : std::string("Aguardando Professor"));
            chat->SetSubjectText(known ? std::string("Aguardando Professor") : std::string());
            LoadChatPicture(*chat, known && urlImageUser != " ");
            SetStatusButtons(*chat, false);
            SetAnswerButton(*chat, true);
            SetInputs(*chat, true);
        } else if (status == "Completed" || status == "Canceled") {
            SetName(*chat, userName);
            chat->SetSubjectText(status == "Completed" ? "Atendimento finalizado" : "Atendimento cancelado");
            LoadChatPicture(*chat, urlImageUser != " ");
            SetStatusButtons(*chat, false);
            SetAnswerButton(*chat, false);
            SetInputs(*chat, false);
        }
        if (isHistoric) {
            SetStatusButtons(*chat, false);
            SetInputs(*chat, false);
        }
        HideMenu(*chat);
    }
    OpenFromCache(true);
}

// Fills and opens the chat page from cached messages. When the doubt isn't in the cache, the page
// still opens with its old bubbles cleared.
void FastDoubts_Card::OpenFromCache(bool teacher) {
    Chat_WebSocket* chat = Lazy(chat_WebSocket, true);
    Screen_Controller* sc = Lazy(screen_Controller, true);
    StudentArea* student = teacher ? nullptr : Lazy(studentArea, true);
    ProfessorArea* professor = teacher ? Lazy(professorArea, true) : nullptr;
    if (!chat) return;
    chat->CleanMessages_View();
    const std::string me = services().prefs->GetString("UserID");
    // A copy rather than a reference to the field, because the list refill further down may
    // destroy this card while the id is still in use.
    const std::string id = subjectid_userid_date;
    const auto build = [&](auto* doubt, bool mainList) {
        if (!doubt) return;
        // Marks the other party's messages of this doubt as viewed in the cached list itself,
        // before the bubbles are built. Own messages and see-all entries stay untouched.
        if (mainList)
            for (auto& m : doubt->messages)
                if (m && !(m->senderid == me) && m->fastdoubtid == id) m->alreadyviewed = "true";
        chatrebuild::BuildBubbles(*chat, doubt->messages, me);
        chat->AnchorContent(chatrebuild::AnchorFor(doubt->messages.size()));
    };
    if (professor) {
        build(isHistoric_SeeAll ? professor->CachedSeeAllDoubt(id) : professor->CachedDoubt(id), !isHistoric_SeeAll);
    } else if (student) {
        Getdata_db::FastDoubtUserId* found = nullptr;
        // Null entries are skipped, and if an id occurs twice the last one wins because the loop
        // doesn't stop at a match.
        for (const auto& d : isHistoric_SeeAll ? student->fastdoubtuserid : student->fastDoubtLists.fastDoubtList)
            if (d && d->subjectid_userid_date == id) found = d.get();
        build(found, !isHistoric_SeeAll);
    }
    if (sc) {
        // See-all is tested first, so going back from there returns to the see-all page on either
        // side; otherwise the side decides the page.
        const GoBack::PageSlot back = isHistoric_SeeAll ? &Actives_Pages::Page_Fastdoubt_Historic_SeeAll
                                      : teacher         ? &Actives_Pages::Page_Doubts_Teacher_Classes
                                                        : &Actives_Pages::Page_Doubts_Student_Classes;
        chat->MobileKeyboard_noFocused();
        if (GoBack* g = Lazy(goBack, true)) g->Open(&Actives_Pages::Page_Chat, back);
    }
    // isVisibleTo asks whether the label itself is shown within its parent. A plain visibility
    // test would fail once the page switch hides the page around it. If someone is typing, that
    // text replaces the subject line set earlier.
    if (txt_TypingMode && txt_TypingMode->isVisibleTo(txt_TypingMode->parentWidget()))
        chat->SetSubjectText(txt_TypingMode->Text());
    // The refill may rebuild the lists and end this card: what follows checks it still lives.
    Ref<FastDoubts_Card> self(this);
    if (professor) professor->Reload_FastDoubtSubjectId_WhithoutInstantiate(id, id);
    else if (student) student->Reload_HistoricDoubts_WithoutInstantiate(id, id);
    // The resize is due at 0.1, ahead of the scroll at 0.15 requested in
    // SendAlreadyViewer_Actions, so that the scroll works with the new content height.
    if (Object* content = chat->Content_Chat.get())
        if (auto* resize = content->GetComponent<ResizeContent>()) resize->InvokeResize(0.1f);
    if (self) SendAlreadyViewer_Actions(teacher);
}

// Clears the count on the card at once, without waiting for the read mark due at 0.5, then has the
// area of the current side refresh its own badge.
void FastDoubts_Card::SendAlreadyViewer_Actions(bool isTeacher) {
    Chat_WebSocket* chat = Lazy(chat_WebSocket, true);
    if (chat) chat->Invoke(&Chat_WebSocket::SmoothScroll, 0.15);
    messagesDontRead = 0;
    ShowUnread(0);
    // The chat owns the delayed read mark: it goes out even when a refill ends this card first.
    if (chat) chat->InvokeReplacing(&Chat_WebSocket::Send_MessagesAlreadyRead, 0.5);
    if (isTeacher) {
        if (ProfessorArea* area = Lazy(professorArea, true)) area->Reload_Badge_UI(true);
    } else if (StudentArea* area = Lazy(studentArea, true)) {
        area->Reload_Badge_UI(true);
    }
}

// Adds no delay of its own: the read mark is sent as soon as this is called.
void FastDoubts_Card::SendAlready_Delay() {
    if (Chat_WebSocket* chat = Lazy(chat_WebSocket, true)) chat->Send_MessagesAlreadyRead();
}
