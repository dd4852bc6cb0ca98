/*
 * Loads the open class's attendance, splits it into in-person rows and an online count, and posts
 * the marks back. The answer of the server fills userAttendanceLists, from which the toggle rows
 * and the present, not-present and online id lists are built; marks made by hand then move ids
 * between the first two. A save turns these two lists into a JSON body, writes it to the save file
 * and retries the post until it is accepted or refused. Since a load or a save can outlast the
 * class on screen, each answer is checked against the class open at that moment before it touches
 * the page.
 */
#include "liveclasses/GetStudents_Atendence.h"

// The roll call's presence list: the students answer, marking by hand and select-all, the save
// (kept in the save file until it is answered) and leaving the page.
#include <exception>

#include "liveclasses/ClassicSRIA_Attendence.h"
#include "liveclasses/Confirmation.h"
#include "liveclasses/RollCallWidgets.h"
#include "platform/runtime/Requests.h"
#include "platform/runtime/RetryPacer.h"
#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "platform/services/SaveFileRecords.h"
#include "shell/GoBack.h"
#include "shell/StoredLogin.h"
#include "ui/Toast.h"

using namespace rollcall;

namespace {

constexpr const char* kAnotherTeacherSave = "Esta aula não é sua.\nDeseja Realmente salvar a chamada?";
constexpr const char* kBackQuestion = "Você fez alterações na lista de chamada, gostaria de salvar antes de sair?";

// A zero count leaves the bare word: 0 gives "Presencial", 3 gives "Presencial (3)".
std::string Caption(const char* word, size_t count) {
    return count == 0 ? std::string(word) : std::string(word) + " (" + std::to_string(count) + ")";
}

}  // namespace

void GetStudents_Atendence::GetTeacherStudentsAtendence(std::string school, std::string level, std::string subject,
                                                        std::string day) {
    // No class opened yet: nothing to ask for.
    if (day.empty()) return;
    // A load still waiting or retrying is stopped first, so at most one list request runs and an
    // earlier one can't fill the page later.
    StopRoutine(studentsLoad_);
    studentsLoad_ = StartRoutine(Get_StudentsAtendence(std::move(school), std::move(level), std::move(subject), std::move(day)));
}

// The arguments are taken by value because the coroutine goes on after its caller has returned; it
// needs its own copies to compare with the open class once the answer is in.
Routine GetStudents_Atendence::Get_StudentsAtendence(std::string school, std::string level, std::string subject,
                                                     std::string day) {
    const std::string url =
        RestUrl(services(), "/prod/school/level/subject/class/attendance",
                {{"schoolid", school}, {"levelid", level}, {"subjectid", subject}, {"date", day}});
    Getdata_db::UserAttendanceList answer;
    co_await GetUntilRead(*services().http, url, "Roll call students", ReadsInto(answer));
    // Another class opened since: its lists are not this answer's.
    if (school != schoolID || level != levelID || subject != subjectID || day != date) {
        Log("Roll call students: answer for " + day + " dropped, another class is open");
        co_return;
    }
    // Stored only after the check above, so the lists of the open class are never replaced by
    // those of another.
    userAttendanceLists = std::move(answer);
    Populate_TogglesAttendence();
}

// Cuts the rows to a single placeholder while a load runs: 30 rows become one, and an empty list
// stays empty. The placeholder has an empty student id, which SetStudentPresent and
// Select_AllToggles_Students both skip, so it can't enter the presence lists.
void GetStudents_Atendence::Simulate_Loading_StudentsList() {
    auto* a = Lazy(classicSRIA_Attendence_ToggleStudents, true);
    if (!a) return;
    a->Data.resize(a->Data.empty() ? 0 : 1);
    if (!a->Data.empty()) {
        a->Data[0].studentUserID.clear();
        a->Data[0].studentfullname = "Carregando...";
        a->Data[0].ispresent = false;
        a->Data[0].isonlineattendence = false;
        a->Data[0].isLast = true;
    }
    a->ShowRows();
}

