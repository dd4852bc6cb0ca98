/*
 * Keeps the teacher's doubts for the chosen subject and shows them as cards, badges and the open
 * chat's header. Asks are gathered in listAsk_ and served by Get_Quetions_SubjectID, which stores
 * the answer in fastDoubtSubjectId before the cards, the header and the chat are updated from it.
 * The chosen subject is an index kept in the preferences and can change while a request is out, so
 * the routines compare the subject again after each reply. The see-all history runs the same way
 * with its own ask, answer and list. Availability goes out through the chat and is saved only once
 * sent.
 */
#include "doubts/ProfessorArea.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "doubts/ChatRebuild.h"
#include "doubts/Chat_WebSocket.h"
#include "doubts/DoubtAreaKit.h"
#include "doubts/FastDoubts_Card.h"
#include "platform/json/Json.h"
#include "platform/runtime/Requests.h"
#include "platform/runtime/RetryPacer.h"
#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "platform/services/SaveFileRecords.h"
#include "platform/ui/RichText.h"
#include "shell/GoBack.h"
#include "shell/Screen_Controller.h"
#include "shell/StoredLogin.h"
#include "ui/ResizeContent.h"

namespace {

using Doubt = Getdata_db::FastDoubtSubjectId;

constexpr const char* kStatusKey = "FastDoubtTeacherStatus";
constexpr const char* kIndexKey = "Current_SubjectID_FastDoubts";

bool IsWaiting(const Text& s) { return s == "Waiting Teacher"; }
bool IsAccepted(const Text& s) { return s == "Teacher Accepted"; }
bool IsHistoric(const Text& s) { return s == "Completed" || s == "Canceled"; }

bool HasPicture(const Shared<Getdata_db::StudentInfo>& s) {
    // A lone space in the address means no picture, just like an empty one.
    return s && !s->imageurl.empty() && !(s->imageurl == " ");
}

}  // namespace

std::string ProfessorArea::Me() const { return services().prefs->GetString("UserID"); }

ProfessorArea::Lists ProfessorArea::TeacherDoubtLists() {
    // These are pointers to this area's own members, so what is written through them changes the
    // area directly, and they must not outlive it.
    return {&list_WaitingTeacher, &list_TeacherAccepted, &list_Completed, &list_HistoricSeeAll, &messagesBadge};
}

ui::Dropdown* ProfessorArea::SubjectDropdown() const {
    // The dropdown is the holder's first child. Callers must expect null, both for a missing
    // holder and for an empty one.
    Object* holder = DropDown_ChangeSubjects.get();
    if (!holder || holder->childCount() == 0) return nullptr;
    return holder->child(0)->widgetAs<ui::Dropdown>();
}

void ProfessorArea::Start() {
    Lazy(chat_WebSocket, true);
    Lazy(screen_Controller, true);
    Lazy(goBack, true);
    if (bnt_ToggleEnableDisableAnswers) {
        Ref<ProfessorArea> ref(this);
        bnt_ToggleEnableDisableAnswers->SetListener([ref] {
            if (ref) ref->EnableDisable_QuestionsList();
        });
    }
    if (ui::Dropdown* dropdown = SubjectDropdown()) {
        Ref<ProfessorArea> ref(this);
        dropdown->AddListener([ref](int) {
            if (ref) ref->Change_Subject_DropdownValue();
        });
    }
    // The profile is searched for the word rather than compared whole. For other profiles the
    // listeners above are bound, but no list is loaded from here.
    if (services().prefs->GetString("ProfileType").find("Teacher") != std::string::npos) Load_OnStart();
}

// Changes only the memory and the screen. Sending and saving are left to the caller, so this can
// also be used to show a state that was just loaded.
void ProfessorArea::SetSwitch(bool on) {
    available = on;
    if (bnt_ToggleEnableDisableAnswers) bnt_ToggleEnableDisableAnswers->SetPicture(on ? toggleOn : toggleOff);
    if (toggle_Label) toggle_Label->SetText(on ? kOnline : kOffline);
}

