// Recorded classes, the course catalogue, progress, notes and school activities.
#include <algorithm>

#include "backend/DemoStore.h"
#include "backend/Shape.h"
#include "backend/StoreUtil.h"
#include "records/Getdata_db.h"

namespace backend {

using util::Key;
using util::Slug;
using util::Str;

namespace {

// The store holds no host or port, so its links start with a literal {base} mark in their place.
// Recorded classes and course videos share this one clip, which is why their duration is a
// constant as well.
const QString kClip = QStringLiteral("{base}/media/clip.mp4");
const QString kClipDuration = QStringLiteral("00:03");

// Builds the link only and does not look whether such a picture exists. The callers pass ids
// through Slug first, and prefixes such as "curso-" and "teaser-" give one course two different
// pictures.
QString Picture(const QString& name) {
    return QStringLiteral("{base}/media/img/") + name + QStringLiteral(".png");
}

// A linear search in which the first match wins. No match gives an empty object, which the loaders
// test with isEmpty(). The result is a copy, so changing it leaves the list as it was.
QJsonObject FindById(const QJsonArray& list, const char* key, const QString& id) {
    for (const QJsonValue& v : list) {
        if (Str(v.toObject(), key) == id) return v.toObject();
    }
    return {};
}

// Exercises of a video or a class; `owner` is the course (or subject), season and video (or class).
QJsonArray Exercises(const QJsonArray& source, const QString& course, const QString& season, const QString& movie) {
    // For a school class the subject id fills the courseid field and the class id the movieid
    // field, so both kinds of video share one exercise record. Positions count from 1 in the order
    // of the source; an empty source gives an empty list.
    QJsonArray out;
    int position = 0;
    for (const QJsonValue& v : source) {
        const QJsonObject e = v.toObject();
        out.append(Shape<Getdata_db::Exercises>({
            {"courseid_seasonid_movieid_exerciseid", Key({course, season, movie, Str(e, "exerciseid")})},
            {"movieid", movie},
            {"question", Str(e, "question")},
            {"options", Str(e, "options")},
            {"exerciseid", Str(e, "exerciseid")},
            {"courseid", course},
            {"seasonid", season},
            {"answer", Str(e, "answer")},
            {"questiontype", QStringLiteral("text")},
            {"contenttype", QStringLiteral("text")},
            {"url", QString()},
            {"position", ++position},
        }));
    }
    return out;
}

// Monday to Friday of the week `weeksAgo` weeks before `today`: "06/05 a 10/05".
QString WeekText(const QDate& today, int weeksAgo) {
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so taking off one less than it lands on
    // Monday. For Wednesday 2024-05-08 and one week ago, 2 + 7 = 9 days back is 29 April, giving
    // "29/04 a 03/05". A Sunday still belongs to the week that began six days earlier.
    const QDate monday = today.addDays(-(today.dayOfWeek() - 1) - 7 * weeksAgo);
    return monday.toString(QStringLiteral("dd/MM")) + QStringLiteral(" a ") +
           monday.addDays(4).toString(QStringLiteral("dd/MM"));
}

// Compares the fields as texts read by Str and stops at the first difference. UpsertBy uses it for
// records that are identified by several fields together.
bool SameFields(const QJsonObject& a, const QJsonObject& b, std::initializer_list<const char*> keys) {
    for (const char* k : keys) {
        if (Str(a, k) != Str(b, k)) return false;
    }
    return true;
}

// The first record that agrees on all the keys is replaced whole and keeps its place in the list;
// nothing of the old record is merged in. Without a match the item goes to the end, so repeated
// posts do not pile up duplicates.
void UpsertBy(QJsonArray& list, const QJsonObject& item, std::initializer_list<const char*> keys) {
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (SameFields(list[i].toObject(), item, keys)) {
            list[i] = item;
            return;
        }
    }
    list.append(item);
}

// The changed flag tells the caller that the state is worth saving. It is on by default because
// the handlers below call this after writing to the mutable lists.
Reply Ok(bool changed = true) {
    Reply r = Reply::Text(QStringLiteral("OK"));
    r.changed = changed;
    return r;
}

// No combined key is built here, unlike in the three helpers below, so ClassWatched has to match
// on the separate id fields. Shape also drops whatever else a request body carries.
QJsonObject ClassProgressRecord(const QJsonObject& p) {
    return Shape<Getdata_db::SchoolLevelSubjectSeasonClassUser>(p);
}

// The combined key is computed from its parts and overwrites one that came with the input. Saving
// and deleting both go through here, so they arrive at the same key for the same note.
QJsonObject ClassNoteRecord(const QJsonObject& n) {
    QJsonObject o = n;
    o.insert(QStringLiteral("schoolid_levelid_subjectid_seasonid_classid_userid_noteid"),
             Key({Str(n, "schoolid"), Str(n, "levelid"), Str(n, "subjectid"), Str(n, "seasonid"), Str(n, "classid"),
                  Str(n, "userid"), Str(n, "noteid")}));
    return Shape<Getdata_db::Notes_Subjects>(o);
}

// The key ends with the user and has no further part, so a user has one progress record per video.
// CourseShare builds its key from the same parts in the same order; change both together.
QJsonObject CourseProgressRecord(const QJsonObject& p) {
    QJsonObject o = p;
    o.insert(QStringLiteral("courseid_seasonid_movieid_userid"),
             Key({Str(p, "courseid"), Str(p, "seasonid"), Str(p, "movieid"), Str(p, "userid")}));
    return Shape<Getdata_db::MovieSeasonClassUser>(o);
}

// Here noteid is part of the key as well, so one user can keep several notes on the same video.
QJsonObject CourseNoteRecord(const QJsonObject& n) {
    QJsonObject o = n;
    o.insert(QStringLiteral("courseid_seasonid_movieid_userid_noteid"),
             Key({Str(n, "courseid"), Str(n, "seasonid"), Str(n, "movieid"), Str(n, "userid"), Str(n, "noteid")}));
    return Shape<Getdata_db::Notes_Courses>(o);
}

}  // namespace

