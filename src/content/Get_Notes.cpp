/*
 * Writes, edits and deletes the notes a user attaches to moments of a video, for school classes or
 * for courses; isClasses and isCourses pick the branch. The ids of the note in hand sit in
 * postNote_Subjects or postNote_Courses: AddNote_GetDataPost fills them, then PostNote_CLick adds
 * the text, makes the card, updates the local list and sends. Saves go through Send, which keeps
 * the note in the save file until the server accepts it, and SendStoredPending resumes what an
 * earlier run left. Notes_Cards holds the ids of one card and hands its edits and deletion back to
 * Get_Notes.
 */
#include "content/Get_Notes.h"

#include <QPalette>
#include <algorithm>
#include <set>

#include "content/AllCourses.h"
#include "content/GetSubjectUser.h"
#include "content/PageChoices.h"
#include "content/PendingNotes.h"
#include "content/PlayerVideo.h"
#include "content/VideoPosts.h"
#include "content/VideoTime.h"
#include "platform/runtime/RetryPacer.h"
#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "platform/services/SaveFileRecords.h"
#include "shell/Page.h"
#include "shell/StoredLogin.h"
#include "ui/ResizeContent.h"
#include "ui/Toast.h"

namespace {
const ui::Color32 kSelectionBlue{168, 206, 255, 192};
const ui::Color32 kSelectionRed{255, 0, 0, 192};

void SetSelectionColour(ui::TextInput* field, const ui::Color32& colour) {
    if (!field) return;
    // Qt hands out the palette as read-only, so a copy is changed and set back.
    QPalette p = field->palette();
    p.setColor(QPalette::Highlight, colour.ToQColor());
    field->setPalette(p);
}

// A noteid is a time in a video, so the same id can turn up in many classes and for many users.
// These six fields narrow it to one class and one user; callers compare the noteid themselves.
bool SameClassNote(const Getdata_db::Notes_Subjects& n, const std::string& classid, const std::string& seasonid,
                   const std::string& levelid, const std::string& subjectid, const std::string& schoolid,
                   const std::string& userid) {
    return n.classid == classid && n.seasonid == seasonid && n.levelid == levelid && n.subjectid == subjectid &&
           n.schoolid == schoolid && n.userid == userid;
}

// Course notes have no school, level or subject; the movieid names the video instead. The noteid
// is again left to the caller.
bool SameCourseNote(const Getdata_db::Notes_Courses& n, const std::string& courseid, const std::string& seasonid,
                    const std::string& movieid, const std::string& userid) {
    return n.courseid == courseid && n.seasonid == seasonid && n.movieid == movieid && n.userid == userid;
}

// Removes the matching notes and also null entries, so pred can rely on getting a real note. The
// order of the remaining notes is kept.
template <class T, class Pred>
void RemoveWhere(List<T>& list, Pred pred) {
    auto& items = list.Items();
    items.erase(std::remove_if(items.begin(), items.end(), [&](const Shared<T>& n) { return !n || pred(*n); }),
                items.end());
}
}  // namespace

void Get_Notes::Start() {
    Ref<Get_Notes> self(this);
    if (bnt_saveNote)
        bnt_saveNote->AddListener([self] {
            if (self) self->PostNote_CLick();
        });
    if (bnt_addNote)
        bnt_addNote->AddListener([self] {
            if (self) self->AddNote_GetDataPost();
        });
    Lazy(playerVideo, true);
    Lazy(getSubjectUser, true);
    Lazy(allCourses, true);
    SendStoredPending();
}

// These are exact matches: a single space counts as no note, while two spaces count as text.
// kEmptyNote is on the list because PostNote_CLick writes it into the field.
bool Get_Notes::IsNoNote(const std::string& text) { return text.empty() || text == " " || text == kEmptyNote; }

