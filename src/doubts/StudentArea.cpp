/*
 * Keeps the student's doubt lists and open chat in step with the server. Asks for the list go
 * through listAsk_, which gathers those made while a request runs; a processed answer replaces
 * fastDoubtLists, redraws the subject tiles, rebuilds or refills the cards, and then updates the
 * open chat. The chat's canSendMessage is switched off when a list is asked for and on again once
 * an answer has been handled, while an answer that meets a cleared Update_ChatDataAndLists is set
 * aside. The full history has its own ask, list and cards. A tap on an available subject tile
 * empties the chat and readies it for a new doubt.
 */
#include "doubts/StudentArea.h"

#include <algorithm>

#include "doubts/ChatRebuild.h"
#include "doubts/Chat_WebSocket.h"
#include "doubts/DoubtAreaKit.h"
#include "doubts/FastDoubts_Card.h"
#include "platform/json/Json.h"
#include "platform/runtime/Requests.h"
#include "platform/runtime/RetryPacer.h"
#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichText.h"
#include "shell/GoBack.h"
#include "shell/Screen_Controller.h"
#include "shell/StoredLogin.h"
#include "ui/FlexibleGridLayout.h"
#include "ui/ResizeContent.h"
#include "ui/Toast.h"

namespace {

using Doubt = Getdata_db::FastDoubtUserId;

// A doubt whose status is in neither this set nor the historic one gets no card, though
// CachedDoubt still finds it.
bool IsOpen(const Text& status) { return status == "Waiting Teacher" || status == "Teacher Accepted"; }
bool IsHistoric(const Text& status) { return status == "Completed" || status == "Canceled"; }

// The answer as the log may keep it: every "password" value masked.
std::string MaskPasswords(std::string_view text) {
    // Works on the raw text without parsing it: {"password":"a\"b","x":1} comes out as
    // {"password":"***","x":1}. The inner loop steps over a backslash and the character after it,
    // so an escaped quote does not end the value early.
    static constexpr std::string_view kKey = "\"password\"";
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t at = text.find(kKey, i);
        if (at == std::string_view::npos) break;
        size_t j = at + kKey.size();
        while (j < text.size() && (text[j] == ' ' || text[j] == ':')) ++j;
        out.append(text.substr(i, j - i));
        if (j < text.size() && text[j] == '"') {
            size_t k = j + 1;
            while (k < text.size() && text[k] != '"') k += text[k] == '\\' ? 2 : 1;
            out.append("\"***\"");
            // A value with no closing quote runs k to the end of the text or past it; the bound
            // keeps the next search and the final substr in range.
            i = std::min(k + 1, text.size());
        } else {
            i = j;
        }
    }
    out.append(text.substr(std::min(i, text.size())));
    return out;
}

// A single space counts as no picture, just like an empty address.
bool HasPicture(const Shared<Getdata_db::TeacherInfo>& t) {
    return t && !t->imageurl.empty() && !(t->imageurl == " ");
}

}  // namespace

std::string StudentArea::Me() const { return services().prefs->GetString("UserID"); }

// UserID is read from the preferences here and used for the list requests, so it must be set
// before the first of them goes out; Me() reads the preference again at each call. Profiles
// containing "Teacher" do not load the student's list.
void StudentArea::Start() {
    UserID = services().prefs->GetString("UserID");
    Lazy(chat_WebSocket, true);
    Lazy(screen_Controller, true);
    Lazy(goBack, true);
    if (services().prefs->GetString("ProfileType").find("Teacher") == std::string::npos)
        Call_Coroutine_Doubts(false, true, "");
}

// Sending is blocked before the ask is even accepted. When Ask returns false no second routine is
// started: the duties stay with listAsk_.
void StudentArea::Call_Coroutine_Doubts(bool UpdateChatScreen, bool CreateCardsUI, const std::string& fastdountID) {
    if (Chat_WebSocket* chat = Lazy(chat_WebSocket, true)) chat->canSendMessage = false;
    if (listAsk_.Ask(*this, {UpdateChatScreen, CreateCardsUI, fastdountID}))
        listAsk_.routine = StartRoutine(Get_Quetions_UserID(UpdateChatScreen, CreateCardsUI, fastdountID));
}