// ---- The school tree ------------------------------------------------------------------------

bool DemoStore::LoadSchool(const QJsonObject& doc, QString* error) {
    // Joins three lists: schools name year ids, years name subject ids, and subjects hold their
    // seasons and classes. A subject is defined once and copied into the years that list it.
    // today_ must be set before this runs, because the week texts are counted from it. On false
    // the members may already be partly filled.
    levels_ = doc.value(QLatin1String("levels")).toArray();
    schoolLevels_ = doc.value(QLatin1String("schools")).toObject();
    const QJsonArray subjects = doc.value(QLatin1String("subjects")).toArray();
    for (auto it = schoolLevels_.begin(); it != schoolLevels_.end(); ++it) {
        const QString school = it.key();
        QJsonArray years;
        for (const QJsonValue& lv : it.value().toArray()) {
            const QJsonObject level = FindById(levels_, "levelid", lv.toString());
            // An id that matches no year definition stops the load and is named in the error, so a
            // typing mistake in the demo file shows at start and not as a year missing from the
            // app.
            if (level.isEmpty()) {
                *error = QStringLiteral("school.json: ano escolar desconhecido: ") + lv.toString();
                return false;
            }
            const QString levelid = Str(level, "levelid");
            QJsonArray levelSubjects;
            int subjectPos = 0;
            for (const QJsonValue& sv : level.value(QLatin1String("subjects")).toArray()) {
                const QJsonObject subject = FindById(subjects, "subjectid", sv.toString());
                if (subject.isEmpty()) {
                    *error = QStringLiteral("school.json: disciplina desconhecida: ") + sv.toString();
                    return false;
                }
                const QString subjectid = Str(subject, "subjectid");
                QJsonArray seasons;
                // The recorded counter is declared outside the season loop, so it runs on through
                // all seasons of the subject and starts again with the next subject. Its remainder
                // by 2 spreads the recordings over two weeks: the first, third and fifth fall in
                // the current week, the second and fourth in the week before.
                int seasonPos = 0, recorded = 0;
                for (const QJsonValue& se : subject.value(QLatin1String("seasons")).toArray()) {
                    const QJsonObject season = se.toObject();
                    const QString seasonid = Str(season, "seasonid");
                    QJsonArray classes;
                    int classPos = 0;
                    for (const QJsonValue& cv : season.value(QLatin1String("classes")).toArray()) {
                        const QJsonObject c = cv.toObject();
                        // A class id needs to be unique only within its season. The tree keeps the
                        // two ids in separate fields, while the flat list of recordings joins
                        // season and class into one classid, so that equal class ids of two
                        // seasons stay apart there.
                        const QString classid = Str(c, "classid");
                        // The school and the year are part of the picture name, so the same class
                        // gets its own picture link in each school and year. The tree and the list
                        // of recordings use the same link.
                        const QString thumb = Picture(Slug(Key({school, levelid, subjectid, seasonid, classid})));
                        // The notes list is left empty because the tree is shared by all users; a
                        // user's own notes are answered by ClassProgress.
                        classes.append(QJsonObject{
                            {"schoolid", school}, {"levelid", levelid}, {"subjectid", subjectid},
                            {"classid", classid}, {"seasonid", seasonid}, {"title", Str(c, "title")},
                            {"description", Str(c, "description")}, {"url", kClip}, {"videotype", "mp4"},
                            {"thumb", thumb}, {"videoduration", kClipDuration},
                            {"exerciseshortmessage", Str(c, "exerciseshortmessage")}, {"position", ++classPos},
                            {"notes", QJsonArray()},
                            {"exercises", Exercises(c.value(QLatin1String("exercises")).toArray(), subjectid, seasonid,
                                                    classid)},
                        });
                        // The same recordings are listed on the live-classes page, by week.
                        recordedClasses_.append(Shape<Getdata_db::SchoolLiveLevelSubjectClasses>({
                            {"schoolid", school}, {"levelid", levelid}, {"subjectid", subjectid},
                            {"classid", Key({seasonid, classid})}, {"title", Str(c, "title")},
                            {"description", Str(season, "title")}, {"url", kClip}, {"videotype", "mp4"},
                            {"thumb", thumb}, {"roomid", QString()}, {"profileid", "Student"},
                            {"videoduration", kClipDuration}, {"filter", WeekText(today_, recorded++ % 2)},
                        }));
                    }
                    seasons.append(QJsonObject{
                        {"schoolid", school}, {"levelid", levelid}, {"subjectid", subjectid}, {"seasonid", seasonid},
                        {"title", Str(season, "title")}, {"description", Str(season, "description")},
                        {"position", ++seasonPos}, {"schoollevelsubjectseasonclasses", classes},
                    });
                }
                levelSubjects.append(QJsonObject{
                    {"schoolid", school}, {"levelid", levelid}, {"subjectid", subjectid},
                    {"title", Str(subject, "title")}, {"description", Str(subject, "description")},
                    {"position", ++subjectPos}, {"schoollevelsubjectseasons", seasons},
                });
            }
            // The year's position comes from the file, whereas subjects, seasons and classes are
            // numbered from 1 in the order they are listed.
            years.append(QJsonObject{
                {"schoolid", school}, {"levelid", levelid}, {"title", Str(level, "title")},
                {"position", level.value(QLatin1String("position")).toInt()}, {"schoollevelsubjects", levelSubjects},
            });
        }
        // Inserted only after all years of the school were resolved, so a tree found here is
        // complete. Shape is applied once, to the whole nested list, which is why the inner
        // objects are built as plain JSON.
        tree_.insert(school, ShapeList<Getdata_db::AllSchool>(years));
    }
    // The demo's records pass through the same helpers as the posted ones, so both have the same
    // fields and keys. They go into separate demo lists, apart from the mutable ones that the
    // handlers change.
    for (const QJsonValue& v : doc.value(QLatin1String("progress")).toArray()) {
        demoClassProgress_.append(ClassProgressRecord(v.toObject()));
    }
    for (const QJsonValue& v : doc.value(QLatin1String("notes")).toArray()) {
        demoClassNotes_.append(ClassNoteRecord(v.toObject()));
    }
    return true;
}

