/*
 * Keeps unsent note posts as a list in one save-file document and lays them over downloaded
 * progress. Keep and Drop each read the whole list, change it and write it back, while Load hands
 * the list to callers, who pass it to MergeInto. Merging parses the JSON body of each entry of the
 * right kind and user, looks for a note with the same composite key, and then replaces its text or
 * appends a note built by NoteOf. Keys are compared as text, so KeyOf and the key lambdas in
 * MergeInto must join the same fields in the same order.
 */
#include "content/PendingNotes.h"

#include <initializer_list>

#include "platform/services/Log.h"
#include "platform/services/SaveFile.h"
#include "platform/services/SaveFileRecords.h"

namespace pendingnotes {
namespace {

// The waiting notes of one kind and user, read back as their bodies.
template <class Body, class Each>
void ForEachPending(const List<PendingNote>& pending, const char* kind, const std::string& userid, Each each) {
    for (const auto& p : pending) {
        if (!p || p->kind != kind || p->userid != userid) continue;
        Body body;
        std::string error;
        // A body that does not parse costs only its own entry: it is logged and skipped, stays in
        // the list, and the entries after it are still merged.
        if (!json::Read(p->body.Str(), body, &error)) {
            Log("Pending_Notes: a waiting note is unreadable: " + error);
            continue;
        }
        each(*p, body);
    }
}

// Notes are matched on their fields, not on the composite key a document may spell otherwise.
template <class Note, class Body, class KeyOfNote, class Belongs>
void MergeNotes(List<Note>& notes, const List<PendingNote>& pending, const char* kind, const std::string& userid,
                KeyOfNote keyOf, Belongs belongs) {
    ForEachPending<Body>(pending, kind, userid, [&](const PendingNote& p, const Body& body) {
        if (!belongs(p, body)) return;
        const std::string& key = p.key.Str();
        bool found = false;
        // The loop does not stop at the first match, so if a document holds the same note twice,
        // both copies get the waiting text.
        for (const auto& n : notes)
            if (n && keyOf(*n) == key) {
                n->message = body.message;
                found = true;
            }
        if (!found) notes.push_back(std::make_shared<Note>(NoteOf(body)));
    });
}

}  // namespace

std::string Key(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view part : parts) {
        // The separator depends on what has been written so far, not on the part's position. {"a",
        // "", "b"} gives "a__b", but {"", "a"} gives "a", because a leading empty part leaves
        // nothing to separate.
        if (!out.empty()) out += "_";
        out += part;
    }
    return out;
}

std::string KeyOf(const PostNote_Subjects& b) {
    return Key({b.schoolid.Str(), b.levelid.Str(), b.subjectid.Str(), b.seasonid.Str(), b.classid.Str(), b.userid.Str(),
                b.noteid.Str()});
}

std::string KeyOf(const PostNote_Courses& b) {
    // Season comes before movie here; the course lambda in MergeInto repeats this order.
    return Key({b.courseid.Str(), b.seasonid.Str(), b.movieid.Str(), b.userid.Str(), b.noteid.Str()});
}

Getdata_db::Notes_Subjects NoteOf(const PostNote_Subjects& b) {
    Getdata_db::Notes_Subjects note;
    note.schoolid_levelid_subjectid_seasonid_classid_userid_noteid = KeyOf(b);
    note.message = b.message;
    note.schoolid = b.schoolid;
    note.levelid = b.levelid;
    note.subjectid = b.subjectid;
    note.classid = b.classid;
    note.seasonid = b.seasonid;
    note.userid = b.userid;
    note.noteid = b.noteid;
    return note;
}

Getdata_db::Notes_Courses NoteOf(const PostNote_Courses& b) {
    Getdata_db::Notes_Courses note;
    note.courseid_seasonid_movieid_userid_noteid = KeyOf(b);
    note.message = b.message;
    note.movieid = b.movieid;
    note.courseid = b.courseid;
    note.seasonid = b.seasonid;
    note.userid = b.userid;
    note.noteid = b.noteid;
    return note;
}

List<PendingNote> Load(SaveFile& file) {
    List<PendingNote> pending = List<PendingNote>::Empty();
    if (!file.Exists(kDocument)) return pending;
    if (!LoadList(file, kDocument, pending)) {
        Log("Pending_Notes: unreadable, left as it is");
        // Returns a fresh list, so whatever a failed read may have put into `pending` does not
        // reach the caller.
        return List<PendingNote>::Empty();
    }
    return pending;
}

void Keep(SaveFile& file, const PendingNote& note) {
    List<PendingNote> pending = List<PendingNote>::Empty();
    // An unreadable document is not written over: the notes in it may still be read later.
    if (file.Exists(kDocument) && !LoadList(file, kDocument, pending)) {
        Log("Pending_Notes: unreadable; the note waits in the progress document only");
        return;
    }
    // Null entries go out with the replaced one. The new post is appended, so an edited note moves
    // to the end of the list.
    std::erase_if(pending.Items(),
                  [&](const Shared<PendingNote>& p) { return !p || (p->userid == note.userid && p->key == note.key); });
    pending.push_back(std::make_shared<PendingNote>(note));
    SaveList(file, kDocument, pending);
}

void Drop(SaveFile& file, const std::string& userid, const std::string& key, const std::string& body) {
    if (!file.Exists(kDocument)) return;
    List<PendingNote> pending = List<PendingNote>::Empty();
    if (!LoadList(file, kDocument, pending)) return;
    const size_t before = pending.size();
    std::erase_if(pending.Items(), [&](const Shared<PendingNote>& p) {
        return !p || (p->userid == userid && p->key == key && (body.empty() || p->body == body));
    });
    // An unchanged size means nothing matched and no null entry was removed, so the document is
    // not rewritten.
    if (pending.size() == before) return;
    if (pending.empty()) file.Delete(kDocument);   // nothing waits: no document to read on each rebuild
    else SaveList(file, kDocument, pending);
}

void MergeInto(Getdata_db::AllSchoolUser& progress, const List<PendingNote>& pending, const std::string& userid,
               const std::string& schoolid) {
    MergeNotes<Getdata_db::Notes_Subjects, PostNote_Subjects>(
        progress.schoollevelsubjectseasonclassusernoteList, pending, kClass, userid,
        [](const Getdata_db::Notes_Subjects& n) {
            // Rebuilt from the note's own fields in the order KeyOf uses; with another order no
            // waiting note would match and each would be added as a second copy.
            return Key({n.schoolid.Str(), n.levelid.Str(), n.subjectid.Str(), n.seasonid.Str(), n.classid.Str(),
                        n.userid.Str(), n.noteid.Str()});
        },
        [&](const PendingNote& p, const PostNote_Subjects& body) {
            // The school stored with the entry wins over the one in the body, which is used only
            // when the entry has none.
            return (p.schoolid.HasValue() ? p.schoolid : body.schoolid) == schoolid;
        });
}

void MergeInto(Getdata_db::AllCourseslUser& progress, const List<PendingNote>& pending, const std::string& userid) {
    // Course progress is not divided by school, so the last lambda accepts each note that passed
    // the kind and user filter.
    MergeNotes<Getdata_db::Notes_Courses, PostNote_Courses>(
        progress.movieseasonclassusernoteList, pending, kCourse, userid,
        [](const Getdata_db::Notes_Courses& n) {
            return Key({n.courseid.Str(), n.seasonid.Str(), n.movieid.Str(), n.userid.Str(), n.noteid.Str()});
        },
        [](const PendingNote&, const PostNote_Courses&) { return true; });
}

}  // namespace pendingnotes