void ProfessorArea::Reload_TeacherStatus() {
    SaveFile* save = services().saveFile.get();
    if (save && save->Exists(kStatusKey)) {
        // Read into a separate list and moved over only after a full read, so an unreadable file
        // cannot leave half a list behind.
        List<Getdata_db::FastDoubtTeacherStatus> loaded;
        if (LoadList(*save, kStatusKey, loaded)) fastDoubtTeacherStatuses = std::move(loaded);
        else Log("FastDoubtTeacherStatus ilegível; as disponibilidades ficam como estavam");
    }
    Prefs& prefs = *services().prefs;
    const int index = prefs.GetInt(kIndexKey);
    // Also a negative index: it reads no entry.
    if (index < 0 || static_cast<size_t>(index) >= fastDoubtTeacherStatuses.size()) prefs.SetInt(kIndexKey, 0);
    Current_SubjectID_FastDoubts = prefs.GetInt(kIndexKey);
    // With no subjects even index 0 is out of range, so this return must come before the lookup
    // below. The switch then keeps its present state.
    if (fastDoubtTeacherStatuses.empty()) return;
    const auto& entry = fastDoubtTeacherStatuses[static_cast<size_t>(Current_SubjectID_FastDoubts)];
    // A null entry counts as not available.
    SetSwitch(entry && entry->status == "Available");
}

void ProfessorArea::Load_OnStart() {
    Reload_TeacherStatus();
    if (Object* holder = DropDown_ChangeSubjects.get()) holder->SetActive(false);
    SubjectID_FastDoubts.clear();
    // A null entry still adds an empty name. That keeps each dropdown position equal to its index
    // in fastDoubtTeacherStatuses, which is what gets saved when the teacher chooses.
    for (const auto& entry : fastDoubtTeacherStatuses) SubjectID_FastDoubts.push_back(entry ? entry->subjectid.Str() : "");
    if (ui::Dropdown* dropdown = SubjectDropdown()) {
        dropdown->ClearOptions();
        dropdown->AddOptions(SubjectID_FastDoubts);
        // Set without notifying, because the listener from Start would save the index and ask for
        // the list a second time.
        dropdown->SetValueWithoutNotify(Current_SubjectID_FastDoubts);
    }
    // With one subject or none there is nothing to choose, so the dropdown stays hidden.
    if (Object* holder = DropDown_ChangeSubjects.get()) holder->SetActive(SubjectID_FastDoubts.size() > 1);
    Call_Coroutine_Doubts(false, true, "");
}

void ProfessorArea::Change_Subject_DropdownValue() {
    ui::Dropdown* dropdown = SubjectDropdown();
    if (!dropdown || dropdown->Value() < 0) return;
    // Saved before the ask, because the request takes its subject from the preferences. The
    // availability switch follows later, when Populate_FastDoubtSubjectId reloads the status at
    // its end.
    services().prefs->SetInt(kIndexKey, dropdown->Value());
    Call_Coroutine_Doubts(false, true, "");
}

void ProfessorArea::Invert_ToggleOnOff() { SetSwitch(!available); }

void ProfessorArea::EnableDisable_QuestionsList() {
    const int index = services().prefs->GetInt(kIndexKey);
    // No subject to switch: nothing is sent and nothing saved.
    if (index < 0 || static_cast<size_t>(index) >= fastDoubtTeacherStatuses.size() ||
        !fastDoubtTeacherStatuses[static_cast<size_t>(index)]) {
        Log("Disponibilidade: nenhuma disciplina na posição " + std::to_string(index));
        return;
    }
    const bool on = !available;
    const std::string status = on ? "Available" : "Unavailable";
    Chat_WebSocket* chat = Lazy(chat_WebSocket, true);
    // The back end learns the availability only from this message: when it cannot go out, the
    // switch and the saved document stay as they were.
    if (!chat || !chat->Teacher_Status_Click(status)) {
        Log("Disponibilidade não enviada: " + status);
        return;
    }
    SetSwitch(on);
    // The entry is changed in place and the whole list saved. Reload_TeacherStatus replaces the
    // memory with the saved list, so without the save the next reload would bring the old status
    // back.
    fastDoubtTeacherStatuses[static_cast<size_t>(index)]->status = status;
    if (SaveFile* save = services().saveFile.get()) SaveList(*save, kStatusKey, fastDoubtTeacherStatuses);
}

std::string ProfessorArea::CurrentSubject() const {
    // Read from the preferences on each call, not from Current_SubjectID_FastDoubts, so that a
    // choice made during a request is seen. An empty result stands for no subject, whether the
    // index is out of range or the entry is null.
    const int index = services().prefs->GetInt(kIndexKey);
    if (index < 0 || static_cast<size_t>(index) >= fastDoubtTeacherStatuses.size()) return {};
    const auto& entry = fastDoubtTeacherStatuses[static_cast<size_t>(index)];
    return entry ? entry->subjectid.Str() : std::string();
}