// An unknown school gives an empty list and no error, so a caller that must tell the two apart
// checks schoolLevels_ first, as ActivityLevels does. The year ids were already checked by
// LoadSchool, so the lookup finds them.
QJsonArray DemoStore::LevelsOf(const QString& schoolid) const {
    QJsonArray out;
    for (const QJsonValue& lv : schoolLevels_.value(schoolid).toArray()) {
        const QJsonObject level = FindById(levels_, "levelid", lv.toString());
        out.append(QJsonObject{{"schoolid", schoolid},
                               {"levelid", Str(level, "levelid")},
                               {"title", Str(level, "title")},
                               {"position", level.value(QLatin1String("position")).toInt()}});
    }
    return out;
}

// An unknown school is a 404, while a known school without years answers an empty list. The tree
// was shaped at load and goes out as it is.
Reply DemoStore::SchoolTree(const Request& r) {
    auto it = tree_.find(r.Query("schoolid"));
    if (it == tree_.end()) return Reply::Text(QStringLiteral("escola desconhecida: ") + r.Query("schoolid"), 404);
    return Reply::Json(it.value());
}

// Returns the user's records for all years and subjects of the school in one answer. A school or
// user without records gets two empty lists, not an error.
Reply DemoStore::ClassProgress(const Request& r) {
    const QString school = r.Query("schoolid"), user = r.Query("userid");
    QJsonArray progress, notes;
    for (const QJsonValue& v : classProgress_) {
        const QJsonObject p = v.toObject();
        if (Str(p, "schoolid") == school && Str(p, "userid") == user) progress.append(p);
    }
    for (const QJsonValue& v : classNotes_) {
        const QJsonObject n = v.toObject();
        if (Str(n, "schoolid") == school && Str(n, "userid") == user) notes.append(n);
    }
    return Reply::Json(Shape<Getdata_db::AllSchoolUser>({{"schoollevelsubjectseasonclassuserList", progress},
                                                         {"schoollevelsubjectseasonclassusernoteList", notes}}));
}