Routine StudentArea::Get_Quetions_UserID(bool UpdateChatScreen, bool CreateCardsUI, std::string fastdountID) {
    // Also started on its own: its ask is folded in like any other.
    listAsk_.Owe({UpdateChatScreen, CreateCardsUI, fastdountID});
    // Lets the loop below run at least once when the routine was not started through
    // Call_Coroutine_Doubts. An ask that arrives after the last Take leaves the flag set again and
    // causes another round.
    listAsk_.asked = true;
    const std::string url = RestUrl(services(), "/prod/fastdoubt/user", {{"userid", UserID}});
    while (listAsk_.asked) {
        // Declared outside the retry loop so that a failed attempt does not lose what it was to
        // do: the answer that finally arrives serves the duties of the earlier attempts too.
        doubtarea::ListAsk::Duties duties;
        if (Chat_WebSocket* chat = Lazy(chat_WebSocket, true)) chat->canSendMessage = false;
        for (RetryPacer pacer;; co_await pacer.Pause()) {
            // Whatever was asked until this attempt goes, its answer serves it.
            duties.Fold(listAsk_.Take());
            // Taken before the request leaves, so OnDoubtListProcessed is told when the answer was
            // asked for, not when it arrived.
            const double startedAt = engine().unscaledTime();
            const HttpReply reply = co_await services().http->GetFailingOnSilence(url, JsonHeaders(), kSilenceSeconds);
            if (!reply.Ok()) {
                Log(reply.error);
                continue;
            }
            Chat_WebSocket* chat = Lazy(chat_WebSocket, true);
            if (chat && !chat->Update_ChatDataAndLists) {
                // A picture is being uploaded, so this answer is dropped unread and its duties go
                // back to listAsk_. The routine ends here; Select_FileToSend's UploadEnded sets
                // the flag again and asks for the list anew.
                listAsk_.WaitForUpload(duties);
                co_return;
            }
            Getdata_db::FastDoubtList answer;
            // Read into a local, so an unreadable answer leaves the previous lists in place.
            // Sending is allowed again while the next attempt waits.
            if (!AnswerRead(reply, "Fast Doubt UserID", ReadsInto(answer))) {
                if (chat) chat->canSendMessage = true;
                continue;
            }
            Log("Fast Doubt UserID: " + LogExcerpt(MaskPasswords(reply.text)));
            ++answersProcessed_;
            // Must come before the calls below, which draw from this member. Pointers obtained
            // earlier from CachedDoubt should not be used after it, since the old list is released
            // here.
            fastDoubtLists = std::move(answer);
            Populate_SubjectsAvaliables();
            if (duties.createCards) Populate_HistoricDoubts();
            else Reload_HistoricDoubts_WithoutInstantiate(duties.doubtId, chat ? chat->fastdoubtIdResult : std::string());
            SetOpenChatHeader();
            if (chat) {
                chat->canSendMessage = true;
                chat->OnDoubtListProcessed(startedAt);
            }
            if (duties.updateChat) Analize_ChatReload_Mode();
            // Leaves the retry loop alone; the outer loop then checks whether another ask came in
            // meanwhile.
            break;
        }
    }
}

void StudentArea::DestroyChildren(Object* parent) {
    doubtarea::DestroyChildren(engine(), parent);
}