void ProfessorArea::Call_Coroutine_Doubts(bool UpdateChatScreen, bool CreateCardsUI, const std::string& fastdoubtid) {
    Current_SubjectID_FastDoubts = services().prefs->GetInt(kIndexKey);
    // A routine is started only when Ask returns true. A routine already under way collects later
    // asks itself, through Take before each attempt.
    if (listAsk_.Ask(*this, {UpdateChatScreen, CreateCardsUI, fastdoubtid}))
        listAsk_.routine = StartRoutine(Get_Quetions_SubjectID(UpdateChatScreen, CreateCardsUI, fastdoubtid));
}

// The id is taken by value because the coroutine outlives the call: a reference could dangle after
// the first co_await.
Routine ProfessorArea::Get_Quetions_SubjectID(bool UpdateChatScreen, bool CreateCardsUI, std::string fastdoubtid) {
    // Also started on its own: its ask is folded in like any other.
    listAsk_.Owe({UpdateChatScreen, CreateCardsUI, fastdoubtid});
    listAsk_.asked = true;
    while (listAsk_.asked) {
        // No subject to ask for: nothing goes out, sending stays as it was, and what was asked
        // waits for the next ask, once there is a subject.
        if (CurrentSubject().empty()) {
            listAsk_.asked = false;
            co_return;
        }
        // Declared outside the retry loop so that duties add up. If a failed attempt had taken an
        // ask to create cards, the attempt that succeeds still creates them.
        doubtarea::ListAsk::Duties duties;
        Chat_WebSocket* sender = Lazy(chat_WebSocket, true);
        // Sending is closed while the list is being fetched. The value found here is put back if
        // the subjects disappear during the retries.
        const bool couldSend = sender && sender->canSendMessage;
        if (sender) sender->canSendMessage = false;
        // The pause sits in the loop's step, so the first attempt goes at once and each continue
        // below waits before the next one.
        for (RetryPacer pacer;; co_await pacer.Pause()) {
            // Whatever was asked until this attempt goes, its answer serves it.
            duties.Fold(listAsk_.Take());
            const std::string subject = CurrentSubject();
            if (subject.empty()) {
                // The subjects went while it was retrying: the duties wait as above.
                listAsk_.Owe(duties);
                listAsk_.asked = false;
                if (Chat_WebSocket* chat = Lazy(chat_WebSocket, true)) chat->canSendMessage = couldSend;
                co_return;
            }
            const std::string url =
                RestUrl(services(), "/prod/fastdoubt/subject", {{"subjectid", subject}, {"userid", Me()}});
            const HttpReply reply = co_await services().http->GetFailingOnSilence(url, JsonHeaders(), kSilenceSeconds);
            if (!reply.Ok()) {
                Log("Fast Doubt SubjectId: " + reply.error);
                continue;
            }
            Chat_WebSocket* chat = Lazy(chat_WebSocket, true);
            // While the chat holds updates back, the answer is dropped unread. Its duties are
            // handed to WaitForUpload and this routine ends.
            if (chat && !chat->Update_ChatDataAndLists) {
                listAsk_.WaitForUpload(duties);
                co_return;
            }
            // Compared after the wait, since the teacher may have switched subjects meanwhile.
            // Without it the former subject's doubts would be shown under the new one.
            if (CurrentSubject() != subject) {
                // Another subject was chosen meanwhile: asked again for it, with the same duties.
                Log("Fast Doubt SubjectId: resposta de outra disciplina, descartada");
                listAsk_.Owe(duties);
                listAsk_.asked = true;
                break;
            }
            List<Doubt> answer;
            if (!AnswerRead(reply, "Fast Doubt SubjectId", ReadsInto(answer))) {
                // The server did reply, so sending opens again even though the list is asked for
                // once more. After a failed request it stays closed through the retries.
                if (chat) chat->canSendMessage = true;
                continue;
            }
            // Lengths only: the answer carries the students' records.
            Log("Fast Doubt SubjectId: " + std::to_string(reply.text.size()) + " bytes");
            ++answersProcessed_;
            fastDoubtSubjectId = std::move(answer);
            // Creating cards wins when both kinds of ask were folded together: a full rebuild also
            // covers what a refill would have done.
            if (duties.createCards) Populate_FastDoubtSubjectId();
            else Reload_FastDoubtSubjectId_WhithoutInstantiate(duties.doubtId, chat ? chat->fastdoubtIdResult : std::string());
            // Must come after the new list is stored and sorted, because the header is built from
            // the cached doubt. The chat is compared last for the same reason.
            SetOpenChatHeader();
            if (chat) chat->canSendMessage = true;
            if (duties.updateChat) Analize_ChatReload_Mode();
            break;
        }
    }
}