// Rebuilds the rows and the online list from the last stored answer. The online list is cleared
// first, while the present and not-present lists are only added to, which is what lets marks made
// by hand outlive a reload.
void GetStudents_Atendence::Populate_TogglesAttendence() {
    auto* a = Lazy(classicSRIA_Attendence_ToggleStudents, true);
    useridPresentOnlineList.Clear();
    try {
        if (a) a->Data.clear();
        const auto& entries = userAttendanceLists.userattendanceList;
        // Starts at a value no index reaches, so no row is flagged when nobody is in person. With
        // two in-person entries followed by an online one it ends at 1, and the second row gets
        // isLast although it isn't the last entry.
        size_t lastInPerson = entries.size();
        // The last row shown: an entry without its student gets none.
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i] && entries[i]->studentInfo && entries[i]->isonlineattendance != "true") lastInPerson = i;
        for (size_t i = 0; i < entries.size(); ++i) {
            const auto& e = entries[i];
            if (!e || !e->studentInfo) continue;
            const std::string& id = e->studentInfo->userid.Str();
            // The flags are text, so anything but "true", an empty value included, counts as in
            // person. An online student gets no toggle row and enters neither of the two lists
            // that are saved.
            if (e->isonlineattendance == "true") {
                useridPresentOnlineList.Add(id);
                continue;
            }
            const bool present = e->ispresent == "true";
            if (a) {
                AttendenceToggle::ExpandableAttendenceToggle m;
                m.studentUserID = id;
                m.studentfullname = e->studentInfo->fullname.Str();
                m.ispresent = present;
                m.isLast = i == lastInPerson;
                a->Data.push_back(std::move(m));
            }
            // A change made before a new answer of the same class stays.
            if (!useridPresentList.Contains(id) && !useridNotPresentList.Contains(id))
                (present ? useridPresentList : useridNotPresentList).Add(id);
        }
        if (a) a->ShowRows();
        const bool none = !a || a->Data.empty();
        ShowNotice(studentsPresents_SeeAll_WithoutContent, none, "Carregando...");
    } catch (const std::exception& ex) {
        Log(std::string("ALUNOS: ") + ex.what());
    }
    // Placed after the catch so that the counters match whatever the lists hold, even when filling
    // the rows broke off halfway.
    Show_PresenceCounter_UI();
    Delay_Populate_StudentsOnline_UI(0.25f);
}

void GetStudents_Atendence::Delay_Populate_StudentsOnline_UI(float time) {
    Invoke(&GetStudents_Atendence::Populate_StudentsOnline_UI, time);
}

// The online rows are made from the count alone; no ids are handed over. Besides the delayed call
// after a load, a pushed confirmation that adds a new id comes here too.
void GetStudents_Atendence::Populate_StudentsOnline_UI() {
    if (auto* a = Lazy(classicSRIA_Attendence_ToggleToken, true)) a->ChangeModelsAndReset(int(useridPresentOnlineList.size()));
    Show_PresenceCounter_UI();
}

void GetStudents_Atendence::Remove_ToggleOfList_ByWebSocket(std::string userid) {
    if (auto* a = Lazy(classicSRIA_Attendence_ToggleStudents, true)) a->RemoveStudent(userid);
}

void GetStudents_Atendence::Show_PresenceCounter_UI() {
    const std::string present = Caption("Presencial", useridPresentList.size());
    const std::string online = Caption("Online", useridPresentOnlineList.size());
    SetText(label_PresenceTab_1, present);
    SetText(label_PresenceTab_2, present);
    SetText(label_OnlineTab_1, online);
    SetText(label_OnlineTab_2, online);
}

// Keeps an id in just one of the two lists by adding it to one and removing it from the other. It
// doesn't set presenceChanged; Enable_BntSendLists does that.
void GetStudents_Atendence::SetStudentPresent(const std::string& userid, bool present) {
    if (userid.empty()) return;
    if (present) {
        useridPresentList.Add(userid);
        useridNotPresentList.Remove(userid);
    } else {
        useridNotPresentList.Add(userid);
        useridPresentList.Remove(userid);
    }
    Show_PresenceCounter_UI();
}

// The two buttons exclude each other: the real one shows while there is something to save, the
// fake one otherwise.
void GetStudents_Atendence::ShowSaveButtons(bool real) {
    Show(bntSendListPresenceAndNotPresence, real);
    Show(bnt_SendChamada_FakeButton, !real);
}

void GetStudents_Atendence::Enable_BntSendLists() {
    ShowSaveButtons(true);
    presenceChanged = true;
}

// Brings each in-person row to the state of the select-all toggle. With three rows, two of them
// present, switching it on moves one id; if all three were present already, nothing changes and
// the save button stays as it was.
void GetStudents_Atendence::Select_AllToggles_Students() {
    if (!toggle_SelectAll_Students) return;
    const bool on = toggle_SelectAll_Students->IsOn();
    auto* a = Lazy(classicSRIA_Attendence_ToggleStudents, true);
    if (!a) return;
    bool changed = false;
    for (auto& m : a->Data) {
        if (m.studentUserID.empty() || useridPresentOnlineList.Contains(m.studentUserID)) continue;
        // Skips a student already in the wanted state. With the toggle off, this also skips an id
        // found in neither list.
        if (useridPresentList.Contains(m.studentUserID) == on) continue;
        if (on) {
            useridPresentList.Add(m.studentUserID);
            useridNotPresentList.Remove(m.studentUserID);
        } else {
            useridNotPresentList.Add(m.studentUserID);
            useridPresentList.Remove(m.studentUserID);
        }
        changed = true;
    }
    if (!changed) return;
    Show_PresenceCounter_UI();
    Enable_BntSendLists();
    a->Refresh();
}