void StudentArea::Populate_SubjectsAvaliables() {
    Object* parent = Content_SubjectsAvaliables_Doubts.get();
    if (!parent) return;
    DestroyChildren(parent);
    // The grid has to be on while the new tiles are laid out. FlexibleLayout, invoked with a delay
    // at the end, turns it off again.
    if (auto* grid = parent->GetComponent<FlexibleGridLayout>()) grid->SetEnabled(true);
    for (const auto& entry : fastDoubtLists.fastDoubtLevelSubjectList) {
        if (!entry || !Prefab_SubjectsAvaliables) continue;
        Object* o = engine().Instantiate(Prefab_SubjectsAvaliables, *parent);
        OpenChat* tile = o ? o->GetComponent<OpenChat>() : nullptr;
        if (!tile) continue;
        tile->SubjectID = entry->subjectid.Str();
        if (tile->SubjectID_Text) tile->SubjectID_Text->SetText(tile->SubjectID);
        tile->Status = entry->status.Str();
        tile->LevelID = entry->levelid.Str();
        tile->position = entry->position;
        auto* button = o->widgetAs<ui::Button>();
        // The listener holds a Ref, not the raw pointer, because tiles are destroyed at the next
        // answer; it checks the Ref before it calls into the tile.
        Ref<OpenChat> ref(tile);
        if (entry->status == "Unavailable") {
            for (const QPointer<QWidget>& part : tile->tileParts) {
                if (auto* image = qobject_cast<ui::Image*>(part.data())) image->SetColor(ui::Color32(164, 147, 91, 255));
                else if (auto* b = qobject_cast<ui::Button*>(part.data())) b->SetColor(ui::Color32(164, 147, 91, 255));
            }
            // An unavailable subject is tinted but stays tappable, so that the tap can explain
            // itself with a toast.
            if (button) button->SetListener([ref] {
                    if (ref) ref->Show_Toast_Unavailable();
                });
        } else if (button) {
            button->SetListener([ref] {
                if (ref) ref->OpenChat_Click();
            });
        }
    }
    Resize_All_Contents();
    Invoke(&StudentArea::FlexibleLayout, 2);
}

void StudentArea::Resize_All_Contents() {
    for (const Ref<ResizeContent>& r : allResizes)
        if (r) r->InvokeResize();
    if (Content_Root) Content_Root->InvokeResize();
}

void StudentArea::FlexibleLayout() {
    if (Object* parent = Content_SubjectsAvaliables_Doubts.get())
        if (auto* grid = parent->GetComponent<FlexibleGridLayout>()) grid->SetEnabled(false);
}

// Sorts the cached list itself, then shares its entries with the two lists, which therefore keep
// the newest-first order. Null entries are left out, so callers may dereference the list items
// without a check. The cards are paired with these lists by index, which makes the order matter.
void StudentArea::SortAndPartition() {
    doubtarea::SortNewestFirst(fastDoubtLists.fastDoubtList);
    const auto& all = fastDoubtLists.fastDoubtList;
    list_StudentAttendance.clear();
    list_HistoricCompleted.clear();
    for (const auto& d : all) {
        if (!d) continue;
        if (IsOpen(d->status)) list_StudentAttendance.push_back(d);
        else if (IsHistoric(d->status)) list_HistoricCompleted.push_back(d);
    }
}

int StudentArea::Unread(const Doubt& doubt, const std::string& userid) {
    return doubtarea::Unread(doubt, userid);
}

// Children without a FastDoubts_Card are passed over, so an index in the result is not necessarily
// a child index of the parent.
std::vector<FastDoubts_Card*> StudentArea::Cards(Object* parent) {
    std::vector<FastDoubts_Card*> out;
    if (!parent) return out;
    for (size_t i = 0; i < parent->childCount(); ++i)
        if (auto* card = parent->child(i)->GetComponent<FastDoubts_Card>()) out.push_back(card);
    return out;
}

void StudentArea::BindTap(FastDoubts_Card& card) {
    doubtarea::BindTap(card);
}