// Compares against the ids already in the post body, so the caller must fill all of them except
// noteid first. If the page or catalogue has not been found, nothing counts as taken and the time
// comes back unchanged.
std::string Get_Notes::DistinctNoteId(const std::string& time) const {
    const auto taken = [&](const std::string& id) {
        if (isClasses) {
            const GetSubjectUser* page = getSubjectUser.get();
            if (!page) return false;
            const PostNote_Subjects& b = postNote_Subjects;
            for (const auto& n : page->allSchoolUser.schoollevelsubjectseasonclassusernoteList)
                if (n && n->noteid == id &&
                    SameClassNote(*n, b.classid.Str(), b.seasonid.Str(), b.levelid.Str(), b.subjectid.Str(),
                                  b.schoolid.Str(), b.userid.Str()))
                    return true;
        } else if (isCourses) {
            const AllCourses* catalogue = allCourses.get();
            if (!catalogue) return false;
            const PostNote_Courses& b = postNote_Courses;
            for (const auto& n : catalogue->allcourseUser.movieseasonclassusernoteList)
                if (n && n->noteid == id &&
                    SameCourseNote(*n, b.courseid.Str(), b.seasonid.Str(), b.movieid.Str(), b.userid.Str()))
                    return true;
        }
        return false;
    };
    // Other clients read the id as the video's time text, so a time already taken moves on to
    // the next free second instead of growing a suffix.
    std::string id = time;
    // With notes at 65 and 66 seconds, a new one at 65 s tries 66000 ms, then 67000 ms, and gets
    // the text for 67 s. A free time is returned exactly as it came in, without being formatted
    // again.
    for (double ms = SplitVideoTime(time).Total(); taken(id);) {
        ms += 1000;
        id = VideoTimeText(ms);
    }
    return id;
}

void Get_Notes::AddNote_GetDataPost() {
    PlayerVideo* video = Lazy(playerVideo, true);
    if (!video) return;
    // The call is a toggle, so Playing is tested first; a paused video would start otherwise.
    // PostNote_CLick starts it again once the note is stored.
    if (video->Playing) video->TogglePlayPauseVideo(0);
    // A closed opening (a video that failed to play) has no video for the note to belong to.
    if ((isClasses && video->ClassID.empty()) || (isCourses && video->MovieID.empty())) {
        Log("Note not started: no video is open");
        return;
    }
    Prefs& prefs = *services().prefs;
    std::string noteid;
    if (isClasses) {
        // Looked up here because DistinctNoteId is const and reads getSubjectUser as it stands,
        // without searching for it.
        Lazy(getSubjectUser, true);
        postNote_Subjects.classid = video->ClassID;
        postNote_Subjects.seasonid = video->SeasonID;
        postNote_Subjects.levelid = video->LevelID;
        postNote_Subjects.subjectid = video->SubjectID;
        postNote_Subjects.schoolid = prefs.GetString("SchoolID_User");
        postNote_Subjects.userid = prefs.GetString("UserID");
        noteid = DistinctNoteId(video->timeWatchedVideo);
        postNote_Subjects.noteid = noteid;
    } else if (isCourses) {
        // Needed before DistinctNoteId for the same reason as the page in the class branch.
        Lazy(allCourses, true);
        postNote_Courses.courseid = video->CourseID;
        postNote_Courses.seasonid = video->SeasonID;
        postNote_Courses.movieid = video->MovieID;
        postNote_Courses.userid = prefs.GetString("UserID");
        noteid = DistinctNoteId(video->timeWatchedVideo);
        postNote_Courses.noteid = noteid;
    } else {
        return;
    }
    if (Notes_Card_Add) Notes_Card_Add->SetActive(true);
    // The id doubles as the visible title, since it is the time in the video.
    if (txt_NoteID) txt_NoteID->SetText(noteid);
    if (if_NoteMessage) if_NoteMessage->SetTextWithoutNotify("");
}