void ProfessorArea::DestroyChildren(Object* parent) {
    doubtarea::DestroyChildren(engine(), parent);
}

// Splits the answer into the three lists the page shows, keeping the newest-first order. Null
// entries and unknown statuses end up in none of them, which is why the code that walks these
// lists can dereference their entries without a test. The lists refer to the same doubts as
// fastDoubtSubjectId, not to copies.
void ProfessorArea::SortAndPartition() {
    doubtarea::SortNewestFirst(fastDoubtSubjectId);
    const auto& all = fastDoubtSubjectId;
    list_WaitingTeacher.clear();
    list_TeacherAccepted.clear();
    list_Completed.clear();
    for (const auto& d : all) {
        if (!d) continue;
        if (IsWaiting(d->status)) list_WaitingTeacher.push_back(d);
        else if (IsAccepted(d->status)) list_TeacherAccepted.push_back(d);
        else if (IsHistoric(d->status)) list_Completed.push_back(d);
    }
}

int ProfessorArea::Unread(const Doubt& doubt, const std::string& userid) {
    return doubtarea::Unread(doubt, userid);
}

void ProfessorArea::BindTap(FastDoubts_Card& card) {
    doubtarea::BindTap(card);
}

// Writes one doubt into a card, either new or reused. With inPlace set, the card may still carry
// another student's name and picture, so those are cleared when the doubt has none of its own; a
// new card has nothing to clear. The tap is not bound here: whoever creates the card does that.
void ProfessorArea::FillCard(FastDoubts_Card& card, const Doubt& doubt, bool historic, bool last, bool inPlace,
                             int unread) {
    card.subjectid_userid_date = doubt.subjectid_userid_date.Str();
    card.date = doubt.date.Str();
    card.userid = doubt.userid.Str();
    card.subjectid = doubt.subjectid.Str();
    card.status = doubt.status.Str();
    card.isHistoric = historic;
    card.isHistoric_SeeAll = false;
    card.isLast = last;
    // Written once with the final count: a badge hidden and shown again on a list on screen
    // would lay the whole list out twice per card.
    card.messagesDontRead = unread;
    // Takes down a typing notice left on a reused card before the new last message is written at
    // the end.
    card.HideTyping();
    card.ShowUnread(unread);
    if (Object* line = card.lineSeparator.get()) line->SetActive(!last);
    if (doubt.studentinfo) {
        card.userName = doubt.studentinfo->fullname.Str();
        if (card.txtUserID) card.txtUserID->SetText(card.userName);
        card.urlImageUser = doubt.studentinfo->imageurl.Str();
    }
    if (HasPicture(doubt.studentinfo)) {
        card.cacheImage.ImageLoader_Cache(*this, doubt.studentinfo->imageurl.Str());
    } else if (inPlace && card.cacheImage.user) {
        // The card showed another doubt's student.
        card.cacheImage.CancelPending();
        if (Chat_WebSocket* chat = Lazy(chat_WebSocket, true)) card.cacheImage.user->SetPicture(chat->Sprite_DefaultIcon);
        if (!doubt.studentinfo) {
            card.userName.clear();
            card.urlImageUser.clear();
            if (card.txtUserID) card.txtUserID->SetText("");
        }
    }
    doubtarea::FillLastMessage(card, doubt);
}

void ProfessorArea::ShowBadges() {
    doubtarea::BadgesOf(*this).Show(messagesBadge);
}

void ProfessorArea::HideBadges() {
    doubtarea::BadgesOf(*this).Hide();
}

void ProfessorArea::Reload_Badge_UI(bool reset) {
    doubtarea::ReloadBadges(*this, reset);
}

void ProfessorArea::MakePlaceholder(Object* parent, const char* text) {
    doubtarea::Placeholder(engine(), parent, WithoutFastDoubt_Prefab, text);
}