// Takes a snapshot of both lists and the open class. Marks made later don't reach a body already
// being sent, and online students aren't part of it.
std::string GetStudents_Atendence::PresenceBody() const {
    Getdata_db::POSTschoollevelsubjectclassattendanceuser post;
    post.levelid = levelID;
    post.subjectid = subjectID;
    post.schoolid = schoolID;
    post.roomid = roomID;
    post.teacherid = teacherid;
    post.date = date;
    post.useridPresentList = useridPresentList.View();
    post.useridNotPresentList = useridNotPresentList.View();
    return json::Write(post);
}

// A teacher's own class is saved at once. For another teacher's class this only opens the
// question, and no save starts here.
void GetStudents_Atendence::SendPresentList_Confirmation() {
    if (isMyAttendance) return SendListPresenceAndNotPresence();
    if (Confirmation* dialog = Lazy(confirmation, true)) dialog->AnotherTeacherAttendance_Save_Confirmation(kAnotherTeacherSave);
}

void GetStudents_Atendence::SendListPresenceAndNotPresence() {
    if (date.empty()) return;
    const std::string key = schoolid_levelid_subjectid_date;
    const std::string banner = "Chamada do " + levelID + " - " + roomID + " do dia " + formatedStartDate + " foi enviada";
    std::string body = PresenceBody();
    // Cleared before the post starts, not after: a mark made while it is under way, or a refusal,
    // sets it to true again, and clearing it later would wipe that out.
    presenceChanged = false;
    StartSave(key, std::move(body), banner);
    RefreshOverlay();
}

void GetStudents_Atendence::StartSave(const std::string& key, std::string body, std::string banner) {
    // A newer save of the same class supersedes one still being retried.
    if (auto it = saves_.find(key); it != saves_.end()) StopRoutine(it->second.routine);
    // The entry must exist before the routine starts, as the routine updates its overlay text and
    // erases it at the end.
    saves_[key].overlay = "Enviando chamada...";
    const RoutineId id = StartRoutine(Post_PresenceList(key, std::move(body), std::move(banner)));
    // Looked up again because the routine may already have ended and erased its entry. Writing
    // through saves_[key] would bring the entry back, and Saving would stay true with no post
    // running.
    if (auto it = saves_.find(key); it != saves_.end()) it->second.routine = id;
}

void GetStudents_Atendence::EndSave(const std::string& key) {
    saves_.erase(key);
    RefreshOverlay();
}

// True from StartSave until the post is accepted or refused for good, the pauses between retries
// included.
bool GetStudents_Atendence::Saving(const std::string& key) const { return saves_.contains(key); }
// Sends one save until it gets a final answer. The body goes into the save file before the first
// try, so if the app closes during the retries SendStoredPending can still send it.
Routine GetStudents_Atendence::Post_PresenceList(std::string key, std::string body, std::string banner) {
    StorePending(key, body);
    const HttpRequest request =
        DeadlinedJson("POST", RestUrl(services(), "/prod/school/level/subject/class/attendance/user"), body);
    HttpReply reply;
    for (RetryPacer pacer;; co_await pacer.Pause()) {
        if (Object* o = bntSendListPresenceAndNotPresence.get())
            if (auto* b = o->widgetAs<ui::Button>()) b->SetText("SALVANDO...");
        reply = co_await services().http->Send(request);
        if (reply.Ok()) break;
        Log("Post PresenceList: " + reply.error);
        // 408 (timed out) and 429 (too many requests) pass; any other 4xx refuses for good.
        const bool passing = reply.status == 408 || reply.status == 429;
        // A 403 ends the save here, while a 429, a 503 or a lost connection goes round the loop
        // again. The stored copy is dropped as well, or SendStoredPending would repeat a body the
        // server has already refused.
        if (reply.httpError && reply.status >= 400 && reply.status < 500 && !passing) {
            // Refused for good: the changes are still unsaved.
            DropPending(key);
            EndSave(key);
            if (Object* o = bntSendListPresenceAndNotPresence.get())
                if (auto* b = o->widgetAs<ui::Button>()) b->SetText("SALVAR CHAMADA");
            // Only the class that was sent gets its unsaved mark back; if another one is open by
            // now, its own state is left alone.
            if (key == schoolid_levelid_subjectid_date) {
                presenceChanged = true;
                ShowSaveButtons(true);
            }
            if (Toast* t = Notices()) t->ShowToast("Não foi possível salvar a chamada", ToastOptions().Upper(true).Tint(kRed));
            co_return;
        }
        if (auto it = saves_.find(key); it != saves_.end()) it->second.overlay = "Sem conexão. Tentando enviar a chamada novamente...";
        RefreshOverlay();
    }
    Log("Post PresenceList: " + reply.text);
    DropPending(key);
    EndSave(key);
    // The banner is empty for saves resent from the save file, so those succeed without a toast.
    if (!banner.empty())
        if (Toast* t = Notices()) t->ShowToast(banner, ToastOptions().Upper(true));
    // If a student was marked while the post was running, presenceChanged is true again and the
    // real button stays, since that mark wasn't in the body sent.
    if (key == schoolid_levelid_subjectid_date && !presenceChanged) ShowSaveButtons(false);
    if (Object* o = bntSendListPresenceAndNotPresence.get())
        if (auto* b = o->widgetAs<ui::Button>()) b->SetText("SALVAR CHAMADA");
    if (auto subject = SelectedSubjectKey()) GetTeacherSubjectsAttendence(*subject);
}