// Shows and stores the note before the request is answered, so it appears at once even without a
// connection. The text must be in the post body first, because the local note and the request are
// both built from that body.
void Get_Notes::PostNote_CLick() {
    // Clears the red left by an earlier refusal.
    SetSelectionColour(if_NoteMessage, kSelectionBlue);
    const std::string text = if_NoteMessage ? if_NoteMessage->Text() : std::string();
    if (isClasses || isCourses) {
        // The refusal is written into the field itself; saving it again is refused too.
        if (IsNoNote(text)) {
            if (if_NoteMessage) if_NoteMessage->SetTextWithoutNotify(kEmptyNote);
            SetSelectionColour(if_NoteMessage, kSelectionRed);
            ResizeNotes();
            return;
        }
    }
    if (isClasses) {
        postNote_Subjects.message = text;
        const PostNote_Subjects& b = postNote_Subjects;
        // Without a card the note is still stored and sent; just its display is missing.
        if (Notes_Cards* card = MakeCard(b.noteid.Str(), text)) {
            card->schoolid = b.schoolid.Str();
            card->levelid = b.levelid.Str();
            card->subjectid = b.subjectid.Str();
            card->classid = b.classid.Str();
            card->seasonid = b.seasonid.Str();
            card->noteid = b.noteid.Str();
            card->userid = b.userid.Str();
        }
        Create_LocalNotes_Subjects();
        SendClassNote(postNote_Subjects);
        ResumeVideo();
    } else if (isCourses) {
        postNote_Courses.message = text;
        const PostNote_Courses& b = postNote_Courses;
        if (Notes_Cards* card = MakeCard(b.noteid.Str(), text)) {
            card->courseid = b.courseid.Str();
            card->seasonid = b.seasonid.Str();
            card->movieid = b.movieid.Str();
            card->noteid = b.noteid.Str();
            card->userid = b.userid.Str();
        }
        Create_LocalNotes_Courses();
        SendCourseNote(postNote_Courses);
        ResumeVideo();
    }
    if ((isClasses || isCourses) && Notes_Card_Add) Notes_Card_Add->SetActive(false);
    // Has to follow the send, which puts the note among the pending ones: the new card then
    // carries the not-saved mark until the server accepts it.
    MarkPendingCards();
    ResizeNotes();
}

void Get_Notes::ResumeVideo() {
    if (PlayerVideo* video = Lazy(playerVideo, true); video && !video->Playing) video->TogglePlayPauseVideo(0);
}

// The ids in the post body stay as they are; the next AddNote_GetDataPost writes over them.
void Get_Notes::Cancel_PanelNote() {
    if (Notes_Card_Add) Notes_Card_Add->SetActive(false);
    if (txt_NoteID) txt_NoteID->SetText("");
    if (if_NoteMessage) if_NoteMessage->SetTextWithoutNotify("");
}

void Get_Notes::Create_LocalNotes_Subjects() {
    Log("Tentando Criar Notes no Subjects");
    GetSubjectUser* page = Lazy(getSubjectUser, true);
    if (!page) return;
    // A separate record is built, so reusing postNote_Subjects for the next note leaves this one
    // alone.
    auto note = std::make_shared<Getdata_db::Notes_Subjects>(pendingnotes::NoteOf(postNote_Subjects));
    page->allSchoolUser.schoollevelsubjectseasonclassusernoteList.push_back(note);
    SaveClassNotes();
}

void Get_Notes::Create_LocalNotes_Courses() {
    AllCourses* catalogue = Lazy(allCourses, true);
    if (!catalogue) return;
    auto note = std::make_shared<Getdata_db::Notes_Courses>(pendingnotes::NoteOf(postNote_Courses));
    catalogue->allcourseUser.movieseasonclassusernoteList.push_back(note);
    SaveCourseNotes();
}

// Writes the user's whole progress record, not just the notes. The document is named after the
// stored school: for school id 12 it is "AllSchoolUsrNtV_12".
void Get_Notes::SaveClassNotes() {
    if (GetSubjectUser* page = Lazy(getSubjectUser, true))
        SaveRecord(*services().saveFile,
                   GetSubjectUser::ProgressDocument(services().prefs->GetString("SchoolID_User")), page->allSchoolUser);
}

// Courses belong to no school, so a single document holds the progress and notes of them all.
void Get_Notes::SaveCourseNotes() {
    if (AllCourses* catalogue = Lazy(allCourses, true))
        SaveRecord(*services().saveFile, "AllCourseUsrNtV", catalogue->allcourseUser);
}