Reply DemoStore::ClassWatched(const Request& r) {
    if (!tree_.contains(r.Body("schoolid"))) {
        return Reply::Text(QStringLiteral("escola desconhecida: ") + r.Body("schoolid"), 404);
    }
    // These six fields together identify a record, so a later report for the same class and user
    // replaces the earlier one whole, status included.
    UpsertBy(classProgress_, ClassProgressRecord(r.body),
             {"schoolid", "levelid", "subjectid", "seasonid", "classid", "userid"});
    return Ok();
}

// The note is matched by its combined key, so posting again with the same noteid replaces the
// text, and a new noteid adds a note.
Reply DemoStore::ClassNote(const Request& r) {
    util::Upsert(classNotes_, "schoolid_levelid_subjectid_seasonid_classid_userid_noteid", ClassNoteRecord(r.body));
    return Ok();
}

// The body is turned into a note record only to obtain its key, so the id fields are enough and
// the note's text is not needed. The answer is OK whether or not such a note was there.
Reply DemoStore::ClassNoteDelete(const Request& r) {
    util::RemoveWhere(classNotes_, "schoolid_levelid_subjectid_seasonid_classid_userid_noteid",
                      Str(ClassNoteRecord(r.body), "schoolid_levelid_subjectid_seasonid_classid_userid_noteid"));
    return Ok();
}

// ---- Courses --------------------------------------------------------------------------------