// Builds all three lists from scratch, used when cards were asked for. Cards are destroyed and
// made again, so pointers to them do not survive this call;
// Reload_FastDoubtSubjectId_WhithoutInstantiate is the variant that keeps them.
void ProfessorArea::Populate_FastDoubtSubjectId() {
    SortAndPartition();
    // The badges are set once at the end: hidden and shown again on the page, they would lay
    // its lists out again.
    messagesBadge = 0;
    Object* accepted = Content_Fastdoubts_TeacherAccepted.get();
    Object* historic = Content_Fastdoubts_HistoricCompleted.get();
    Object* waiting = Content_Fastdoubts_WaitingTeacher.get();
    // Hidden while rebuilt, each list lays out once when shown again.
    const WidgetHiddenDuring holdAccepted(accepted), holdHistoric(historic), holdWaiting(waiting);
    DestroyChildren(accepted);
    DestroyChildren(historic);
    DestroyChildren(waiting);
    const std::string me = Me();
    const auto make = [&](Object* parent, const Template& tmpl, const Doubts& list, bool isHistoric) {
        if (!parent || !tmpl) return;
        for (size_t i = 0; i < list.size(); ++i) {
            Object* o = engine().Instantiate(tmpl, *parent);
            FastDoubts_Card* card = o ? o->GetComponent<FastDoubts_Card>() : nullptr;
            if (!card) continue;
            // Historic doubts count nothing, so they neither show a number nor add to the badge.
            const int unread = isHistoric ? 0 : Unread(*list[i], me);
            FillCard(*card, *list[i], isHistoric, i + 1 == list.size(), false, unread);
            BindTap(*card);
            // Counts doubts, not messages: one card with 5 unread and another with 1 make a badge
            // of 2.
            if (unread > 0) ++messagesBadge;
        }
    };
    make(accepted, FastDoubt_Prefab, list_TeacherAccepted, false);
    make(waiting, FastDoubt_Prefab, list_WaitingTeacher, false);
    make(historic, HistoricFastdoubt_Prefab, list_Completed, true);
    if (messagesBadge >= 1) ShowBadges();
    else HideBadges();
    // Added after the old children are gone, so an empty list holds exactly one child. FitCards
    // relies on this to recognise it.
    if (list_WaitingTeacher.empty()) MakePlaceholder(waiting, kNoWaiting);
    if (list_TeacherAccepted.empty()) MakePlaceholder(accepted, kNoAccepted);
    if (list_Completed.empty()) MakePlaceholder(historic, kNoHistoric);
    // Also moves the availability switch to the subject just loaded, which may differ from the one
    // it showed before.
    Reload_TeacherStatus();
}

// Brings the number of cards under a parent to the number of doubts while reusing what is there.
// With 5 cards and 3 doubts the last two are destroyed; with 2 cards and 3 doubts one is made. The
// result follows the child order, so card k goes with doubt k. Without a parent it is empty.
std::vector<FastDoubts_Card*> ProfessorArea::FitCards(Object* parent, size_t doubts, const Template& tmpl,
                                                      const char* empty) {
    std::vector<FastDoubts_Card*> cards;
    if (!parent) return cards;
    // A placeholder is told apart by having no card component or no button on it, so a real card
    // must have bnt_Card set or it is removed here.
    const auto isPlaceholder = [](Object* o) {
        auto* c = o->GetComponent<FastDoubts_Card>();
        return !c || !c->bnt_Card;
    };
    if (doubts == 0) {
        // A placeholder already standing alone is kept, so an empty list is not rebuilt on each
        // refresh.
        if (!(parent->childCount() == 1 && isPlaceholder(parent->child(0)))) {
            DestroyChildren(parent);
            MakePlaceholder(parent, empty);
        }
        return cards;
    }
    // Walked from the end, so removing a child does not shift the ones still to be checked. The
    // loop after it tests childCount again each time, so it needs Destroy to detach the child at
    // once.
    for (size_t i = parent->childCount(); i-- > 0;)
        if (isPlaceholder(parent->child(i))) engine().Destroy(parent->child(i));
    while (parent->childCount() > doubts) engine().Destroy(parent->child(parent->childCount() - 1));
    while (parent->childCount() < doubts && tmpl) {
        Object* o = engine().Instantiate(tmpl, *parent);
        FastDoubts_Card* card = o ? o->GetComponent<FastDoubts_Card>() : nullptr;
        // Without this stop, an Instantiate that returns nothing would leave the count unchanged
        // and the loop would never end.
        if (!card) break;
        // Bound only for new cards. A reused card keeps its listener, and the fields it acts on
        // are rewritten by FillCard.
        BindTap(*card);
    }
    for (size_t i = 0; i < parent->childCount(); ++i)
        if (auto* c = parent->child(i)->GetComponent<FastDoubts_Card>()) cards.push_back(c);
    return cards;
}