// ---- Edits and deletions -------------------------------------------------------------------

void Get_Notes::FillClassNote(const std::string& classid, const std::string& seasonid, const std::string& levelid,
                              const std::string& subjectid, const std::string& schoolid, const std::string& noteid,
                              const std::string& userid) {
    // Sets the ids but leaves the message alone; an edit sets it separately.
    postNote_Subjects.classid = classid;
    postNote_Subjects.seasonid = seasonid;
    postNote_Subjects.levelid = levelid;
    postNote_Subjects.subjectid = subjectid;
    postNote_Subjects.schoolid = schoolid;
    postNote_Subjects.noteid = noteid;
    postNote_Subjects.userid = userid;
}

void Get_Notes::FillCourseNote(const std::string& courseid, const std::string& seasonid, const std::string& movieid,
                               const std::string& noteid, const std::string& userid) {
    postNote_Courses.courseid = courseid;
    postNote_Courses.seasonid = seasonid;
    postNote_Courses.movieid = movieid;
    postNote_Courses.noteid = noteid;
    postNote_Courses.userid = userid;
}

// The text lives in two places, under the classes of levelsClasses and in the flat list of
// allSchoolUser, and both are changed. The save file is written from the flat list, so that change
// has to come before SaveClassNotes.
void Get_Notes::EditNote_Subject_CLick(const std::string& classid, const std::string& seasonid,
                                       const std::string& levelid, const std::string& subjectid,
                                       const std::string& schoolid, const std::string& noteid,
                                       const std::string& userid, const std::string& message) {
    FillClassNote(classid, seasonid, levelid, subjectid, schoolid, noteid, userid);
    postNote_Subjects.message = message;
    if (txt_NoteID) txt_NoteID->SetText(noteid);
    if (if_NoteMessage) if_NoteMessage->SetTextWithoutNotify(message);
    // Sent before the page is looked up, so the edit goes out even when there is no page to
    // update. An edit keeps its noteid and therefore its key, so Send replaces a post of the older
    // text that is still running.
    SendClassNote(postNote_Subjects);
    GetSubjectUser* page = Lazy(getSubjectUser, true);
    if (!page) return;
    pagechoices::ForEachClass(page->levelsClasses, [&](const auto&, const auto& c) {
        for (const auto& n : c->notes)
            if (n && n->noteid == noteid && SameClassNote(*n, classid, seasonid, levelid, subjectid, schoolid, userid))
                n->message = message;
    });
    for (const auto& n : page->allSchoolUser.schoollevelsubjectseasonclassusernoteList)
        if (n && n->noteid == noteid && SameClassNote(*n, classid, seasonid, levelid, subjectid, schoolid, userid))
            n->message = message;
    // The save file follows at once, so the edit survives a restart.
    SaveClassNotes();
    page->Populate_Classes();
}

// Takes message before userid, while EditNote_Subject_CLick takes userid before message. All
// arguments are strings, so the compiler does not notice if the two are swapped.
void Get_Notes::EditNote_Course_CLick(const std::string& courseid, const std::string& seasonid,
                                      const std::string& movieid, const std::string& noteid,
                                      const std::string& message, const std::string& userid) {
    FillCourseNote(courseid, seasonid, movieid, noteid, userid);
    postNote_Courses.message = message;
    if (txt_NoteID) txt_NoteID->SetText(noteid);
    if (if_NoteMessage) if_NoteMessage->SetTextWithoutNotify(message);
    SendCourseNote(postNote_Courses);
    AllCourses* catalogue = Lazy(allCourses, true);
    if (!catalogue) return;
    // As with classes, the note is changed both under its video and in the flat list that is
    // saved.
    pagechoices::ForEachVideo(catalogue->coursesSeasons, [&](const auto& v) {
        for (const auto& n : v->notes)
            if (n && n->noteid == noteid && SameCourseNote(*n, courseid, seasonid, movieid, userid)) n->message = message;
    });
    for (const auto& n : catalogue->allcourseUser.movieseasonclassusernoteList)
        if (n && n->noteid == noteid && SameCourseNote(*n, courseid, seasonid, movieid, userid)) n->message = message;
    SaveCourseNotes();
    catalogue->Populate_CoursesMovies();
}

