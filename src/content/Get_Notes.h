#pragma once
// The notes under the video of the video page: a note is a short text stamped with the video
// time at which it was taken. Get_Notes writes and posts new notes and applies edits and
// deletions to the local copies; Notes_Cards is one card of the list.
#include <QPointer>
#include <map>
#include <string>

#include "platform/json/Json.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"
#include "records/Getdata_db.h"

class AllCourses;
class GetSubjectUser;
class PlayerVideo;
class Toast;
struct PendingNote;

// Body of the posts on a recorded class's note.
struct PostNote_Subjects {
    Text classid = "", seasonid = "", levelid = "", subjectid = "", schoolid = "", message = "", noteid = "", userid = "";
};
JSON_RECORD(PostNote_Subjects, classid, seasonid, levelid, subjectid, schoolid, message, noteid, userid)

// Body of the posts on a course video's note.
struct PostNote_Courses {
    Text movieid = "", courseid = "", seasonid = "", userid = "", message = "", noteid = "";
};
JSON_RECORD(PostNote_Courses, movieid, courseid, seasonid, userid, message, noteid)

class Get_Notes final : public Component {
public:
    static constexpr const char* kClassNotePath = "/prod/school/level/subject/season/class/user/note";
    static constexpr const char* kClassNoteDeletePath = "/prod/school/level/subject/season/class/user/note/delete";
    static constexpr const char* kCourseNotePath = "/prod/course/season/movie/user/note";
    static constexpr const char* kCourseNoteDeletePath = "/prod/course/season/movie/user/note/delete";
    static constexpr const char* kEmptyNote = "Por favor preencha algum comentario para salvar!";
    // Told once, at the first failure of a note the student has just written or edited: the app
    // keeps sending it by itself, so typing it again would only make a second note.
    static constexpr const char* kSavedLater = "A anotação será salva quando a conexão voltar.";
    static constexpr const char* kRefused = "O servidor não aceitou a anotação. Ela fica marcada como não salva.";
    static constexpr const char* kNotSavedYet = "Não salva ainda";

    // The fields of the last create, edit or delete of each kind; every request sends its own copy.
    PostNote_Subjects postNote_Subjects;
    PostNote_Courses postNote_Courses;
    Ref<GetSubjectUser> getSubjectUser;
    Ref<AllCourses> allCourses;
    Ref<PlayerVideo> playerVideo;
    Ref<Toast> toast;
    bool isClasses = false;
    bool isCourses = false;

    QPointer<ui::Button> bnt_addNote;
    QPointer<ui::Button> bnt_saveNote;
    QPointer<ui::Label> txt_NoteID;
    QPointer<ui::TextInput> if_NoteMessage;
    Ref<Object> Notes_Card_Add;
    Template Counter_Notes;
    Ref<Object> Content_CounterNotes;

    void Start() override;

    void AddNote_GetDataPost();
    void PostNote_CLick();
    void Cancel_PanelNote();
    void EditNote_Subject_CLick(const std::string& classid, const std::string& seasonid, const std::string& levelid,
                                const std::string& subjectid, const std::string& schoolid, const std::string& noteid,
                                const std::string& userid, const std::string& message);
    void EditNote_Course_CLick(const std::string& courseid, const std::string& seasonid, const std::string& movieid,
                               const std::string& noteid, const std::string& message, const std::string& userid);
    void Delete_ClassNote_GetDataPost(const std::string& classid, const std::string& seasonid,
                                      const std::string& levelid, const std::string& subjectid,
                                      const std::string& schoolid, const std::string& noteid,
                                      const std::string& userid);
    void Delete_CourseNote_GetDataPost(const std::string& courseid, const std::string& seasonid,
                                       const std::string& movieid, const std::string& noteid,
                                       const std::string& userid);
    void Create_LocalNotes_Subjects();
    void Create_LocalNotes_Courses();

    // A create or an edit waits in the save file and is sent again, with pauses, until it goes
    // through; a later post of the same note takes its place. One the server refuses for good
    // (a 4xx other than 408 and 429) stays waiting, marked on its card, and is not sent again
    // before the app starts again.
    Routine Post_Notes_Subjects(PostNote_Subjects body);
    Routine Post_Notes_Courses(PostNote_Courses body);
    Routine Post_DELETE_Notes_Subjects(PostNote_Subjects body);
    Routine Post_DELETE_Notes_Courses(PostNote_Courses body);

    // A note card under Content_CounterNotes, as the pages and the save step make them.
    class Notes_Cards* MakeCard(const std::string& noteid, const std::string& message);
    void ResizeNotes();
    // Marks the cards on screen whose note has not reached the back end yet.
    void MarkPendingCards();
    // The text typed is no note: empty, one blank, or the refusal written into the field.
    static bool IsNoNote(const std::string& text);

private:
    // The ids of the note an edit or a deletion is about; the message is left as it stands.
    void FillClassNote(const std::string& classid, const std::string& seasonid, const std::string& levelid,
                       const std::string& subjectid, const std::string& schoolid, const std::string& noteid,
                       const std::string& userid);
    void FillCourseNote(const std::string& courseid, const std::string& seasonid, const std::string& movieid,
                        const std::string& noteid, const std::string& userid);
    // The time of a new note, made distinct from the video's other notes taken in the same second.
    std::string DistinctNoteId(const std::string& time) const;
    void SaveClassNotes();
    void SaveCourseNotes();
    // Shows the notice while the video page is on screen; elsewhere the card's mark tells it.
    void ToastOnVideoPage(const char* text);
    void ResumeVideo();
    // Keeps the post in the save file and sends it until it goes through.
    void SendClassNote(const PostNote_Subjects& body);
    void SendCourseNote(const PostNote_Courses& body);
    void Send(const PendingNote& note, Routine post);
    // The posts a restart found waiting, sent again.
    void SendStoredPending();
    // Forgets the note's waiting post and stops sending it: the note was deleted.
    void Forget(const std::string& key);
    // `tell`: the student just wrote or edited the note, so its first failure is told.
    Routine SendUntilSaved(std::string kind, std::string key, std::string body, bool tell);
    void OnSaved(const std::string& kind);

    std::map<std::string, RoutineId> sending_;   // the note's key -> the routine sending it
};

class Notes_Cards final : public Component {
public:
    QPointer<ui::Label> txt_TitleTime;
    QPointer<ui::Label> label_showMessage;
    QPointer<ui::TextInput> txt_Message;
    Ref<Object> Content_Notes;
    QPointer<ui::Button> bnt_CloseNote;
    QPointer<ui::Button> bnt_EditNote;
    QPointer<ui::Button> bnt_SaveNote;
    Ref<Object> NotSaved_Mark;   // shown while the note has not reached the back end
    Ref<Get_Notes> get_Notes;
    Ref<PlayerVideo> playerVideo;
    std::string schoolid, levelid, subjectid, classid, seasonid;
    std::string courseid, movieid;
    std::string userid, noteid;

    void Start() override;

    void PlayVideo();
    void PauseVideo();
    void CloseNote(Object* content);
    void EndEdit_Note();
    void EndEdit();
    void Save_NoteEdited();
    void Delete_Note_Post();
    // Shows the input field over the text, for editing.
    void BeginEdit();
    // The composite key of the card's note, as the save file's copies and waiting posts hold it.
    std::string NoteKey(bool classNote) const;
    void ShowNotSaved(bool shown);
    bool Editing() const { return editing_; }

private:
    bool editing_ = false;
};
