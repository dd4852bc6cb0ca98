// Live classes, the roll-call calendar, presence lists and roll-call codes.
#include <algorithm>

#include <QJsonDocument>

#include "backend/DemoStore.h"
#include "backend/Shape.h"
#include "backend/StoreUtil.h"
#include "records/Getdata_db.h"

namespace backend {

using util::Key;
using util::Slug;
using util::Str;

namespace {

// Leaves the text "{base}" in the address as it stands: Picture("aovivo-x") gives
// "{base}/media/img/aovivo-x.png".
QString Picture(const QString& name) {
    return QStringLiteral("{base}/media/img/") + name + QStringLiteral(".png");
}

// Compares each named field of the object with the query parameter of the same name and stops at
// the first difference, so a row passes only if all the keys agree.
bool Matches(const QJsonObject& o, const Request& r, std::initializer_list<const char*> keys) {
    for (const char* k : keys) {
        if (Str(o, k) != r.Query(k)) return false;
    }
    return true;
}

}  // namespace

// Crosses the subjects of each room with the calendar templates to make the dated classes, and
// adds one live class per subject. demoUsers_ has to be filled first, because the teacher's full
// name is read from it for the description.
void DemoStore::LoadRollCall(const QJsonObject& doc) {
    const QString liveLink = Str(doc, "liveLink");
    const QJsonArray templates = doc.value(QLatin1String("calendar")).toArray();
    std::vector<std::pair<QDateTime, QJsonObject>> entries;
    for (const QJsonValue& rv : doc.value(QLatin1String("rooms")).toArray()) {
        const QJsonObject ro = rv.toObject();
        Room room{Str(ro, "schoolid"), Str(ro, "levelid"), Str(ro, "roomid"), Str(ro, "substitute"), {}};
        for (const QJsonValue& sv : ro.value(QLatin1String("subjects")).toArray()) {
            room.subjects.emplace_back(Str(sv.toObject(), "subjectid"), Str(sv.toObject(), "teacherid"));
        }
        // The index is needed for the time shift. With si = 2 the shift is 7200 seconds, so a
        // template starting at 08:00 gives the third subject of the room a class at 10:00.
        for (std::size_t si = 0; si < room.subjects.size(); ++si) {
            const auto& [subject, teacher] = room.subjects[si];
            // Each subject of a room takes the next hour of the day.
            const qint64 shift = 3600 * static_cast<qint64>(si);
            // Stays invalid when no regular template falls on today; the live class description
            // then leaves out the time.
            QDateTime firstToday;
            for (const QJsonValue& tv : templates) {
                const QJsonObject t = tv.toObject();
                const bool bySubstitute = t.value(QLatin1String("substitute")).toBool();
                // A substitute's template makes a class only if the room has a substitute and that
                // person is not already the teacher of this subject.
                if (bySubstitute && (room.substitute.isEmpty() || room.substitute == teacher)) continue;
                const int day = t.value(QLatin1String("day")).toInt();
                // The day is an offset from today_: 0 is today and negative values are past days.
                // Start and end get the same shift, so the length of the class is kept.
                const QDateTime start = util::At(today_, day, Str(t, "start")).addSecs(shift);
                const QDateTime end = util::At(today_, day, Str(t, "end")).addSecs(shift);
                // Takes the first regular template of today in the order of the document, which
                // need not be the earliest one.
                if (day == 0 && !bySubstitute && !firstToday.isValid()) firstToday = start;
                // This text holds the time as well as the day and is part of the entry's key, so
                // two classes of one subject on the same day stay apart. CalendarList parses it
                // back as "yyyy-MM-dd HH:mm:ss".
                const QString date = ClockText(start);
                // The start time travels beside the object only for the sort below. The token is
                // left empty and the open flag is just a default, false for past days and true
                // from today on; CalendarRecord lays the live state over both.
                entries.emplace_back(start, QJsonObject{
                    {"schoolid_levelid_subjectid_date", Key({room.schoolid, room.levelid, subject, date})},
                    {"schoolid", room.schoolid}, {"levelid", room.levelid}, {"date", date},
                    {"teacherid", bySubstitute ? room.substitute : teacher}, {"enddate", ClockText(end)},
                    {"attendancetoken", QString()}, {"startdate", date}, {"roomid", room.roomid},
                    {"isattendanceopen", day >= 0 ? "true" : "false"}, {"subjectid", subject},
                    {"filter", MonthName(start.date().month())},
                });
            }
            // One slug serves the class id, the end of the link and the picture name, so the three
            // change together.
            const QString name = Slug(Key({room.schoolid, room.roomid, subject}));
            QString description = QStringLiteral("Com ") + Str(demoUsers_.value(teacher).toObject(), "fullname");
            if (firstToday.isValid()) description += QStringLiteral(", hoje às ") + firstToday.toString(QStringLiteral("HH:mm"));
            liveClasses_.append(Shape<Getdata_db::SchoolLiveLevelSubjectClasses>({
                {"schoolid", room.schoolid}, {"levelid", room.levelid}, {"subjectid", subject},
                {"classid", QStringLiteral("aovivo-") + name}, {"title", subject + QStringLiteral(" - Turma ") + room.roomid},
                {"description", description}, {"url", liveLink + name}, {"videotype", "live"},
                {"thumb", Picture(QStringLiteral("aovivo-") + name)}, {"roomid", room.roomid}, {"profileid", "Student"},
                {"videoduration", QString()}, {"filter", QString()},
            }));
        }
        // The room is moved away here, so this must stay after the last use of room and of the
        // references into its subjects.
        rooms_.push_back(std::move(room));
    }
    // Only the start time is compared. The stable sort keeps classes with equal starts in room and
    // subject order, which gives the calendar a fixed order for the searches that stop at the
    // first match.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& e : entries) calendar_.append(e.second);
}

// ---- Live classes page ----------------------------------------------------------------------

Reply DemoStore::LiveLevels(const Request& r) {
    // LevelsOf gives an empty list for a school it does not find, so the 404 has to be decided
    // here.
    if (!schoolLevels_.contains(r.Query("schoolid"))) {
        return Reply::Text(QStringLiteral("escola desconhecida: ") + r.Query("schoolid"), 404);
    }
    return Reply::Json(ShapeList<Getdata_db::LevelsSchools>(LevelsOf(r.Query("schoolid"))));
}

// Turns a subject's title into its id by searching the given level of the school tree; an id comes
// back as it is. When nothing matches, the input is returned unchanged, so the caller needs no
// error path and simply finds no classes.
QString DemoStore::SubjectIdFor(const QString& school, const QString& level, const QString& idOrTitle) const {
    for (const QJsonValue& yv : tree_.value(school)) {
        if (Str(yv.toObject(), "levelid") != level) continue;
        for (const QJsonValue& sv : yv.toObject().value(QLatin1String("schoollevelsubjects")).toArray()) {
            const QJsonObject s = sv.toObject();
            if (Str(s, "subjectid") == idOrTitle || Str(s, "title") == idOrTitle) return Str(s, "subjectid");
        }
    }
    return idOrTitle;
}

// Lists the subjects of one level and then adds the live entry. An unknown school gives a 404,
// while an unknown level still gets the live entry, at position 1.
Reply DemoStore::LiveSubjects(const Request& r) {
    const QString school = r.Query("schoolid"), level = r.Query("levelid");
    if (!tree_.contains(school)) return Reply::Text(QStringLiteral("escola desconhecida: ") + school, 404);
    QJsonArray out;
    int position = 0;
    for (const QJsonValue& yv : tree_.value(school)) {
        if (Str(yv.toObject(), "levelid") != level) continue;
        for (const QJsonValue& sv : yv.toObject().value(QLatin1String("schoollevelsubjects")).toArray()) {
            QJsonObject s = sv.toObject();
            // Overwrites the position from the tree with a running count from 1. Three subjects
            // take 1 to 3 and the live entry after the loop takes 4.
            s.insert(QStringLiteral("position"), ++position);
            s.insert(QStringLiteral("profileid"), QStringLiteral("Student"));
            s.insert(QStringLiteral("visibility"), QStringLiteral("true"));
            out.append(Shape<Getdata_db::SchoolLiveSubjects>(s));
        }
    }
    // Live classes come through a subject of their own.
    out.append(Shape<Getdata_db::SchoolLiveSubjects>({{"schoolid", school}, {"levelid", level}, {"subjectid", "AoVivo"},
                                                      {"title", "Ao vivo"}, {"description", "Aulas ao vivo"},
                                                      {"position", ++position}, {"profileid", "Student"},
                                                      {"visibility", "true"}}));
    return Reply::Json(out);
}

Reply DemoStore::LiveClasses(const Request& r) {
    const QString school = r.Query("schoolid"), level = r.Query("levelid"), subject = r.Query("subjectid");
    // This is the subject id that LiveSubjects gives its extra entry, so the two texts must stay
    // equal. It is no subject of the tree and therefore skips the title lookup below.
    const bool live = subject == QLatin1String("AoVivo");
    // The page asks for a subject's recordings by the subject's title.
    const QString subjectid = live ? subject : SubjectIdFor(school, level, subject);
    QJsonArray out;
    // Both arrays hold rows of the same shape, so one loop serves either. If nothing matches, the
    // answer is an empty list and not a 404.
    for (const QJsonValue& v : live ? liveClasses_ : recordedClasses_) {
        const QJsonObject c = v.toObject();
        if (Str(c, "schoolid") != school || Str(c, "levelid") != level) continue;
        // Live rows carry their real subject id, never "AoVivo", so this test would drop them all.
        // The live list thus shows the classes of the whole level.
        if (!live && Str(c, "subjectid") != subjectid) continue;
        out.append(c);
    }
    return Reply::Json(out);
}

// ---- Roll call ------------------------------------------------------------------------------

Reply DemoStore::RoomSubjects(const Request& r) {
    // School, level and room id together pick the room, and the first match answers. The 404 after
    // the loop is reached only when no room fits.
    for (const Room& room : rooms_) {
        if (room.schoolid != r.Query("schoolid") || room.levelid != r.Query("levelid") || room.roomid != r.Query("roomid")) {
            continue;
        }
        // A teacher sees the subjects they give in the room; a substitute, who gives none, sees all.
        const QString user = r.Query("userid");
        // The second member of a pair is the teacher. If A gives two of five subjects, A gets
        // those two; a user who gives none gets all five.
        const bool givesOne = std::any_of(room.subjects.begin(), room.subjects.end(),
                                          [&](const auto& s) { return s.second == user; });
        QJsonArray out;
        for (const auto& [subject, teacher] : room.subjects) {
            if (givesOne && teacher != user) continue;
            out.append(Shape<Getdata_db::ClassSubjectTeacherBySchoolidLevelidRoomid>(
                {{"schoolid", room.schoolid}, {"levelid", room.levelid}, {"teacherid", teacher},
                 {"roomid", room.roomid}, {"subjectid", subject}, {"title", subject}}));
        }
        return Reply::Json(out);
    }
    return Reply::Text(QStringLiteral("turma desconhecida: ") + r.Query("roomid"), 404);
}

// Returns the entry as it was loaded, without token or later closing, or an empty object that
// callers test with isEmpty() before they touch attendance data.
QJsonObject DemoStore::CalendarEntry(const QString& key) const {
    for (const QJsonValue& v : calendar_) {
        if (Str(v.toObject(), "schoolid_levelid_subjectid_date") == key) return v.toObject();
    }
    return {};
}

// Builds the current view of a class by laying the state in attendance_ over a copy of the
// calendar entry. calendar_ itself is not changed by a roll call, so code that needs the token or
// the open flag has to go through here.
QJsonObject DemoStore::CalendarRecord(const QJsonObject& entry, bool withTeacher) const {
    QJsonObject e = entry;
    const QJsonObject a = attendance_.value(Str(entry, "schoolid_levelid_subjectid_date"));
    e.insert(QStringLiteral("attendancetoken"), Str(a, "token"));
    // Without a stored "open" value the default set at loading stays in force.
    if (a.contains(QLatin1String("open"))) e.insert(QStringLiteral("isattendanceopen"), Str(a, "open"));
    if (!withTeacher) return Shape<Getdata_db::SchoolLevelSubjectClassCalendar>(e);
    e.insert(QStringLiteral("teacherinfo"), UserRecord(Str(entry, "teacherid")));
    return Shape<Getdata_db::ClassCalendarBySchoolidLevelidSubjectid>(e);
}

// Shared by both calendar requests. A class closed within the last week appears in both lists,
// because the current calendar does not look at the open flag; it has no upper limit either, so
// coming classes are included.
Reply DemoStore::CalendarList(const Request& r, bool historic) {
    // The current calendar reaches a week back; the history holds every closed class.
    const QDateTime from(today_.addDays(-7), QTime(0, 0));
    QJsonArray out;
    for (const QJsonValue& v : calendar_) {
        const QJsonObject e = v.toObject();
        if (!Matches(e, r, {"schoolid", "levelid", "subjectid", "roomid"})) continue;
        // The filter below needs this merged record, since a roll call closed by CloseRollCall
        // still has its old flag in the entry.
        const QJsonObject record = CalendarRecord(e, true);
        if (historic ? Str(record, "isattendanceopen") != QLatin1String("false")
                     : QDateTime::fromString(Str(e, "date"), QStringLiteral("yyyy-MM-dd HH:mm:ss")) < from) {
            continue;
        }
        out.append(record);
    }
    return Reply::Json(out);
}

Reply DemoStore::Calendar(const Request& r) {
    return CalendarList(r, false);
}

Reply DemoStore::CalendarHistory(const Request& r) {
    return CalendarList(r, true);
}

Reply DemoStore::Attendance(const Request& r) {
    // The four parts and their order must match the key made in LoadRollCall, and the date must be
    // the full text with the time.
    const QString key = Key({r.Query("schoolid"), r.Query("levelid"), r.Query("subjectid"), r.Query("date")});
    const QJsonObject entry = CalendarEntry(key);
    if (entry.isEmpty()) return Reply::Text(QStringLiteral("aula desconhecida: ") + key, 404);
    // This is a reading copy. If nothing has been stored for the class, the three maps are empty
    // and all students come out as absent, with no date.
    const QJsonObject a = attendance_.value(key);
    const QJsonObject present = a.value(QLatin1String("present")).toObject();
    const QJsonObject online = a.value(QLatin1String("online")).toObject();
    const QJsonObject when = a.value(QLatin1String("when")).toObject();
    QJsonArray students;
    // The room's students drive the list, not the stored marks, so students who were never marked
    // are shown too.
    for (const QString& id : StudentsOfRoom(Str(entry, "schoolid"), Str(entry, "levelid"), Str(entry, "roomid"))) {
        students.append(QJsonObject{
            {"schoolid", Str(entry, "schoolid")}, {"levelid", Str(entry, "levelid")}, {"date", Str(entry, "date")},
            {"attendancedate", when.value(id).toString()}, {"attendancetoken", Str(a, "token")},
            {"roomid", Str(entry, "roomid")}, {"userid", id},
            {"isonlineattendance", online.value(id).toString() == QLatin1String("true") ? "true" : "false"},
            {"subjectid", Str(entry, "subjectid")},
            {"ispresent", present.value(id).toString() == QLatin1String("true") ? "true" : "false"},
            {"studentInfo", UserRecord(id)},
        });
    }
    return Reply::Json(Shape<Getdata_db::UserAttendanceList>(
        {{"userattendanceList", students}, {"schoollevelsubjectclasscalendar", CalendarRecord(entry, false)}}));
}

Reply DemoStore::NewToken(const Request& r) {
    const QString key = Key({r.Query("schoolid"), r.Query("levelid"), r.Query("subjectid"), r.Query("date")});
    // Refuses unknown keys before AttendanceOf is called for writing, so that no roll-call data is
    // attached to a class outside the calendar.
    if (CalendarEntry(key).isEmpty()) return Reply::Text(QStringLiteral("aula desconhecida: ") + key, 404);
    const QString code = NewCode();
    QJsonObject& a = AttendanceOf(key);
    // The new code replaces the former one, which SendToken then no longer finds. The open flag
    // and the marks already made are left alone, so a new code does not reopen a closed roll call.
    a.insert(QStringLiteral("token"), code);
    // SendToken addresses its confirmation to this user.
    a.insert(QStringLiteral("tokenBy"), r.Query("userid"));
    Reply reply = Reply::Text(code);
    reply.changed = true;
    return reply;
}

Reply DemoStore::SavePresence(const Request& r) {
    const QString key = Key({r.Body("schoolid"), r.Body("levelid"), r.Body("subjectid"), r.Body("date")});
    if (CalendarEntry(key).isEmpty()) return Reply::Text(QStringLiteral("aula desconhecida: ") + key, 404);
    QJsonObject& a = AttendanceOf(key);
    // A copy is edited here, so it must be inserted again below. Starting from the stored marks
    // keeps those of students named in neither list.
    QJsonObject present = a.value(QLatin1String("present")).toObject();
    for (const QString& id : r.BodyList("useridPresentList")) present.insert(id, QStringLiteral("true"));
    // Runs second, so a student named in both lists ends up absent.
    for (const QString& id : r.BodyList("useridNotPresentList")) present.insert(id, QStringLiteral("false"));
    a.insert(QStringLiteral("present"), present);
    Reply reply = Reply::Text(QStringLiteral("OK"));
    reply.changed = true;
    return reply;
}

// Finds the class by its code, marks the student as present and online, and prepares a push
// message for the teacher. The student must belong to the room of the class.
Reply DemoStore::SendToken(const Request& r) {
    const QString token = r.Body("token"), student = r.Body("userid");
    // Remembers that the code did fit a closed class, so that the final answer can tell this from
    // an unknown code.
    bool closed = false;
    for (const QJsonValue& v : calendar_) {
        const QJsonObject e = v.toObject();
        if (Str(e, "schoolid") != r.Body("schoolid") || Str(e, "levelid") != r.Body("levelid")) continue;
        const QString key = Str(e, "schoolid_levelid_subjectid_date");
        const QJsonObject record = CalendarRecord(e, false);
        // Classes without a code have an empty token, so an empty input would match them if it
        // were not refused here.
        if (token.isEmpty() || Str(record, "attendancetoken") != token) continue;
        if (!StudentsOfRoom(Str(e, "schoolid"), Str(e, "levelid"), Str(e, "roomid")).contains(student)) continue;
        if (Str(record, "isattendanceopen") != QLatin1String("true")) {
            closed = true;
            // The search goes on, because a later class with the same code may still be open.
            continue;
        }
        QJsonObject& a = AttendanceOf(key);
        // Attendance reports the two marks separately. A later SavePresence can change "present",
        // while "online" still shows that the code was used.
        for (const char* list : {"online", "present"}) {
            QJsonObject marks = a.value(QLatin1String(list)).toObject();
            marks.insert(student, QStringLiteral("true"));
            a.insert(QLatin1String(list), marks);
        }
        QJsonObject when = a.value(QLatin1String("when")).toObject();
        // Sending the code again leaves the marks as they are but replaces the time.
        when.insert(student, ClockText(now()));
        a.insert(QStringLiteral("when"), when);
        // The confirmation goes to whoever opened the code, usually the class's own teacher.
        const QString teacher = Str(a, "tokenBy").isEmpty() ? Str(e, "teacherid") : Str(a, "tokenBy");
        const QJsonObject push{{"type", "class_attendance_bytoken"},
                               {"class_attendance_token", token},
                               {"class_attendance_userid", student},
                               {"class_attendance_teacherid", teacher}};
        Reply reply = Reply::Text(QStringLiteral("OK"));
        reply.pushes.push_back({teacher, QString::fromUtf8(QJsonDocument(push).toJson(QJsonDocument::Compact))});
        reply.changed = true;
        return reply;
    }
    // Neither refusal passes a status code, so the client has to tell them apart by their text.
    return Reply::Text(closed ? QStringLiteral("attendance not open") : QStringLiteral("token not found"));
}

// Stores the closed state beside the token and the marks, which are kept. From then on SendToken
// refuses the code and CalendarHistory lists the class. An unknown key returns false and changes
// nothing.
bool DemoStore::CloseRollCall(const QString& key) {
    if (CalendarEntry(key).isEmpty()) return false;
    AttendanceOf(key).insert(QStringLiteral("open"), QStringLiteral("false"));
    return true;
}

}  // namespace backend