void Get_Notes::Delete_ClassNote_GetDataPost(const std::string& classid, const std::string& seasonid,
                                             const std::string& levelid, const std::string& subjectid,
                                             const std::string& schoolid, const std::string& noteid,
                                             const std::string& userid) {
    FillClassNote(classid, seasonid, levelid, subjectid, schoolid, noteid, userid);
    // Comes before the delete request: a post of this note that is still retrying could otherwise
    // reach the server afterwards and save it again.
    Forget(pendingnotes::KeyOf(postNote_Subjects));
    StartRoutine(Post_DELETE_Notes_Subjects(postNote_Subjects));
    GetSubjectUser* page = Lazy(getSubjectUser, true);
    if (page) {
        RemoveWhere(page->allSchoolUser.schoollevelsubjectseasonclassusernoteList, [&](const Getdata_db::Notes_Subjects& n) {
            return n.noteid == noteid && SameClassNote(n, classid, seasonid, levelid, subjectid, schoolid, userid);
        });
        // Saved at once: a deleted note never comes back from the save file.
        SaveClassNotes();
    }
    ResizeNotes();
    if (page) page->Populate_Classes();
}

void Get_Notes::Delete_CourseNote_GetDataPost(const std::string& courseid, const std::string& seasonid,
                                              const std::string& movieid, const std::string& noteid,
                                              const std::string& userid) {
    FillCourseNote(courseid, seasonid, movieid, noteid, userid);
    // Stops a waiting post before anything else, as for a class note.
    Forget(pendingnotes::KeyOf(postNote_Courses));
    const auto matches = [&](const Getdata_db::Notes_Courses& n) {
        return n.noteid == noteid && SameCourseNote(n, courseid, seasonid, movieid, userid);
    };
    AllCourses* catalogue = Lazy(allCourses, true);
    if (catalogue) {
        // The note leaves both the videos and the flat list, so neither copy still holds it when
        // Populate_CoursesMovies runs.
        pagechoices::ForEachVideo(catalogue->coursesSeasons, [&](const auto& v) { RemoveWhere(v->notes, matches); });
        RemoveWhere(catalogue->allcourseUser.movieseasonclassusernoteList, matches);
        SaveCourseNotes();
    }
    ResizeNotes();
    if (catalogue) catalogue->Populate_CoursesMovies();
    StartRoutine(Post_DELETE_Notes_Courses(postNote_Courses));
}

// ---- Requests ------------------------------------------------------------------------------

void Get_Notes::ToastOnVideoPage(const char* text) {
    // Stays silent unless the video page is on show: retries go on in the background, and the user
    // may have moved to another page by then.
    const PlayerVideo* video = Lazy(playerVideo, true);
    const Page* page = video ? video->ScreenMovie.get() : nullptr;
    if (!page || !page->Shown()) return;
    if (Toast* t = Lazy(toast, true)) t->ShowToast(text);
}

Routine Get_Notes::Post_Notes_Subjects(PostNote_Subjects body) {
    // This is a plain function that returns a routine, so the body becomes text during the call.
    // Later changes to postNote_Subjects do not reach a request under way.
    return SendUntilSaved(pendingnotes::kClass, pendingnotes::KeyOf(body), json::Write(body), true);
}

Routine Get_Notes::Post_Notes_Courses(PostNote_Courses body) {
    return SendUntilSaved(pendingnotes::kCourse, pendingnotes::KeyOf(body), json::Write(body), true);
}

void Get_Notes::SendClassNote(const PostNote_Subjects& body) {
    // The stored record and the request carry the same key and the same text, so SendStoredPending
    // can repeat the post from the record alone.
    Send({services().prefs->GetString("UserID"), pendingnotes::kClass, pendingnotes::KeyOf(body), json::Write(body),
          body.schoolid},
         Post_Notes_Subjects(body));
}