void ProfessorArea::Reload_FastDoubtSubjectId_WhithoutInstantiate(const std::string& /*messageFastdoubt*/,
                                                                  const std::string& /*resultFastdoubt*/) {
    messagesBadge = 0;
    SortAndPartition();
    Chat_WebSocket* chat = Lazy(chat_WebSocket, true);
    // The doubt open in the chat is being read: it counts nothing.
    const std::string reading = chat ? chat->fastdoubtIdResult : std::string();
    const std::string me = Me();
    const auto refill = [&](Object* parent, const Template& tmpl, const Doubts& list, bool isHistoric,
                            const char* empty) {
        // Cards added or taken: hidden meanwhile, the list lays out once. Cards only refilled
        // keep their places, and hiding them would lay every card out again.
        std::optional<WidgetHiddenDuring> hold;
        // An empty list still has one child, its placeholder, hence the minimum of 1: a list that
        // was empty and stays empty is not hidden.
        if (parent && parent->childCount() != std::max<size_t>(list.size(), 1)) hold.emplace(parent);
        const std::vector<FastDoubts_Card*> cards = FitCards(parent, list.size(), tmpl, empty);
        // There can be fewer cards than doubts, for instance without a parent or a template. Both
        // bounds are needed, and doubts without a card add nothing to the badge.
        for (size_t k = 0; k < cards.size() && k < list.size(); ++k) {
            FastDoubts_Card& card = *cards[k];
            const bool open = !reading.empty() && list[k]->subjectid_userid_date.Str() == reading;
            const int unread = isHistoric || open ? 0 : Unread(*list[k], me);
            FillCard(card, *list[k], isHistoric, k + 1 == list.size(), true, unread);
            if (unread > 0) ++messagesBadge;
        }
    };
    refill(Content_Fastdoubts_TeacherAccepted.get(), FastDoubt_Prefab, list_TeacherAccepted, false, kNoAccepted);
    refill(Content_Fastdoubts_WaitingTeacher.get(), FastDoubt_Prefab, list_WaitingTeacher, false, kNoWaiting);
    refill(Content_Fastdoubts_HistoricCompleted.get(), HistoricFastdoubt_Prefab, list_Completed, true, kNoHistoric);
    // Has to follow the three refills, since they build up the count in messagesBadge.
    Reload_Badge_UI(true);
}

// Finds a doubt in the current subject's answer. The pointer belongs to fastDoubtSubjectId and the
// next answer replaces that list, so it must not be kept across a co_await. An empty id finds
// nothing, which covers a chat with no doubt open.
ProfessorArea::Doubt* ProfessorArea::CachedDoubt(const std::string& id) {
    if (id.empty()) return nullptr;
    for (const auto& d : fastDoubtSubjectId)
        if (d && d->subjectid_userid_date == id) return d.get();
    return nullptr;
}

ProfessorArea::Doubt* ProfessorArea::CachedSeeAllDoubt(const std::string& id) {
    if (id.empty()) return nullptr;
    // Searches the whole see-all answer rather than list_HistoricSeeAll, so it also finds a doubt
    // whose status kept it off the page.
    for (const auto& d : fastDoubtSubjectId_historic_seeAll)
        if (d && d->subjectid_userid_date == id) return d.get();
    return nullptr;
}