void GetStudents_Atendence::StorePending(const std::string& key, const std::string& body) {
    SaveFile* file = services().saveFile.get();
    if (!file) return;
    const std::string user = services().prefs->GetString("UserID");
    List<PendingAttendance> pending = List<PendingAttendance>::Empty();
    if (file->Exists(kPendingKey)) LoadList(*file, kPendingKey, pending);
    auto& items = pending.Items();
    // Keeps one entry per user and class: saving the same class twice leaves only the second body,
    // while entries of other classes or other users on the device remain. Null entries are cleared
    // out on the way.
    std::erase_if(items, [&](const Shared<PendingAttendance>& p) { return !p || (p->userid == user && p->key == key); });
    auto entry = std::make_shared<PendingAttendance>();
    entry->userid = user;
    entry->key = key;
    entry->body = body;
    items.push_back(entry);
    SaveList(*file, kPendingKey, pending);
}

void GetStudents_Atendence::DropPending(const std::string& key) {
    SaveFile* file = services().saveFile.get();
    if (!file || !file->Exists(kPendingKey)) return;
    const std::string user = services().prefs->GetString("UserID");
    List<PendingAttendance> pending = List<PendingAttendance>::Empty();
    // A list that can't be read is left untouched, as returning here avoids writing an empty one
    // over it.
    if (!LoadList(*file, kPendingKey, pending)) return;
    std::erase_if(pending.Items(), [&](const Shared<PendingAttendance>& p) { return !p || (p->userid == user && p->key == key); });
    SaveList(*file, kPendingKey, pending);
}

// Starts again the saves that the current user left unanswered. Entries of other users stay in the
// file until their owner is the one logged in.
void GetStudents_Atendence::SendStoredPending() {
    SaveFile* file = services().saveFile.get();
    if (!file || !file->Exists(kPendingKey)) return;
    const std::string user = services().prefs->GetString("UserID");
    if (user.empty()) return;
    List<PendingAttendance> pending = List<PendingAttendance>::Empty();
    if (!LoadList(*file, kPendingKey, pending)) {
        Log("Pending_Attendance: unreadable, left as it is");
        return;
    }
    // StartSave may rewrite the stored list through StorePending during this loop; the loop walks
    // its own loaded copy, so it isn't disturbed.
    for (const auto& p : pending)
        if (p && p->userid == user) {
            Log("Pending_Attendance: sending the save of " + p->key.Str() + " again");
            StartSave(p->key.Str(), p->body.Str(), "");
        }
}

// Leaves at once unless there are unsaved marks, in which case the dialog decides. A save still
// being sent doesn't hold the teacher back, because presenceChanged was cleared when it started.
void GetStudents_Atendence::Back_Button() {
    Log(std::string("presenceChanged : ") + (presenceChanged ? "True" : "False"));
    if (presenceChanged) {
        if (Confirmation* dialog = Lazy(confirmation, true)) dialog->Back_Confirmation(kBackQuestion);
        return;
    }
    if (GoBack* back = Lazy(goBack, true)) back->Back_ToScene();
}