// Leaves the unread count and the loading of the picture to the caller. The title is composed from
// subjectid and userName, so both must be set before it. Without teacher data the name tells that
// the student is still waiting.
void StudentArea::FillCard(FastDoubts_Card& card, const Doubt& doubt, bool historic, bool last) {
    card.subjectid_userid_date = doubt.subjectid_userid_date.Str();
    card.status = doubt.status.Str();
    card.userid = doubt.userid.Str();
    card.subjectid = doubt.subjectid.Str();
    card.date = doubt.date.Str();
    card.isHistoric = historic;
    card.isHistoric_SeeAll = false;
    card.isLast = last;
    card.urlImageUser = doubt.teacherinfo ? doubt.teacherinfo->imageurl.Str() : std::string();
    card.userName = doubt.teacherinfo ? doubt.teacherinfo->fullname.Str() : std::string("Aguardando professor");
    if (card.txtUserID) card.txtUserID->SetText(card.subjectid + " - " + card.userName);
    doubtarea::FillLastMessage(card, doubt);
}

void StudentArea::ShowBadges() {
    doubtarea::BadgesOf(*this).Show(messagesBadge);
}

void StudentArea::HideBadges() {
    doubtarea::BadgesOf(*this).Hide();
}

void StudentArea::Reload_Badge_UI(bool reset) {
    doubtarea::ReloadBadges(*this, reset);
}

void StudentArea::Populate_HistoricDoubts() {
    // Counts doubts with unread messages, not the messages: open doubts with 3, 0 and 2 unread
    // give a badge of 2, while their cards show 3 and 2.
    messagesBadge = 0;
    HideBadges();
    Log("Populate_HistoricDoubts");
    SortAndPartition();
    Object* openParent = Content_Fastdoubts_Student_Attendance.get();
    Object* historicParent = Content_Fastdoubts_Student_HistoricCompleted.get();
    // Hidden while rebuilt, each list lays out once when shown again.
    const WidgetHiddenDuring holdOpen(openParent), holdHistoric(historicParent);
    DestroyChildren(openParent);
    DestroyChildren(historicParent);
    const std::string me = Me();
    // Does nothing when the parent or the prefab is missing. Historic cards show no unread count
    // and leave the badge alone.
    const auto make = [&](Object* parent, const Doubt& doubt, bool historic, bool last) {
        if (!parent || !Prefab_FastDoubts) return;
        Object* o = engine().Instantiate(Prefab_FastDoubts, *parent);
        FastDoubts_Card* card = o ? o->GetComponent<FastDoubts_Card>() : nullptr;
        if (!card) return;
        FillCard(*card, doubt, historic, last);
        BindTap(*card);
        if (historic) {
            card->ShowUnread(0);
            return;
        }
        card->messagesDontRead = Unread(doubt, me);
        if (card->messagesDontRead > 0) {
            card->ShowUnread(card->messagesDontRead);
            ++messagesBadge;
            ShowBadges();
        }
    };
    for (size_t i = 0; i < list_StudentAttendance.size(); ++i)
        make(openParent, *list_StudentAttendance[i], false, i + 1 == list_StudentAttendance.size());
    for (size_t i = 0; i < list_HistoricCompleted.size(); ++i)
        make(historicParent, *list_HistoricCompleted[i], true, i + 1 == list_HistoricCompleted.size());
    if (messagesBadge >= 1) ShowBadges();
    const auto placeholder = [&](Object* parent, const char* text) {
        doubtarea::Placeholder(engine(), parent, WithoutFastDoubt_Prefab, text);
    };
    // An empty list gets one placeholder; the fit check in
    // Reload_HistoricDoubts_WithoutInstantiate expects at most that one.
    if (list_StudentAttendance.empty()) placeholder(openParent, kNoOpenDoubts);
    if (list_HistoricCompleted.empty()) placeholder(historicParent, kNoHistoricDoubts);
}