// Sets the open chat's name, subject line, picture, buttons and inputs from the cached doubt. If
// the doubt is not cached or its status is unknown, it returns before touching anything, and the
// header stays as it was.
void ProfessorArea::SetOpenChatHeader() {
    Chat_WebSocket* chat = Lazy(chat_WebSocket, true);
    if (!chat) return;
    const Doubt* doubt = CachedDoubt(chat->fastdoubtIdResult);
    if (!doubt) return;
    const Text& status = doubt->status;
    const bool waiting = IsWaiting(status), accepted = IsAccepted(status);
    const bool completed = status == "Completed", canceled = status == "Canceled";
    if (!waiting && !accepted && !completed && !canceled) return;
    const auto& student = doubt->studentinfo;
    if (chat->nameTeacher) {
        if (student) chat->nameTeacher->SetText(student->fullname.Str());
        else if (canceled) chat->nameTeacher->SetText("Atendimento cancelado");
    }
    if (student || canceled) {
        chat->SetSubjectText(completed  ? std::string("Atendimento finalizado")
                             : canceled ? std::string("Atendimento cancelado")
                                        : "Plantão de " + doubt->subjectid.Str());
    }
    if (chat->cacheImage.user) {
        if (HasPicture(student)) {
            chat->cacheImage.ImageLoader_Cache(*this, student->imageurl.Str());
        } else if (!canceled || !student) {
            chat->cacheImage.CancelPending();
            chat->cacheImage.user->SetPicture(chat->Sprite_DefaultIcon);
        }
    }
    // An accepted doubt shows the two status buttons and a waiting one only the answer button.
    // Completed and canceled doubts show none of them, and their inputs are locked below.
    if (chat->bnt_Send_FastdoubtStatus) chat->bnt_Send_FastdoubtStatus->setVisible(accepted);
    if (chat->bnt_Send_FastdoubtStatus_Cancel) chat->bnt_Send_FastdoubtStatus_Cancel->setVisible(accepted);
    if (chat->bnt_TeacherAnswerStudent) chat->bnt_TeacherAnswerStudent->setVisible(waiting);
    const bool live = waiting || accepted;
    if (chat->if_SendMessage) chat->if_SendMessage->SetInteractable(live);
    if (chat->bnt_SendMessage) chat->bnt_SendMessage->SetInteractable(live);
    if (chat->bnt_SendImage) chat->bnt_SendImage->SetInteractable(live);
}

// ---- The open chat from the cache -----------------------------------------------------------

void ProfessorArea::Analize_ChatReload_Mode() {
    Chat_WebSocket* chat = Lazy(chat_WebSocket, true);
    const Doubt* doubt = chat ? CachedDoubt(chat->fastdoubtIdResult) : nullptr;
    // The cache holds only the chosen subject's doubts, so a chat open on another subject's doubt
    // is left alone.
    if (doubt) chatrebuild::Analize(*chat, doubt->messages, *this);
}

void ProfessorArea::Chat_Reload() {
    Chat_WebSocket* chat = Lazy(chat_WebSocket, true);
    if (!chat) return;
    const Doubt* doubt = CachedDoubt(chat->fastdoubtIdResult);
    // A doubt that is not cached is passed on as null instead of ending the call, unlike in
    // Chat_Reload_WithoutInstantiate.
    chatrebuild::Rebuild(*chat, doubt ? &doubt->messages : nullptr, Me());
    if (Object* content = chat->Content_Chat.get())
        if (auto* resize = content->GetComponent<ResizeContent>()) resize->InvokeResize(0.1f);
    // The scroll is due at 0.15, after the resize at 0.1, so that it works with the content's new
    // height.
    chat->Invoke(&Chat_WebSocket::SmoothScroll, 0.15);
}

// Updates the existing bubbles without replacing them, so no resize is requested here. The scroll
// is scheduled even when the doubt is not cached.
void ProfessorArea::Chat_Reload_WithoutInstantiate() {
    Chat_WebSocket* chat = Lazy(chat_WebSocket, true);
    if (!chat) return;
    if (const Doubt* doubt = CachedDoubt(chat->fastdoubtIdResult)) chatrebuild::RefillInPlace(*chat, doubt->messages);
    chat->Invoke(&Chat_WebSocket::SmoothScroll, 0.15);
}

// ---- See-all page ---------------------------------------------------------------------------

void ProfessorArea::Open_Fastdoubt_SeeAll_Historic() {
    // Shown before the request and hidden again once the history is filled in. The page opens
    // below without waiting for the answer, so this label is what the teacher sees meanwhile.
    if (label_HistoricSeeAll_Loading) label_HistoricSeeAll_Loading->setVisible(true);
    if (seeAllAsk_.Ask(*this, {})) seeAllAsk_.routine = StartRoutine(Get_Quetions_SubjectID_Historic_SeeAll());
    Screen_Controller* sc = Lazy(screen_Controller, true);
    if (!sc) return;
    if (GoBack* back = Lazy(goBack, true))
        back->Open(&Actives_Pages::Page_Fastdoubt_Historic_SeeAll, &Actives_Pages::Page_Doubts_Teacher_Classes);
}