bool DemoStore::LoadCourses(const QJsonObject& doc, QString* error) {
    // Works in two passes: the whole catalogue is built first, because the home rows name courses
    // by id and are resolved against it.
    for (const QJsonValue& cv : doc.value(QLatin1String("courses")).toArray()) {
        const QJsonObject c = cv.toObject();
        const QString courseid = Str(c, "courseid");
        QJsonArray seasons;
        int seasonPos = 0, all = 0;
        for (const QJsonValue& sv : c.value(QLatin1String("seasons")).toArray()) {
            const QJsonObject s = sv.toObject();
            const QString seasonid = Str(s, "seasonid");
            QJsonArray movies;
            int moviePos = 0;
            for (const QJsonValue& mv : s.value(QLatin1String("movies")).toArray()) {
                const QJsonObject m = mv.toObject();
                const QString movieid = Str(m, "movieid");
                // A video without a filter gets a single space, while a filter present in the file
                // is kept even when empty. The watched counts further down start at 0, since the
                // catalogue is the same for all users.
                movies.append(QJsonObject{
                    {"courseid_seasonid_movieid", Key({courseid, seasonid, movieid})}, {"title", Str(m, "title")},
                    {"description", Str(m, "description")}, {"movieid", movieid}, {"courseid", courseid},
                    {"seasonid", seasonid}, {"url", kClip}, {"videotype", "mp4"}, {"videoduration", kClipDuration},
                    {"thumb", Picture(Slug(Key({courseid, seasonid, movieid})))},
                    {"exerciseshortmessage", Str(m, "exerciseshortmessage")}, {"position", ++moviePos},
                    {"filter", m.contains(QLatin1String("filter")) ? Str(m, "filter") : QStringLiteral(" ")},
                    {"notes", QJsonArray()},
                    {"exercises", Exercises(m.value(QLatin1String("exercises")).toArray(), courseid, seasonid, movieid)},
                });
            }
            // Sums the videos over the seasons: with 3 in the first and 2 in the second, the
            // course ends with allVideos 5, while each season carries its own count.
            all += static_cast<int>(movies.size());
            seasons.append(QJsonObject{
                {"courseid_seasonid", Key({courseid, seasonid})}, {"title", Str(s, "title")},
                {"description", Str(s, "description")}, {"courseid", courseid}, {"seasonid", seasonid},
                {"position", ++seasonPos}, {"allVideos", movies.size()}, {"watchedVideos", 0},
                {"progressSeason", 0.0}, {"courseseasonmovies", movies},
            });
        }
        // Starts from the file's own fields, so texts such as the title pass through untouched.
        // The raw seasons are taken out and the built ones go in under courseseasons; Shape then
        // drops the keys that the record does not have.
        QJsonObject course = c;
        course.remove(QLatin1String("seasons"));
        course.insert(QStringLiteral("thumburl"), Picture(QStringLiteral("curso-") + Slug(courseid)));
        // The course page shows the teaser as a picture.
        course.insert(QStringLiteral("teaserurl"), Picture(QStringLiteral("teaser-") + Slug(courseid)));
        course.insert(QStringLiteral("allVideos"), all);
        course.insert(QStringLiteral("watchedVideos"), 0);
        course.insert(QStringLiteral("progressSeason"), 0.0);
        course.insert(QStringLiteral("courseseasons"), seasons);
        catalogue_.append(Shape<Getdata_db::AllCourses>(course));
    }
    int position = 0;
    for (const QJsonValue& rv : doc.value(QLatin1String("rows")).toArray()) {
        const QJsonObject row = rv.toObject();
        QJsonArray courses;
        for (const QJsonValue& id : row.value(QLatin1String("courses")).toArray()) {
            const QJsonObject course = FindById(catalogue_, "courseid", id.toString());
            if (course.isEmpty()) {
                *error = QStringLiteral("courses.json: curso desconhecido na linha ") + Str(row, "id") +
                         QStringLiteral(": ") + id.toString();
                return false;
            }
            // The row holds a reduced copy without seasons, and a course may stand in several
            // rows. Whoever needs its videos must look it up again in catalogue_, as Category
            // does.
            courses.append(CourseRecord(course));
        }
        // A row's position is its place on the home page, counted from 0.
        rows_.append(Shape<Getdata_db::HomeCourses>(
            {{"title", Str(row, "title")}, {"id", Str(row, "id")}, {"position", position++},
             {"type", Str(row, "type")}, {"courses", courses}}));
    }
    for (const QJsonValue& v : doc.value(QLatin1String("progress")).toArray()) {
        demoCourseProgress_.append(CourseProgressRecord(v.toObject()));
    }
    for (const QJsonValue& v : doc.value(QLatin1String("notes")).toArray()) {
        demoCourseNotes_.append(CourseNoteRecord(v.toObject()));
    }
    // Checked last, so a row that names an unknown course is reported before an empty catalogue. A
    // file with courses but no rows loads.
    if (catalogue_.isEmpty()) {
        *error = QStringLiteral("courses.json: nenhum curso");
        return false;
    }
    return true;
}

// The progress is set to 0 because this record is built at load, for no particular user. Category
// puts the user's own share into its copy.
QJsonObject DemoStore::CourseRecord(const QJsonObject& course) const {
    QJsonObject c = course;
    c.remove(QLatin1String("courseseasons"));
    c.insert(QStringLiteral("progressSeason"), 0.0);
    return Shape<Getdata_db::Courses>(c);
}