// Refills the existing cards without creating any, and gives way to Populate_HistoricDoubts when
// either list does not fit. Neither argument is used: the doubt being read is taken from the chat.
// The local lists serve just for their sizes, so nothing of the component has changed before the
// choice is made.
void StudentArea::Reload_HistoricDoubts_WithoutInstantiate(const std::string& /*messageFastdoubt*/,
                                                           const std::string& /*resultFastdoubt*/) {
    // Cards pair with doubts by position: when the counts differ (a new doubt, a placeholder
    // left by an earlier rebuild), only a rebuild keeps every doubt tappable.
    std::vector<Shared<Doubt>> open, historic;
    for (const auto& d : fastDoubtLists.fastDoubtList) {
        if (!d) continue;
        if (IsOpen(d->status)) open.push_back(d);
        else if (IsHistoric(d->status)) historic.push_back(d);
    }
    // A card with an empty id is a placeholder. Going from no doubts to one, the parent holds one
    // card for one doubt, yet that card is the placeholder: counting cards alone would pass it, so
    // the placeholder test forces the rebuild. With no doubts, an empty parent or a lone
    // placeholder fits.
    const auto fits = [](Object* parent, size_t doubts) {
        const auto cards = Cards(parent);
        size_t placeholders = 0;
        for (FastDoubts_Card* c : cards) placeholders += c->subjectid_userid_date.empty() ? 1 : 0;
        if (doubts == 0) return cards.size() == placeholders && placeholders <= 1;
        return placeholders == 0 && cards.size() == doubts;
    };
    if (!fits(Content_Fastdoubts_Student_Attendance.get(), open.size()) ||
        !fits(Content_Fastdoubts_Student_HistoricCompleted.get(), historic.size())) {
        Populate_HistoricDoubts();
        return;
    }

    messagesBadge = 0;
    HideBadges();
    Log("Reload_HistoricDoubts_WithoutInstantiate");
    SortAndPartition();
    Chat_WebSocket* chat = Lazy(chat_WebSocket, true);
    // The doubt on screen in the chat is being read: it counts nothing.
    const std::string reading = chat && chat->ChatShown() ? chat->fastdoubtIdResult : std::string("\x01");
    const std::string me = Me();
    const auto picture = [&](FastDoubts_Card& card, const Doubt& doubt) {
        if (doubt.teacherinfo) {
            card.cacheImage.ImageLoader_Cache(*this, doubt.teacherinfo->imageurl.Str());
        } else {
            if (card.cacheImage.user && chat) {
                // Pending loads are cancelled before the default icon is set, so that a picture
                // arriving late does not replace it.
                card.cacheImage.CancelPending();
                card.cacheImage.user->SetPicture(chat->Sprite_DefaultIcon);
            }
            card.userName = "Aguardando professor";
        }
    };
    const auto openCards = Cards(Content_Fastdoubts_Student_Attendance.get());
    for (size_t k = 0; k < openCards.size() && k < list_StudentAttendance.size(); ++k) {
        FastDoubts_Card& card = *openCards[k];
        const Doubt& doubt = *list_StudentAttendance[k];
        // The old count and typing sign are cleared first, because the card is reused and the code
        // below shows a count solely when there is something unread.
        card.messagesDontRead = 0;
        card.HideTyping();
        card.ShowUnread(0);
        FillCard(card, doubt, false, k + 1 == list_StudentAttendance.size());
        picture(card, doubt);
        // FillCard has already set the card's id for this doubt, so the comparison is with the new
        // doubt and not with the one the card held before.
        const int unread = card.subjectid_userid_date == reading ? 0 : Unread(doubt, me);
        card.messagesDontRead = unread;
        if (unread > 0) {
            card.ShowUnread(unread);
            ++messagesBadge;
            Reload_Badge_UI(false);
        }
    }
    const auto historicCards = Cards(Content_Fastdoubts_Student_HistoricCompleted.get());
    for (size_t k = 0; k < historicCards.size() && k < list_HistoricCompleted.size(); ++k) {
        FastDoubts_Card& card = *historicCards[k];
        const Doubt& doubt = *list_HistoricCompleted[k];
        FillCard(card, doubt, true, k + 1 == list_HistoricCompleted.size());
        card.ShowUnread(0);
        picture(card, doubt);
    }
}