// Fetches the chosen subject's history. The inner loop repeats one request until it gives a usable
// answer, and the outer one goes round again while asked is set, as happens below when the subject
// changes. Unlike the main routine it never touches canSendMessage, so the teacher can go on
// writing.
Routine ProfessorArea::Get_Quetions_SubjectID_Historic_SeeAll() {
    while (seeAllAsk_.asked) {
        for (RetryPacer pacer;; co_await pacer.Pause()) {
            seeAllAsk_.Take();
            const std::string subject = CurrentSubject();
            if (subject.empty()) {
                // No subject, no history: the page shows it has none rather than loading for good.
                fastDoubtSubjectId_historic_seeAll = List<Doubt>::Empty();
                Populate_FastDoubtSubjectId_Historic_SeeAll();
                co_return;
            }
            const std::string url =
                RestUrl(services(), "/prod/fastdoubt/subject/all/historic", {{"subjectid", subject}, {"userid", Me()}});
            const HttpReply reply = co_await services().http->GetFailingOnSilence(url, JsonHeaders(), kSilenceSeconds);
            if (!reply.Ok()) {
                Log("Fast Doubt SubjectId SEE ALL: " + reply.error);
                continue;
            }
            if (CurrentSubject() != subject) {
                // The history of the subject chosen since is the one to show.
                Log("Fast Doubt SubjectId SEE ALL: resposta de outra disciplina, descartada");
                // Raised again so that the outer loop sends a new request for the subject now
                // chosen; the break alone could end the routine.
                seeAllAsk_.asked = true;
                break;
            }
            List<Doubt> answer;
            if (!AnswerRead(reply, "Fast Doubt SubjectId SEE ALL", ReadsInto(answer))) {
                if (label_HistoricSeeAll_Loading) label_HistoricSeeAll_Loading->setVisible(false);
                continue;
            }
            Log("Fast Doubt SubjectId SEE ALL: " + std::to_string(reply.text.size()) + " bytes");
            fastDoubtSubjectId_historic_seeAll = std::move(answer);
            Populate_FastDoubtSubjectId_Historic_SeeAll();
            break;
        }
    }
}

// Rebuilds the see-all page from the last history answer. It fills the cards itself because
// FillCard would set isHistoric_SeeAll to false, and these cards need it true.
void ProfessorArea::Populate_FastDoubtSubjectId_Historic_SeeAll() {
    list_HistoricSeeAll.clear();
    Object* parent = Content_Fastdoubts_HistoricSeeAll.get();
    DestroyChildren(parent);
    for (const auto& d : fastDoubtSubjectId_historic_seeAll)
        if (d && IsHistoric(d->status)) list_HistoricSeeAll.push_back(d);
    // Parent and template are tested in the condition, so without them no card is made but the
    // loading label is still hidden at the end.
    for (size_t i = 0; i < list_HistoricSeeAll.size() && parent && HistoricFastdoubt_Prefab; ++i) {
        const Doubt& doubt = *list_HistoricSeeAll[i];
        Object* o = engine().Instantiate(HistoricFastdoubt_Prefab, *parent);
        FastDoubts_Card* card = o ? o->GetComponent<FastDoubts_Card>() : nullptr;
        if (!card) continue;
        const Getdata_db::FastDoubtMessage* last = doubtarea::LastMessage(doubt);
        card->subjectid_userid_date = doubt.subjectid_userid_date.Str();
        card->date = doubt.date.Str();
        card->userid = doubt.userid.Str();
        card->subjectid = doubt.subjectid.Str();
        card->status = doubt.status.Str();
        // The name, the picture and the last message are written only when the doubt has student
        // data; otherwise the labels keep the template's content.
        if (doubt.studentinfo) {
            card->userName = doubt.studentinfo->fullname.Str();
            if (card->txtUserID) card->txtUserID->SetText(card->userName);
            if (!doubt.studentinfo->imageurl.empty())
                card->cacheImage.ImageLoader_Cache(*this, doubt.studentinfo->imageurl.Str());
            // The label takes rich text, so the message is escaped: a student who types <b> should
            // see those characters and not bold text. A doubt with no messages gives an empty
            // line.
            if (card->txtLastQuestion) card->txtLastQuestion->SetText(ui::EscapeRich(last ? last->message.Str() : ""));
            card->urlImageUser = doubt.studentinfo->imageurl.Str();
        }
        card->isHistoric = true;
        card->isHistoric_SeeAll = true;
        card->isLast = i + 1 == list_HistoricSeeAll.size();
        BindTap(*card);
        // Called with 0 to hide the badge, as history has nothing left to read.
        card->ShowUnread(0);
        card->filetype = last ? last->filetype.Str() : std::string();
        card->fileurl = last ? last->fileurl.Str() : std::string();
    }
    if (label_HistoricSeeAll_Loading) label_HistoricSeeAll_Loading->setVisible(false);
    if (list_HistoricSeeAll.empty()) MakePlaceholder(parent, kNoHistoric);
}