void Get_Notes::SendCourseNote(const PostNote_Courses& body) {
    // The last field is the school id, which a course note does not have.
    Send({services().prefs->GetString("UserID"), pendingnotes::kCourse, pendingnotes::KeyOf(body), json::Write(body), {}},
         Post_Notes_Courses(body));
}

void Get_Notes::Send(const PendingNote& note, Routine post) {
    // Kept before the first attempt (a routine runs only once started): the app may be killed
    // while it is on its way.
    pendingnotes::Keep(*services().saveFile, note);
    const std::string& key = note.key.Str();
    // Covers an edit made while the first post is still retrying: without the stop, two texts of
    // one note could reach the server in either order.
    if (auto it = sending_.find(key); it != sending_.end()) StopRoutine(it->second);
    sending_[key] = StartRoutine(std::move(post));
}

// Picks up notes whose posts had not succeeded when the app last closed. With no user stored there
// is nobody to send for, so the records stay where they are.
void Get_Notes::SendStoredPending() {
    const std::string user = services().prefs->GetString("UserID");
    if (user.empty()) return;
    for (const auto& p : pendingnotes::Load(*services().saveFile)) {
        // Notes of another user on the same device wait for that user. A key already in sending_
        // has a running post and must not get a second.
        if (!p || p->userid != user || sending_.count(p->key.Str())) continue;
        Log("Pending_Notes: sending a note saved before again");
        // The last argument keeps these posts quiet, since the user did not just press save.
        sending_[p->key.Str()] = StartRoutine(SendUntilSaved(p->kind.Str(), p->key.Str(), p->body.Str(), false));
    }
}

// Clears both traces of a note waiting to be sent: the running routine, if there is one, and the
// stored record, which SendStoredPending would otherwise send at the next start.
void Get_Notes::Forget(const std::string& key) {
    if (auto it = sending_.find(key); it != sending_.end()) {
        StopRoutine(it->second);
        sending_.erase(it);
    }
    pendingnotes::Drop(*services().saveFile, services().prefs->GetString("UserID"), key);
}

// The strings are taken by value because the routine outlives the call that made it; references
// would dangle after the first wait.
Routine Get_Notes::SendUntilSaved(std::string kind, std::string key, std::string body, bool tell) {
    const std::string path = kind == pendingnotes::kClass ? kClassNotePath : kCourseNotePath;
    // Read once, so the stored record is dropped for the user who started the post, even if
    // another logs in while it retries.
    const std::string user = services().prefs->GetString("UserID");
    // The pause sits in the loop's step, so the first attempt goes out at once and a wait comes
    // just between attempts.
    for (RetryPacer pacer;; co_await pacer.Pause()) {
        const HttpReply reply = co_await videoposts::Post(*this, path, body);
        if (reply.Ok()) {
            Log("Post_Note: " + LogExcerpt(reply.text));
            pendingnotes::Drop(*services().saveFile, user, key, body);
            // Only the latest post of a note runs: a new one stops the older.
            sending_.erase(key);
            // Runs after Drop, so the card of this note loses its mark. OnSaved refreshes the page
            // afterwards.
            MarkPendingCards();
            OnSaved(kind);
            co_return;
        }
        Log(reply.error);
        MarkPendingCards();
        if (videoposts::RefusedForGood(reply)) {
            // It stays in the save file, so its card keeps the mark and the next start tries it.
            Log("Post_Note: refused by the server (" + std::to_string(reply.status) + "); not sent again");
            sending_.erase(key);
            if (tell) ToastOnVideoPage(kRefused);
            co_return;
        }
        // Shown at the first failed attempt; further retries, and a refusal after them, are silent
        // because tell is then off.
        if (tell) ToastOnVideoPage(kSavedLater);
        tell = false;
    }
}

// A saved class note makes the page download the progress again, while a saved course note just
// redraws the catalogue from what is in memory.
void Get_Notes::OnSaved(const std::string& kind) {
    if (kind == pendingnotes::kClass) {
        if (GetSubjectUser* page = Lazy(getSubjectUser, true)) page->Load_Start();
    } else if (AllCourses* catalogue = Lazy(allCourses, true)) {
        catalogue->Populate_CoursesMovies();
    }
}

