#pragma once
// Notes whose create or edit has not reached the back end yet. Each waits in the save file
// (document "Pending_Notes") until its post goes through, so a student's note is lost neither to
// a failed post, nor to a progress download that does not know it yet, nor to a restart.
#include <initializer_list>
#include <string>
#include <string_view>

#include "content/Get_Notes.h"
#include "platform/json/Json.h"
#include "records/Getdata_db.h"

class SaveFile;

struct PendingNote {
    Text userid;
    Text kind;   // pendingnotes::kClass or pendingnotes::kCourse
    Text key;    // the note's composite key
    Text body;   // the post's JSON body, as sent
    // The school whose progress document a class note belongs to. Entries kept before it was
    // stored lack it; their body names the school.
    Text schoolid;
};
JSON_RECORD(PendingNote, userid, kind, key, body, schoolid)

namespace pendingnotes {
inline constexpr const char* kDocument = "Pending_Notes";
inline constexpr const char* kClass = "class";
inline constexpr const char* kCourse = "course";

// A composite key: the parts joined by "_".
std::string Key(std::initializer_list<std::string_view> parts);
// The composite keys of the local copies.
std::string KeyOf(const PostNote_Subjects& body);
std::string KeyOf(const PostNote_Courses& body);
// The local copy a post stands for.
Getdata_db::Notes_Subjects NoteOf(const PostNote_Subjects& body);
Getdata_db::Notes_Courses NoteOf(const PostNote_Courses& body);

// Every waiting post; empty when there is none or the document cannot be read (logged).
List<PendingNote> Load(SaveFile& file);
// Keeps a post, in place of an earlier one of the same note.
void Keep(SaveFile& file, const PendingNote& note);
// Drops the note's post while it is still `body` (an edit kept meanwhile stays); an empty
// `body` drops it whatever it is.
void Drop(SaveFile& file, const std::string& userid, const std::string& key, const std::string& body = {});

// Puts the user's waiting notes into a progress document: a note with the same key takes the
// waiting text, a missing one is added. A school's document takes only that school's notes.
void MergeInto(Getdata_db::AllSchoolUser& progress, const List<PendingNote>& pending, const std::string& userid,
               const std::string& schoolid);
void MergeInto(Getdata_db::AllCourseslUser& progress, const List<PendingNote>& pending, const std::string& userid);
}  // namespace pendingnotes