// Counts the course's videos and looks for a completed progress record of this user for each one.
// Records of videos that are not in the course do not count.
double DemoStore::CourseShare(const QString& userid, const QJsonObject& course) const {
    int all = 0, done = 0;
    const QString courseid = Str(course, "courseid");
    for (const QJsonValue& sv : course.value(QLatin1String("courseseasons")).toArray()) {
        for (const QJsonValue& mv : sv.toObject().value(QLatin1String("courseseasonmovies")).toArray()) {
            ++all;
            const QString key = Key({courseid, Str(sv.toObject(), "seasonid"), Str(mv.toObject(), "movieid"), userid});
            for (const QJsonValue& p : courseProgress_) {
                const QJsonObject po = p.toObject();
                if (Str(po, "courseid_seasonid_movieid_userid") == key &&
                    Str(po, "videostatus") == QLatin1String("completed")) {
                    ++done;
                    // Leaving the loop at the first hit keeps a video from being counted twice, so
                    // the share cannot exceed 1.
                    break;
                }
            }
        }
    }
    // The cast forces a fractional division: 2 of 5 videos give 0.4, where whole numbers would
    // give 0. A course without videos, or the empty object of a failed lookup, gives 0 and no
    // division by zero.
    return all ? double(done) / all : 0.0;
}

// All three ids must fit together: a video that exists under another season does not count. An
// unknown course yields an empty object, so the loop does not run and the answer is false.
bool DemoStore::HasMovie(const QString& courseid, const QString& seasonid, const QString& movieid) const {
    const QJsonObject course = FindById(catalogue_, "courseid", courseid);
    for (const QJsonValue& sv : course.value(QLatin1String("courseseasons")).toArray()) {
        if (Str(sv.toObject(), "seasonid") != seasonid) continue;
        for (const QJsonValue& mv : sv.toObject().value(QLatin1String("courseseasonmovies")).toArray()) {
            if (Str(mv.toObject(), "movieid") == movieid) return true;
        }
    }
    return false;
}

// The rows are the same for all users, with progress at 0; the user's own progress comes from
// CourseProgress and Category.
Reply DemoStore::HomeRows(const Request&) {
    return Reply::Json(rows_);
}

Reply DemoStore::Catalogue(const Request&) {
    return Reply::Json(catalogue_);
}

Reply DemoStore::CourseProgress(const Request& r) {
    const QString user = r.Query("userid");
    QJsonArray progress, notes;
    for (const QJsonValue& v : courseProgress_) {
        if (Str(v.toObject(), "userid") == user) progress.append(v);
    }
    for (const QJsonValue& v : courseNotes_) {
        if (Str(v.toObject(), "userid") == user) notes.append(v);
    }
    return Reply::Json(Shape<Getdata_db::AllCourseslUser>(
        {{"movieseasonclassuserList", progress}, {"movieseasonclassusernoteList", notes}}));
}

Reply DemoStore::Category(const Request& r) {
    const QString category = r.Query("categoryid");
    for (const QJsonValue& rv : rows_) {
        const QJsonObject row = rv.toObject();
        // A row can be asked for by its id or by its position written as text, counted from 0. "2"
        // therefore finds a row with the id "2" or the third row, whichever comes first in the
        // list.
        if (Str(row, "id") != category && QString::number(row.value(QLatin1String("position")).toInt()) != category) {
            continue;
        }
        // Every row fits on one page.
        QJsonArray list;
        // toInt() gives 0 for a missing or unreadable page, so such a request also gets the full
        // list. Page 1 and beyond answer an empty list, which ends a client that keeps asking for
        // more.
        if (r.Query("page").toInt() == 0) {
            for (const QJsonValue& cv : row.value(QLatin1String("courses")).toArray()) {
                QJsonObject c = cv.toObject();
                // The row's course has no seasons, so the share is computed from the full
                // catalogue entry. With 2 of 3 videos completed it is 0.667: userprogress becomes
                // the text "67", and progressSeason keeps the fraction. Both are written to a
                // copy, so rows_ stays free of any one user's progress.
                const double share = CourseShare(r.Query("userid"), FindById(catalogue_, "courseid", Str(c, "courseid")));
                c.insert(QStringLiteral("userprogress"), QString::number(qRound(share * 100)));
                c.insert(QStringLiteral("progressSeason"), share);
                list.append(Shape<Getdata_db::CategoryCoursesList>(c));
            }
        }
        return Reply::Json(Shape<Getdata_db::SeeAllCoursesCategory>({{"pages", "1"}, {"categorycourseList", list}}));
    }
    return Reply::Text(QStringLiteral("categoria desconhecida: ") + category, 404);
}