Routine Get_Notes::Post_DELETE_Notes_Subjects(PostNote_Subjects body) {
    // The reply can arrive after this component is gone, so the callback holds a Ref and tests it
    // before redrawing the page.
    Ref<Get_Notes> self(this);
    return videoposts::PostUntilAccepted(*this, kClassNoteDeletePath, json::Write(body), "Delete_Note: ", [self] {
        if (self)
            if (GetSubjectUser* page = self->Lazy(self->getSubjectUser, true)) page->Populate_Classes();
    });
}

Routine Get_Notes::Post_DELETE_Notes_Courses(PostNote_Courses body) {
    Ref<Get_Notes> self(this);
    return videoposts::PostUntilAccepted(*this, kCourseNoteDeletePath, json::Write(body), "Delete_Note: ", [self] {
        if (self)
            if (AllCourses* catalogue = self->Lazy(self->allCourses, true)) catalogue->Populate_CoursesMovies();
    });
}

// ---- Cards ---------------------------------------------------------------------------------

Notes_Cards* Get_Notes::MakeCard(const std::string& noteid, const std::string& message) {
    // Fills what both kinds of note share. The caller adds the ids of the class or course, which
    // NoteKey needs for the not-saved mark. Returns null when the parent, the prefab or its
    // Notes_Cards is missing.
    Object* content = Content_CounterNotes.get();
    if (!content || !Counter_Notes) return nullptr;
    Object* o = engine().Instantiate(Counter_Notes, *content);
    Notes_Cards* card = o ? o->GetComponent<Notes_Cards>() : nullptr;
    if (!card) return nullptr;
    if (card->txt_TitleTime) card->txt_TitleTime->SetText(noteid);
    if (card->label_showMessage) card->label_showMessage->SetText(message);
    if (card->txt_Message) card->txt_Message->SetTextWithoutNotify(message);
    card->Content_Notes = content;
    card->get_Notes = this;
    card->noteid = noteid;
    return card;
}

// Reads the stored notes once into a set of keys and compares the cards with it. Marks are taken
// off as well as put on, so this can run after a success, a failure or a new card.
void Get_Notes::MarkPendingCards() {
    Object* content = Content_CounterNotes.get();
    if (!content || !(isClasses || isCourses)) return;
    const std::string user = services().prefs->GetString("UserID");
    std::set<std::string> waiting;
    for (const auto& p : pendingnotes::Load(*services().saveFile))
        if (p && p->userid == user && p->kind == (isClasses ? pendingnotes::kClass : pendingnotes::kCourse))
            waiting.insert(p->key.Str());
    for (Object* child : content->children())
        if (auto* card = child->GetComponent<Notes_Cards>()) card->ShowNotSaved(waiting.count(card->NoteKey(isClasses)) > 0);
}

void Get_Notes::ResizeNotes() {
    if (Object* content = Content_CounterNotes.get())
        if (auto* resize = content->GetComponent<ResizeContent>()) resize->InvokeResize();
}

// ---- One note card -------------------------------------------------------------------------

void Notes_Cards::Start() {
    Lazy(get_Notes, true);
    Lazy(playerVideo, true);
    // A card starts in reading mode: the label is visible and the input field hidden. BeginEdit
    // and EndEdit swap the two.
    if (label_showMessage) label_showMessage->setVisible(true);
    if (txt_Message) txt_Message->setVisible(false);
    Ref<Notes_Cards> self(this);
    if (bnt_CloseNote)
        bnt_CloseNote->AddListener([self] {
            if (!self) return;
            // Taken before CloseNote, which destroys the card this field belongs to.
            Ref<PlayerVideo> video = self->playerVideo;
            self->CloseNote(self->Content_Notes.get());
            // The card is gone now; the video it paused plays again.
            if (PlayerVideo* v = video.get(); v && !v->Playing) v->TogglePlayPauseVideo(0);
        });
    if (bnt_EditNote)
        bnt_EditNote->AddListener([self] {
            if (!self) return;
            self->PauseVideo();
            self->BeginEdit();
        });
    if (bnt_SaveNote)
        bnt_SaveNote->AddListener([self] {
            if (!self) return;
            if (self->Editing()) self->EndEdit_Note();
            self->PlayVideo();
        });
    if (txt_Message)
        txt_Message->onEndEdit.AddListener([self](const std::string&) {
            if (self) self->EndEdit_Note();
        });
}

