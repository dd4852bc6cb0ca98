/*
 * Opens the shared chat on the doubt this card carries. A tap runs OpenChat_HistoricFastDoubt,
 * which points the chat at the doubt and sets its header, buttons and inputs from the card's own
 * fields. GetMessage then rebuilds the bubbles from a list StudentArea already holds and switches
 * the page, so the messages are as fresh as that list.
 */
#include "doubts/HistoricFastDoubt_Card.h"

#include "doubts/ChatRebuild.h"
#include "doubts/Chat_WebSocket.h"
#include "doubts/StudentArea.h"
#include "platform/services/Prefs.h"
#include "shell/GoBack.h"
#include "shell/Screen_Controller.h"

void HistoricFastDoubt_Card::Start() {
    Lazy(screen_Controller, true);
    Lazy(goBack, true);
    Lazy(chat_WebSocket, true);
    Lazy(studentArea, true);
    if (bnt_Card) {
        // The listener keeps a Ref and tests it on each tap, so it does not count on the card
        // still being there.
        Ref<HistoricFastDoubt_Card> self(this);
        bnt_Card->SetListener([self] {
            if (self) self->OpenChat_HistoricFastDoubt();
        });
    }
    if (!urlImageUser.empty()) cacheImage.ImageLoader_Cache(*this, urlImageUser);
}

void HistoricFastDoubt_Card::OpenChat_HistoricFastDoubt() {
    if (subjectid_userid_date.empty()) return;
    Chat_WebSocket* chat = Lazy(chat_WebSocket, true);
    if (!chat) return;
    chat->fastdoubtIdResult = subjectid_userid_date;
    chat->SubjectID = subjectId;
    // The status is matched by its exact text. Any other value leaves the name, subject line and
    // picture as the previous doubt set them.
    const bool accepted = status == "Teacher Accepted", waiting = status == "Waiting Teacher";
    const bool completed = status == "Completed", canceled = status == "Canceled";
    // The chat has one picture for all doubts. A lone space counts as no address, and the pending
    // load is cancelled before the default icon is set, or the former doubt's picture could arrive
    // later and cover it.
    const auto picture = [&](bool own) {
        if (!chat->cacheImage.user) return;
        if (own && !urlImageUser.empty() && urlImageUser != " ") {
            chat->cacheImage.ImageLoader_Cache(*this, urlImageUser);
        } else {
            chat->cacheImage.CancelPending();
            chat->cacheImage.user->SetPicture(chat->Sprite_DefaultIcon);
        }
    };
    // Locking also wipes the text being typed, while unlocking keeps it.
    const auto inputs = [&](bool on) {
        if (chat->if_SendMessage) {
            chat->if_SendMessage->SetInteractable(on);
            if (!on) chat->if_SendMessage->SetText("");
        }
        if (chat->bnt_SendMessage) chat->bnt_SendMessage->SetInteractable(on);
        if (chat->bnt_SendImage) chat->bnt_SendImage->SetInteractable(on);
    };
    if (accepted || waiting) {
        if (chat->nameTeacher) chat->nameTeacher->SetText(accepted ? teacherName : std::string("Aguardando Professor"));
        chat->SetSubjectText("Plantão de " + subjectId);
        picture(accepted);
        if (chat->bnt_Send_FastdoubtStatus) chat->bnt_Send_FastdoubtStatus->setVisible(true);
        if (chat->bnt_Send_FastdoubtStatus_Cancel) chat->bnt_Send_FastdoubtStatus_Cancel->setVisible(false);
        inputs(true);
    } else if (completed || canceled) {
        if (chat->nameTeacher) chat->nameTeacher->SetText(teacherName);
        chat->SetSubjectText(completed ? "Atendimento finalizado." : "Atendimento cancelado.");
        picture(true);
        if (chat->bnt_Send_FastdoubtStatus) chat->bnt_Send_FastdoubtStatus->setVisible(false);
        if (chat->bnt_Send_FastdoubtStatus_Cancel) chat->bnt_Send_FastdoubtStatus_Cancel->setVisible(false);
        inputs(false);
    }
    // This has to follow the status branches, because it overrides them: a "Teacher Accepted" card
    // with isHistoric set has its inputs enabled above and locked again here.
    if (isHistoric) {
        if (chat->bnt_Send_FastdoubtStatus) chat->bnt_Send_FastdoubtStatus->setVisible(false);
        if (chat->bnt_Send_FastdoubtStatus_Cancel) chat->bnt_Send_FastdoubtStatus_Cancel->setVisible(false);
        inputs(false);
    }
    if (Object* menu = chat->Menu_Button.get()) menu->SetActive(false);
    if (chat->bnt_TeacherAnswerStudent) chat->bnt_TeacherAnswerStudent->setVisible(false);
    GetMessage();
}

void HistoricFastDoubt_Card::GetMessage() {
    Chat_WebSocket* chat = Lazy(chat_WebSocket, true);
    StudentArea* area = Lazy(studentArea, true);
    if (!chat) return;
    // Cleared before the lookup, so a doubt that is not in the list opens an empty chat instead of
    // the previous doubt's bubbles.
    chat->CleanMessages_View();
    if (area)
        for (const auto& d : isHistoric_SeeAll ? area->fastdoubtuserid : area->fastDoubtLists.fastDoubtList)
            if (d && d->subjectid_userid_date == subjectid_userid_date) {
                chat->fastdoubtIdResult = subjectid_userid_date;
                chatrebuild::BuildBubbles(*chat, d->messages, services().prefs->GetString("UserID"));
                break;
            }
    if (Object* badge = Badge_Notify.get()) badge->SetActive(false);
    Screen_Controller* sc = Lazy(screen_Controller, true);
    if (!sc) return;
    // The way back depends on the list the card belongs to: the see-all page for a see-all card,
    // the student's doubts page otherwise.
    const GoBack::PageSlot back = isHistoric_SeeAll ? &Actives_Pages::Page_Fastdoubt_Historic_SeeAll
                                                    : &Actives_Pages::Page_Doubts_Student_Classes;
    if (GoBack* g = Lazy(goBack, true)) g->Open(&Actives_Pages::Page_Chat, back);
    // The mark names the doubt only while the chat is on screen.
    chat->Send_MessagesAlreadyReadWhenShown();
}