Reply DemoStore::CourseWatched(const Request& r) {
    // The video must exist in the catalogue before progress is stored, because CourseShare only
    // looks up videos that are listed there.
    if (!HasMovie(r.Body("courseid"), r.Body("seasonid"), r.Body("movieid"))) {
        return Reply::Text(QStringLiteral("vídeo desconhecido"), 404);
    }
    util::Upsert(courseProgress_, "courseid_seasonid_movieid_userid", CourseProgressRecord(r.body));
    return Ok();
}

Reply DemoStore::CourseNote(const Request& r) {
    util::Upsert(courseNotes_, "courseid_seasonid_movieid_userid_noteid", CourseNoteRecord(r.body));
    return Ok();
}

// As with class notes, only the key made from the body's ids decides what is removed, so the body
// needs no text.
Reply DemoStore::CourseNoteDelete(const Request& r) {
    util::RemoveWhere(courseNotes_, "courseid_seasonid_movieid_userid_noteid",
                      Str(CourseNoteRecord(r.body), "courseid_seasonid_movieid_userid_noteid"));
    return Ok();
}

// ---- Activities -----------------------------------------------------------------------------

void DemoStore::LoadActivities(const QJsonObject& doc) {
    std::vector<std::pair<QDateTime, QJsonObject>> made;
    for (const QJsonValue& v : doc.value(QLatin1String("activities")).toArray()) {
        const QJsonObject t = v.toObject();
        // The day counts from today_: negative is past, 0 is today, and a missing value also reads
        // as 0. The status follows the day and not the hour, so an activity of this morning is
        // still "Schedule". It is fixed at load and does not move on while the program runs.
        const int day = t.value(QLatin1String("day")).toInt();
        const QDateTime when = util::At(today_, day, Str(t, "time"));
        // One entry of the file becomes a record for each pair of school and year: 2 schools and 3
        // years make 6. The year is joined into the taskid, and the school is told apart by its
        // own field.
        for (const QJsonValue& school : t.value(QLatin1String("schools")).toArray()) {
            for (const QJsonValue& level : t.value(QLatin1String("levels")).toArray()) {
                made.emplace_back(when, Shape<Getdata_db::Activity>({
                    {"schoolid", school.toString()}, {"levelid", level.toString()},
                    {"taskid", Key({Str(t, "taskid"), level.toString()})}, {"date", ClockText(when)},
                    {"title", Str(t, "title")}, {"description", Str(t, "description")}, {"url", Str(t, "url")},
                    {"type", Str(t, "type")}, {"thumb", Picture(QStringLiteral("atividade-") + Slug(Str(t, "taskid")))},
                    {"filter", MonthName(when.date().month())}, {"roomid", QString()}, {"profileid", "Student"},
                    {"visibility", "true"}, {"duration", Str(t, "duration")},
                    {"status", day >= 0 ? QStringLiteral("Schedule") : QStringLiteral("Completed")},
                }));
            }
        }
    }
    // Sorted by the real date and time, which is why the QDateTime is kept beside the record until
    // here. The stable sort leaves activities of the same moment in the order of the file.
    std::stable_sort(made.begin(), made.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& m : made) activities_.append(m.second);
}

// The check comes first because LevelsOf answers an unknown school with an empty list, which would
// look like a school without years.
Reply DemoStore::ActivityLevels(const Request& r) {
    if (!schoolLevels_.contains(r.Query("schoolid"))) {
        return Reply::Text(QStringLiteral("escola desconhecida: ") + r.Query("schoolid"), 404);
    }
    return Reply::Json(ShapeList<Getdata_db::Activity_LevelID>(LevelsOf(r.Query("schoolid"))));
}

// The list was sorted at load, so filtering keeps it in order of date. An unknown school or year
// gives an empty list.
Reply DemoStore::Activities(const Request& r) {
    QJsonArray out;
    for (const QJsonValue& v : activities_) {
        const QJsonObject a = v.toObject();
        if (Str(a, "schoolid") == r.Query("schoolid") && Str(a, "levelid") == r.Query("levelid")) out.append(a);
    }
    return Reply::Json(out);
}

}  // namespace backend