// Returns without touching the chat when no doubt is open, when the open one is not in the cached
// list, or when its status is none of the four known ones.
void StudentArea::SetOpenChatHeader() {
    Chat_WebSocket* chat = Lazy(chat_WebSocket, true);
    if (!chat || chat->fastdoubtIdResult.empty()) return;
    Shared<Doubt> doubt;
    for (const auto& d : fastDoubtLists.fastDoubtList)
        if (d && d->subjectid_userid_date == chat->fastdoubtIdResult) doubt = d;
    if (!doubt) return;
    const Text& status = doubt->status;
    const bool waiting = status == "Waiting Teacher", accepted = status == "Teacher Accepted";
    const bool completed = status == "Completed", canceled = status == "Canceled";
    if (!waiting && !accepted && !completed && !canceled) return;
    const auto& teacher = doubt->teacherinfo;
    std::string name = teacher ? teacher->fullname.Str() : std::string();
    // While the doubt waits, this text wins even if teacher data is present. A cancelled doubt
    // keeps its teacher's name and gets the cancelled text when it never had one.
    if (waiting) name = "Aguardando Professor";
    if (canceled && !teacher) name = "Atendimento cancelado";
    if (chat->nameTeacher) chat->nameTeacher->SetText(name);
    chat->SetSubjectText(completed  ? std::string("Atendimento finalizado")
                         : canceled ? std::string("Atendimento cancelado")
                                    : "Plantão de " + doubt->subjectid.Str());
    if (chat->cacheImage.user) {
        if (canceled) {
            if (HasPicture(teacher)) chat->cacheImage.ImageLoader_Cache(*this, teacher->imageurl.Str());
            else if (!teacher) chat->cacheImage.user->SetPicture(chat->Sprite_DefaultIcon);
        } else if (HasPicture(teacher)) {
            chat->cacheImage.ImageLoader_Cache(*this, teacher->imageurl.Str());
        } else {
            chat->cacheImage.CancelPending();
            chat->cacheImage.user->SetPicture(chat->Sprite_DefaultIcon);
        }
    }
    // Writing and sending pictures are possible just while the doubt is waiting or accepted; a
    // completed or cancelled one can still be read. The button that changes the status follows the
    // same rule.
    const bool live = waiting || accepted;
    if (chat->bnt_Send_FastdoubtStatus) chat->bnt_Send_FastdoubtStatus->setVisible(live);
    if (chat->bnt_Send_FastdoubtStatus_Cancel) chat->bnt_Send_FastdoubtStatus_Cancel->setVisible(false);
    if (chat->bnt_TeacherAnswerStudent) chat->bnt_TeacherAnswerStudent->setVisible(false);
    if (chat->if_SendMessage) chat->if_SendMessage->SetInteractable(live);
    if (chat->bnt_SendMessage) chat->bnt_SendMessage->SetInteractable(live);
    if (chat->bnt_SendImage) chat->bnt_SendImage->SetInteractable(live);
}

// The pointer belongs to fastDoubtLists and is valid until the next answer replaces it, so do not
// keep it across a co_await. An empty id means that no doubt is open and matches nothing.
Getdata_db::FastDoubtUserId* StudentArea::CachedDoubt(const std::string& id) {
    if (id.empty()) return nullptr;
    for (const auto& d : fastDoubtLists.fastDoubtList)
        if (d && d->subjectid_userid_date == id) return d.get();
    return nullptr;
}

// Does nothing when the chat has no doubt open or its doubt is not in the cache, as with a new
// doubt whose id is still unknown.
void StudentArea::Analize_ChatReload_Mode() {
    Chat_WebSocket* chat = Lazy(chat_WebSocket, true);
    const Doubt* doubt = chat ? CachedDoubt(chat->fastdoubtIdResult) : nullptr;
    if (doubt) chatrebuild::Analize(*chat, doubt->messages, *this);
}