// Has to give the same text as pendingnotes::KeyOf for the same note, field order included;
// MarkPendingCards compares the two, and a difference would leave a waiting note unmarked.
std::string Notes_Cards::NoteKey(bool classNote) const {
    if (classNote) return pendingnotes::Key({schoolid, levelid, subjectid, seasonid, classid, userid, noteid});
    return pendingnotes::Key({courseid, seasonid, movieid, userid, noteid});
}

void Notes_Cards::ShowNotSaved(bool shown) {
    if (Object* mark = NotSaved_Mark.get(); mark && mark->activeSelf() != shown) mark->SetActive(shown);
}

void Notes_Cards::PlayVideo() {
    if (PlayerVideo* v = Lazy(playerVideo, true); v && !v->Playing) v->TogglePlayPauseVideo(0);
}

void Notes_Cards::PauseVideo() {
    if (PlayerVideo* v = Lazy(playerVideo, true); v && v->Playing) v->TogglePlayPauseVideo(0);
}

// The flag is what lets EndEdit save. The field is made visible before it is activated, as a
// hidden one cannot take typing.
void Notes_Cards::BeginEdit() {
    editing_ = true;
    if (label_showMessage) label_showMessage->setVisible(false);
    if (txt_Message) {
        txt_Message->setVisible(true);
        txt_Message->ActivateInputField();
    }
}

void Notes_Cards::CloseNote(Object* content) {
    // Runs first because it reads the card's ids; the card itself is destroyed last.
    Delete_Note_Post();
    if (content)
        if (auto* resize = content->GetComponent<ResizeContent>()) resize->InvokeResize();
    engine().Destroy(gameObject());
}

// Several ends of one edit (Enter, then the lost focus) make one save.
void Notes_Cards::EndEdit_Note() { InvokeReplacing(&Notes_Cards::EndEdit, 0.2); }

// One edit saves once, however many ways it ended (the button, Enter, the lost focus).
void Notes_Cards::EndEdit() {
    if (!editing_) return;
    // Cleared before the field is hidden: hiding takes the focus away, which can end the edit
    // again, and that later call then stops at the test above.
    editing_ = false;
    if (label_showMessage) label_showMessage->setVisible(true);
    if (txt_Message) txt_Message->setVisible(false);
    if (label_showMessage && txt_Message) label_showMessage->SetText(txt_Message->Text());
    Save_NoteEdited();
}

void Notes_Cards::Save_NoteEdited() {
    Get_Notes* notes = Lazy(get_Notes, true);
    if (!notes) return;
    const std::string message = txt_Message ? txt_Message->Text() : std::string();
    // The kind comes from Get_Notes, not from the card, which has fields for both kinds but just
    // one set filled. With neither flag set, nothing is saved.
    if (notes->isClasses)
        notes->EditNote_Subject_CLick(classid, seasonid, levelid, subjectid, schoolid, noteid, userid, message);
    else if (notes->isCourses)
        notes->EditNote_Course_CLick(courseid, seasonid, movieid, noteid, message, userid);
}

void Notes_Cards::Delete_Note_Post() {
    Get_Notes* notes = Lazy(get_Notes, true);
    if (!notes) return;
    // Chooses the branch as Save_NoteEdited does, so the ids passed on are those that were filled
    // when the card was made.
    if (notes->isClasses)
        notes->Delete_ClassNote_GetDataPost(classid, seasonid, levelid, subjectid, schoolid, noteid, userid);
    else if (notes->isCourses)
        notes->Delete_CourseNote_GetDataPost(courseid, seasonid, movieid, noteid, userid);
}