void StudentArea::Chat_Reload() {
    Log("Chat_Reload");
    Chat_WebSocket* chat = Lazy(chat_WebSocket, true);
    if (!chat) return;
    const Doubt* doubt = CachedDoubt(chat->fastdoubtIdResult);
    // A doubt missing from the cache is passed on as null, unlike in
    // Chat_Reload_WithoutInstantiate, which then skips the refill and just scrolls.
    chatrebuild::Rebuild(*chat, doubt ? &doubt->messages : nullptr, Me());
    if (Object* content = chat->Content_Chat.get())
        if (auto* resize = content->GetComponent<ResizeContent>()) resize->InvokeResize(0.15f);
    // The delay is longer than the 0.15 given to the resize, so the scroll aims at the content's
    // new height.
    chat->Invoke(&Chat_WebSocket::SmoothScroll, 0.25);
}

void StudentArea::Chat_Reload_WithoutInstantiate() {
    Log("Chat_Reload_WithoutInstantiate");
    Chat_WebSocket* chat = Lazy(chat_WebSocket, true);
    if (!chat) return;
    if (const Doubt* doubt = CachedDoubt(chat->fastdoubtIdResult)) chatrebuild::RefillInPlace(*chat, doubt->messages);
    chat->Invoke(&Chat_WebSocket::SmoothScroll, 0.15);
}

void StudentArea::Open_Fastdoubt_SeeAll_Historic() {
    if (label_HistoricSeeAll_Loading) label_HistoricSeeAll_Loading->setVisible(true);
    // Asked before the page is opened, so the history is fetched even if the screen controller is
    // not found. A second tap during a request starts no second routine unless Ask calls for one.
    if (seeAllAsk_.Ask(*this, {})) seeAllAsk_.routine = StartRoutine(Get_Quetions_UserID_Historic_SeeAll());
    Screen_Controller* sc = Lazy(screen_Controller, true);
    if (!sc) return;
    if (GoBack* back = Lazy(goBack, true))
        back->Open(&Actives_Pages::Page_Fastdoubt_Historic_SeeAll, &Actives_Pages::Page_Doubts_Student_Classes);
}

Routine StudentArea::Get_Quetions_UserID_Historic_SeeAll() {
    const std::string url = RestUrl(services(), "/prod/fastdoubt/user/all/historic", {{"userid", UserID}});
    while (seeAllAsk_.asked) {
        for (RetryPacer pacer;; co_await pacer.Pause()) {
            // Taken before the request goes: an ask made while it runs sets the flag again and
            // brings another round. There are no duties to carry over, as the answer is handled in
            // a single way.
            seeAllAsk_.Take();
            const HttpReply reply = co_await services().http->GetFailingOnSilence(url, JsonHeaders(), kSilenceSeconds);
            if (!reply.Ok()) {
                Log(reply.error);
                continue;
            }
            List<Doubt> answer;
            if (!AnswerRead(reply, "Fast Doubt UserID SEE ALL", ReadsInto(answer))) {
                if (label_HistoricSeeAll_Loading) label_HistoricSeeAll_Loading->setVisible(false);
                continue;
            }
            Log("TESET: " + LogExcerpt(MaskPasswords(reply.text)));
            // Replaced after a complete read, so a failed or unreadable attempt keeps the previous
            // history.
            fastdoubtuserid = std::move(answer);
            Populate_HistoricDoubts_Historic_SeeAll();
            break;
        }
    }
}

// Keeps the order of the answer, with no sorting here. The cards are made anew at each answer, and
// the list is filled even if there is no parent to show it in.
void StudentArea::Populate_HistoricDoubts_Historic_SeeAll() {
    list_HistoricSeeAll.clear();
    Object* parent = Content_Fastdoubts_Student_HistoricSeeAll.get();
    DestroyChildren(parent);
    for (const auto& d : fastdoubtuserid)
        if (d && IsHistoric(d->status)) list_HistoricSeeAll.push_back(d);
    for (size_t i = 0; i < list_HistoricSeeAll.size(); ++i) {
        if (!parent || !Prefab_FastDoubts) break;
        const Doubt& doubt = *list_HistoricSeeAll[i];
        Object* o = engine().Instantiate(Prefab_FastDoubts, *parent);
        FastDoubts_Card* card = o ? o->GetComponent<FastDoubts_Card>() : nullptr;
        if (!card) continue;
        const Getdata_db::FastDoubtMessage* last = doubtarea::LastMessage(doubt);
        card->subjectid_userid_date = doubt.subjectid_userid_date.Str();
        // The message is escaped so that markup typed by a user shows as plain text. A doubt
        // without messages gives an empty line.
        if (card->txtLastQuestion) card->txtLastQuestion->SetText(ui::EscapeRich(last ? last->message.Str() : ""));
        card->status = doubt.status.Str();
        card->userid = doubt.userid.Str();
        card->subjectid = doubt.subjectid.Str();
        card->isHistoric = true;
        // Sets these cards apart from those of the short history, for which FillCard writes false.
        card->isHistoric_SeeAll = true;
        card->isLast = i + 1 == list_HistoricSeeAll.size();
        BindTap(*card);
        card->ShowUnread(0);
        card->urlImageUser = doubt.teacherinfo ? doubt.teacherinfo->imageurl.Str() : std::string();
        card->userName = doubt.teacherinfo ? doubt.teacherinfo->fullname.Str() : std::string("Aguardando professor");
        if (card->txtUserID) card->txtUserID->SetText(card->subjectid + " - " + card->userName);
        card->filetype = last ? last->filetype.Str() : std::string();
        card->fileurl = last ? last->fileurl.Str() : std::string();
    }
    if (label_HistoricSeeAll_Loading) label_HistoricSeeAll_Loading->setVisible(false);
    if (list_HistoricSeeAll.empty()) doubtarea::Placeholder(engine(), parent, WithoutFastDoubt_Prefab, kNoHistoricDoubts);
}

// ---- Subject tile ---------------------------------------------------------------------------

void OpenChat::Start() {
    Lazy(chat_WebSocket, true);
    Lazy(screen_Controller, true);
    Lazy(goBack, true);
}

// Readies the chat for a doubt that does not exist yet. With the id cleared, SetOpenChatHeader and
// CachedDoubt find no open doubt, so a list answer arriving now leaves this header and view alone.
// The id and subject are set before the view is cleaned and ResumeNewDoubt runs, so that neither
// works with the previous doubt's values.
void OpenChat::OpenChat_Click() {
    Chat_WebSocket* chat = Lazy(chat_WebSocket, true);
    Screen_Controller* sc = Lazy(screen_Controller, true);
    if (!chat) return;
    chat->Create_FastDoubt = true;
    chat->fastdoubtIdResult.clear();
    chat->SubjectID = SubjectID;
    if (chat->nameTeacher) chat->nameTeacher->SetText("Digite sua dúvida");
    chat->SetSubjectText("Plantão de " + SubjectID);
    if (chat->if_SendMessage) chat->if_SendMessage->SetInteractable(true);
    if (chat->bnt_SendMessage) chat->bnt_SendMessage->SetInteractable(true);
    if (chat->bnt_SendImage) chat->bnt_SendImage->SetInteractable(true);
    chat->CleanMessages_View();
    chat->ResumeNewDoubt();
    chat->AnchorContent(1);
    // Without a screen controller the chat is still prepared, but its page is not opened.
    if (!sc) return;
    // The way back depends on the profile: students and parents return to the student's subject
    // page, other profiles to the teacher's.
    const GoBack::PageSlot back = sc->ProfileType == "Student" || sc->ProfileType == "Parent"
                                      ? &Actives_Pages::Page_Doubts_Student_Classes
                                      : &Actives_Pages::Page_Doubts_Teacher_Classes;
    if (GoBack* g = Lazy(goBack, true)) g->Open(&Actives_Pages::Page_Chat, back);
}

void OpenChat::Show_Toast_Unavailable() {
    if (Toast* toast = Find<Toast>(true)) toast->ShowToast(kUnavailable, ToastOptions::Timed(3, false));
}
