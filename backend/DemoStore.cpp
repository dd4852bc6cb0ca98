/*
 * Builds an in-memory school back end from nine JSON files and answers REST requests out of it.
 * Load fills the demo collections, then ResetState copies them into the mutable ones that handlers
 * read and change, so the loaders must have finished first. The Routes table ties a method and
 * path to a handler, which reads its input through Request::Query or Body, shapes records with
 * Shape and returns a Reply whose `changed` flag marks a change of state. SaveState and
 * RestoreState carry the mutable part between runs; restoring merges into a store that is already
 * loaded. These methods take no lock, so a store must not be used from two threads at once.
 */
#include "backend/DemoStore.h"

#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTimeZone>

#include "backend/Shape.h"
#include "backend/StoreUtil.h"
#include "records/Getdata_db.h"

namespace backend {

using util::Str;

// ---- Requests and replies -------------------------------------------------------------------

QString Request::Query(const char* key) const {
    // Percent escapes are fully decoded, but QUrlQuery leaves a plus sign as it is instead of
    // turning it into a space. A missing key gives an empty string, the same as a key sent without
    // a value.
    return query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
}

// Reads text only: toString() gives an empty string for a number, a boolean or null, so a userid
// sent as 12 instead of "12" looks the same as a missing one.
QString Request::Body(const char* key) const {
    return body.value(QLatin1String(key)).toString();
}

// A missing field, or one that is not an array, gives an empty list. An element that is not text
// becomes an empty string and still takes its place, so ["a", 5] reads as "a" and "".
QStringList Request::BodyList(const char* key) const {
    QStringList out;
    for (const QJsonValue& v : body.value(QLatin1String(key)).toArray()) out << v.toString();
    return out;
}

// Accepts arrays and objects only. A bare string, number or null falls into the object branch and
// is sent as {}, because toObject() of those is empty.
Reply Reply::Json(const QJsonValue& value) {
    Reply r;
    if (value.isArray()) r.body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else r.body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    return r;
}

// The status defaults to 200, so a handler that refuses a request has to pass its own code. Login
// relies on the default even for a refusal.
Reply Reply::Text(const QString& text, int status) {
    Reply r;
    r.status = status;
    r.body = text.toUtf8();
    r.contentType = "text/plain; charset=utf-8";
    return r;
}

// Takes both arrays by value and moves them into the reply, so a caller that hands over
// temporaries pays for no extra copy of the data.
Reply Reply::Bytes(QByteArray bytes, QByteArray type) {
    Reply r;
    r.body = std::move(bytes);
    r.contentType = std::move(type);
    return r;
}

// ---- The REST paths -------------------------------------------------------------------------

const std::vector<Route>& Routes() {
    using S = DemoStore;
    // Built once, on the first call, and shared by reference afterwards. The columns are method,
    // path, required query keys, required body texts, required body arrays and handler; the two
    // texts and three lists before the handler are told apart by position alone, so a key put in
    // the wrong braces compiles and is then demanded from the wrong place.
    static const std::vector<Route> routes = {
        {"POST", "/login", {}, {"username", "password"}, {}, &S::Login},
        {"GET", "/user/dashboard", {"userid"}, {}, {}, &S::Dashboard},
        {"POST", "/user/edit", {}, {"userid", "email", "password", "imagebase64"}, {}, &S::EditUser},
        {"POST", "/user/device", {}, {"deviceid", "userid", "os"}, {}, &S::RegisterDevice},
        {"POST", "/logoff", {}, {"deviceid"}, {}, &S::Logoff},
        {"GET", "/remoteconfig", {"schoolid"}, {}, {}, &S::RemoteConfig},
        {"GET", "/message", {"userid", "schoolid"}, {}, {}, &S::Messages},
        {"GET", "/course", {"userid"}, {}, {}, &S::HomeRows},
        {"GET", "/course/all", {}, {}, {}, &S::Catalogue},
        {"GET", "/course/all/user", {"userid"}, {}, {}, &S::CourseProgress},
        {"GET", "/course/category", {"userid", "categoryid", "page"}, {}, {}, &S::Category},
        {"GET", "/school/all", {"schoolid"}, {}, {}, &S::SchoolTree},
        {"GET", "/school/all/user", {"schoolid", "userid"}, {}, {}, &S::ClassProgress},
        {"POST", "/course/season/movie/user", {},
         {"courseid", "seasonid", "movieid", "userid", "videostatus", "videowatched"}, {}, &S::CourseWatched},
        {"POST", "/school/level/subject/season/class/user", {},
         {"classid", "seasonid", "levelid", "subjectid", "schoolid", "userid", "videostatus", "videowatched"}, {},
         &S::ClassWatched},
        {"POST", "/course/season/movie/user/note", {},
         {"movieid", "courseid", "seasonid", "userid", "message", "noteid"}, {}, &S::CourseNote},
        {"POST", "/course/season/movie/user/note/delete", {},
         {"movieid", "courseid", "seasonid", "userid", "message", "noteid"}, {}, &S::CourseNoteDelete},
        {"POST", "/school/level/subject/season/class/user/note", {},
         {"classid", "seasonid", "levelid", "subjectid", "schoolid", "message", "noteid", "userid"}, {}, &S::ClassNote},
        {"POST", "/school/level/subject/season/class/user/note/delete", {},
         {"classid", "seasonid", "levelid", "subjectid", "schoolid", "message", "noteid", "userid"}, {},
         &S::ClassNoteDelete},
        {"GET", "/school/activity/level/teacher", {"schoolid"}, {}, {}, &S::ActivityLevels},
        {"GET", "/school/activity/level", {"schoolid", "levelid", "userid"}, {}, {}, &S::Activities},
        {"GET", "/fastdoubt/user", {"userid"}, {}, {}, &S::StudentDoubts},
        {"GET", "/fastdoubt/user/all/historic", {"userid"}, {}, {}, &S::StudentDoubtHistory},
        {"GET", "/fastdoubt/subject", {"subjectid", "userid"}, {}, {}, &S::SubjectDoubts},
        {"GET", "/fastdoubt/subject/all/historic", {"subjectid", "userid"}, {}, {}, &S::SubjectDoubtHistory},
        {"POST", "/fastdoubt/upload/image", {},
         {"userid", "student_subjectid", "fastdoubtid", "thumbbase64", "imagebase64", "uuid"}, {}, &S::UploadImage},
        {"POST", "/fastdoubt", {}, {"message", "subjectid", "userid"}, {}, &S::HistoricMessage},
        {"GET", "/school/live/level/teacher", {"schoolid"}, {}, {}, &S::LiveLevels},
        {"GET", "/school/live/level/subject", {"schoolid", "levelid", "userid"}, {}, {}, &S::LiveSubjects},
        {"GET", "/school/live/level/subject/class", {"schoolid", "levelid", "subjectid", "userid"}, {}, {},
         &S::LiveClasses},
        {"GET", "/school/level/subject/class", {"schoolid", "levelid", "roomid", "userid"}, {}, {}, &S::RoomSubjects},
        {"GET", "/school/level/subject/class/calendar", {"schoolid", "levelid", "subjectid", "roomid", "userid"}, {},
         {}, &S::Calendar},
        {"GET", "/school/level/subject/class/calendar/all/historic",
         {"schoolid", "levelid", "subjectid", "roomid", "userid"}, {}, {}, &S::CalendarHistory},
        {"GET", "/school/level/subject/class/attendance", {"schoolid", "levelid", "subjectid", "date"}, {}, {},
         &S::Attendance},
        {"GET", "/school/level/subject/class/calendar/token", {"schoolid", "levelid", "subjectid", "date", "userid"},
         {}, {}, &S::NewToken},
        {"POST", "/school/level/subject/class/attendance/user", {},
         {"levelid", "subjectid", "schoolid", "roomid", "teacherid", "date"},
         {"useridPresentList", "useridNotPresentList"}, &S::SavePresence},
        {"POST", "/school/level/subject/class/attendance/user/token", {}, {"levelid", "schoolid", "userid", "token"},
         {}, &S::SendToken},
        {"GET", "/calendly/user", {"userid"}, {}, {}, &S::StudentAppointments},
        {"GET", "/calendly/user/all/schedule", {"userid"}, {}, {}, &S::StudentAppointmentsAll},
        {"GET", "/calendly/user/all/historic", {"userid"}, {}, {}, &S::StudentAppointmentsHistory},
        {"GET", "/calendly/subject", {"schoolid", "subjectid"}, {}, {}, &S::SubjectAppointments},
        {"GET", "/calendly/subject/all/schedule", {"schoolid", "subjectid"}, {}, {}, &S::SubjectAppointments},
        {"GET", "/calendly/subject/all/historic", {"schoolid", "subjectid"}, {}, {}, &S::SubjectAppointmentsHistory},
        {"POST", "/calendly/status", {}, {"userid", "schoolid_subjectid_date"}, {}, &S::FinishAppointment},
    };
    return routes;
}

// ---- Dates ----------------------------------------------------------------------------------

QString ClockText(const QDateTime& t) {
    // Prints the fields of `t` in its own time zone without converting, so the caller chooses the
    // zone.
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Does not convert to UTC itself: a local time passed here would be printed with its local hour.
// Callers must hand over a time that is already UTC.
QString ChatDateText(const QDateTime& utc) {
    return utc.toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss"));
}

QString MonthName(int month) {
    static const char* const kNames[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                         "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    // An invalid QDate reports month 0, so this check also covers dates that failed to parse; they
    // give an empty name instead of reading before the table.
    if (month < 1 || month > 12) return QString();
    // The table counts from 0, so month 3 reads entry 2, "Março". Its bytes are decoded as UTF-8,
    // which the cedilla needs.
    return QString::fromUtf8(kNames[month - 1]);
}

// ---- Loading --------------------------------------------------------------------------------

namespace {

// `out` is written only on success. `error` is written without a null check, which is why Load
// passes a string of its own and not its caller's pointer.
bool ReadDoc(const QString& dir, const char* name, QJsonObject* out, QString* error) {
    const QString path = dir + QLatin1Char('/') + QLatin1String(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": não abre (") + file.errorString() + QLatin1Char(')');
        return false;
    }
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parse);
    // An empty file fails in the parser. A file holding a valid array passes the parser but fails
    // the second test, since the loaders look up named fields in the root object.
    if (parse.error != QJsonParseError::NoError || !doc.isObject()) {
        *error = path + QStringLiteral(": JSON inválido na posição ") + QString::number(parse.offset) +
                 QStringLiteral(" (") + parse.errorString() + QLatin1Char(')');
        return false;
    }
    *out = doc.object();
    return true;
}

}  // namespace

DemoStore::DemoStore() = default;

// Can be called again to start over: it empties the store first, so nothing from an earlier run
// mixes with the new data. A failure at any step empties it again, and Loaded() then stays false.
bool DemoStore::Load(const QString& demoDir, const QDate& today, QString* error) {
    // Assigning a fresh store also replaces `now` with the default clock, so a pinned clock is
    // kept aside and put back. roomDelaySeconds is not kept and returns to 30, so a caller that
    // changes it has to do so after Load.
    auto clock = now;
    *this = DemoStore();
    now = clock;
    // Must be set before the loaders and ResetState, which compute dates from it. The fallback
    // asks the system for the date, not `now`, so a caller with a pinned clock should pass the
    // matching date.
    today_ = today.isValid() ? today : QDate::currentDate();
    QString err;
    QJsonObject users, school, courses, activities, messages, remote, rollcall, appointments, doubts;
    // The chain stops at the first file that cannot be read, so `err` describes that file and the
    // later ones are not opened.
    const bool read = ReadDoc(demoDir, "users.json", &users, &err) && ReadDoc(demoDir, "school.json", &school, &err) &&
                      ReadDoc(demoDir, "courses.json", &courses, &err) &&
                      ReadDoc(demoDir, "activities.json", &activities, &err) &&
                      ReadDoc(demoDir, "messages.json", &messages, &err) &&
                      ReadDoc(demoDir, "remoteconfig.json", &remote, &err) &&
                      ReadDoc(demoDir, "rollcall.json", &rollcall, &err) &&
                      ReadDoc(demoDir, "appointments.json", &appointments, &err) &&
                      ReadDoc(demoDir, "fastdoubts.json", &doubts, &err);
    // Users are loaded before the school and the courses, and any of the three can reject its
    // data. The loaders further down return nothing, so odd content in their files does not make
    // Load fail.
    if (!read || !LoadUsers(users, &err) || !LoadSchool(school, &err) || !LoadCourses(courses, &err)) {
        if (error) *error = err;
        *this = DemoStore();
        now = clock;
        return false;
    }
    LoadActivities(activities);
    LoadMessages(messages);
    remoteEntries_ = remote.value(QLatin1String("entries")).toArray();
    classVersions_ = remote.value(QLatin1String("classVersions")).toObject();
    LoadRollCall(rollcall);
    LoadAppointments(appointments);
    LoadFastDoubts(doubts);
    // Has to come after the loaders: it copies the demo collections and walks calendar_ and
    // demoDoubts_, so anything filled in later would be absent from the mutable state.
    ResetState();
    loaded_ = true;
    return true;
}

bool DemoStore::LoadUsers(const QJsonObject& doc, QString* error) {
    schools_ = doc.value(QLatin1String("schools")).toArray();
    for (const QJsonValue& v : doc.value(QLatin1String("users")).toArray()) {
        const QJsonObject u = v.toObject();
        const QString id = Str(u, "userid");
        // The id is the key of demoUsers_. A repeated one would silently replace the first user
        // while userOrder_ listed the id twice, so the whole load is refused instead.
        if (id.isEmpty() || demoUsers_.contains(id)) {
            *error = QStringLiteral("users.json: usuário sem userid ou repetido: ") + id;
            return false;
        }
        demoUsers_.insert(id, u);
        // QJsonObject sorts its keys, so the order of the file is kept in this separate list.
        // Login, Logins and StudentsOfRoom walk it to give results in file order.
        userOrder_ << id;
    }
    if (schools_.isEmpty() || userOrder_.isEmpty()) {
        *error = QStringLiteral("users.json: sem escolas ou sem usuários");
        return false;
    }
    return true;
}

// Puts the mutable state back to the demo's starting point, with generated roll calls and doubts.
// The remote configuration is not touched here, so overrides made through SetRemoteConfig survive
// until the next Load.
void DemoStore::ResetState() {
    // Comes before the roll calls below, because StudentsOfRoom looks the students up in users_,
    // not in demoUsers_. Qt containers share their data until one side is written, so these copies
    // cost little and later edits leave the demo data intact.
    users_ = demoUsers_;
    courseProgress_ = demoCourseProgress_;
    classProgress_ = demoClassProgress_;
    courseNotes_ = demoCourseNotes_;
    classNotes_ = demoClassNotes_;
    teacherStatus_ = demoTeacherStatus_;
    attendance_ = {};
    appointmentStatus_ = {};
    booked_ = {};
    devices_ = {};
    uploads_.clear();
    nextUpload_ = 1;
    lastTimestamp_ = 0;

    // Past classes come with a roll call already taken: every other student present.
    for (const QJsonValue& v : calendar_) {
        const QJsonObject e = v.toObject();
        // A class whose roll call is still open gets no generated answers. Any value other than
        // "true", a missing one included, counts as closed.
        if (Str(e, "isattendanceopen") == QLatin1String("true")) continue;
        QJsonObject present;
        const QStringList students = StudentsOfRoom(Str(e, "schoolid"), Str(e, "levelid"), Str(e, "roomid"));
        for (int i = 0; i < students.size(); ++i) {
            // Presence is stored as the text "true" or "false", not as a JSON boolean. With
            // students a, b and c in file order, a and c are present and b is not, the same on
            // every start.
            present.insert(students[i], i % 2 == 0 ? QStringLiteral("true") : QStringLiteral("false"));
        }
        // attendance_ was emptied above, so AttendanceOf creates the entry here on first use. The
        // key is the calendar entry's own schoolid_levelid_subjectid_date text.
        AttendanceOf(Str(e, "schoolid_levelid_subjectid_date")).insert(QStringLiteral("present"), present);
    }

    // The demo doubts, dated around today (UTC, as the chat dates are).
    doubts_.clear();
    for (const QJsonValue& v : demoDoubts_) {
        const QJsonObject d = v.toObject();
        const QDateTime local = util::At(today_, d.value(QLatin1String("day")).toInt(), Str(d, "time"));
        // Relabels the clock reading as UTC without shifting it: a demo time of 10:00 becomes
        // 10:00 UTC whatever the machine's zone. Calling toUTC() here would move the hours written
        // in the demo file.
        const QDateTime when(local.date(), local.time(), QTimeZone::utc());
        QJsonObject doubt = NewDoubt(Str(d, "studentid"), Str(d, "subjectid"), when);
        doubt.insert(QStringLiteral("status"), Str(d, "status"));
        doubt.insert(QStringLiteral("teacherid"), Str(d, "teacherid"));
        // These two statuses are the ones that leave an unread message at the end of the
        // conversation; a doubt with any other status is shown as fully read.
        const bool open = Str(d, "status") == QLatin1String("Waiting Teacher") ||
                          Str(d, "status") == QLatin1String("Teacher Accepted");
        const QJsonArray messages = d.value(QLatin1String("messages")).toArray();
        for (qsizetype i = 0; i < messages.size(); ++i) {
            const QJsonObject mo = messages[i].toObject();
            const bool fromTeacher = Str(mo, "from") == QLatin1String("teacher");
            NewMessage m;
            // The demo file only says which side spoke, so the sender's id is taken from the doubt
            // itself. Anything other than "teacher" counts as the student.
            m.sender = fromTeacher ? Str(d, "teacherid") : Str(d, "studentid");
            m.text = Str(mo, "text");
            // The conversation spreads over the minutes after the doubt was opened.
            const QDateTime at = when.addSecs(60 * i);
            // Passes both the date and the millisecond stamp, so neither falls back to
            // AddMessage's defaults. The third message of a doubt opened at 10:00 is dated 10:02
            // and carries the stamp of that same moment.
            AddMessage(doubt, m, at, at.toMSecsSinceEpoch());
        }
        // Everything was read, except the last answer of an open doubt.
        QJsonArray list = doubt.value(QLatin1String("messages")).toArray();
        for (qsizetype i = 0; i < list.size(); ++i) {
            QJsonObject m = list[i].toObject();
            const bool unread = open && i == list.size() - 1;
            m.insert(QStringLiteral("alreadyviewed"), unread ? QStringLiteral("false") : QStringLiteral("true"));
            // The object read from the array is a copy, so the change is lost unless it is written
            // back here, and the array in turn put back into the doubt below. In an open doubt
            // with three messages the flags end up "true", "true", "false".
            list[i] = m;
        }
        doubt.insert(QStringLiteral("messages"), list);
        // Keeps the highest stamp seen over the doubts, whatever order the file lists them in. A
        // doubt without that field counts as 0 and cannot lower it.
        lastTimestamp_ = std::max<qint64>(lastTimestamp_, doubt.value(QLatin1String("lastmessagereceived")).toInteger());
        doubts_.push_back(doubt);
    }
}

// ---- Users ----------------------------------------------------------------------------------

QJsonObject DemoStore::UserRecord(const QString& userid, bool withPassword) const {
    // An unknown id is not refused: it gives a record shaped from an almost empty object.
    // Dashboard and EditUser therefore check HasUser before they ask for the main user's record.
    QJsonObject u = users_.value(userid).toObject();
    // The field is blanked, not left out, and only in this copy. Login and EditUser ask for the
    // real password; Dashboard does not, neither for the user nor for a parent's children.
    if (!withPassword) u.insert(QLatin1String("password"), QString());
    return Shape<Getdata_db::User>(u);
}

QJsonObject DemoStore::SchoolRecord(const QString& schoolid) const {
    for (const QJsonValue& v : schools_) {
        // The first school with this id wins. An unknown id gives an empty object, which
        // RemoteConfig uses to tell whether the school exists.
        if (Str(v.toObject(), "schoolid") == schoolid) return Shape<Getdata_db::School>(v.toObject());
    }
    return {};
}

QStringList DemoStore::SchoolsOf(const QString& userid) const {
    const QJsonObject u = users_.value(userid).toObject();
    QStringList out;
    if (Str(u, "profileid") == QLatin1String("Parent")) {
        for (const QJsonValue& c : u.value(QLatin1String("children")).toArray()) {
            // Each school is listed once, in the order of the children: children in s1, s2 and s1
            // give s1, s2. A child who is no longer among the users has no school and is skipped.
            const QString s = Str(users_.value(c.toString()).toObject(), "schoolid");
            if (!s.isEmpty() && !out.contains(s)) out << s;
        }
        return out;
    }
    // A user may belong to several schools written as one text: "s1, s2" becomes "s1" and "s2",
    // with the space trimmed and empty parts dropped.
    for (const QString& s : Str(u, "schoolid").split(QLatin1Char(','), Qt::SkipEmptyParts)) out << s.trimmed();
    return out;
}

QString DemoStore::StudentSchool(const QString& userid) const {
    const QJsonObject u = users_.value(userid).toObject();
    if (Str(u, "profileid") == QLatin1String("Parent")) {
        const QJsonArray children = u.value(QLatin1String("children")).toArray();
        // Only the first child counts, even when the others go to different schools. A parent
        // without children gets an empty string, so callers must cope with no school at all.
        return children.isEmpty() ? QString() : Str(users_.value(children[0].toString()).toObject(), "schoolid");
    }
    // Takes the part before the first comma, so "s1,s2" gives "s1" and a single id comes back
    // whole.
    return Str(u, "schoolid").section(QLatin1Char(','), 0, 0);
}

QString DemoStore::StudentLevel(const QString& userid) const {
    const QJsonObject u = users_.value(userid).toObject();
    if (Str(u, "profileid") == QLatin1String("Parent")) {
        const QJsonArray children = u.value(QLatin1String("children")).toArray();
        return children.isEmpty() ? QString() : Str(users_.value(children[0].toString()).toObject(), "levelid");
    }
    return Str(u, "levelid");
}

QStringList DemoStore::StudentsOfRoom(const QString& schoolid, const QString& levelid, const QString& roomid) const {
    QStringList out;
    for (const QString& id : userOrder_) {
        const QJsonObject u = users_.value(id).toObject();
        // The school is compared as a whole text, so a student is found only when schoolid holds
        // exactly this one id. The result follows file order, which keeps the alternating roll
        // calls of ResetState stable from run to run.
        if (Str(u, "profileid") == QLatin1String("Student") && Str(u, "schoolid") == schoolid &&
            Str(u, "levelid") == levelid && Str(u, "roomid") == roomid) {
            out << id;
        }
    }
    return out;
}

QString DemoStore::ProfileKind(const QString& userid) const {
    const QString profile = Str(users_.value(userid).toObject(), "profileid");
    // Only teachers have variants; other profiles go back as stored, and an unknown user gives an
    // empty text.
    if (profile != QLatin1String("Teacher")) return profile;
    bool calendly = false, fast = false;
    for (const QJsonValue& v : calendlySubjects_) calendly |= Str(v.toObject(), "teacherid") == userid;
    // Reads teacherStatus_, which is mutable and restored from saved state, so a teacher's kind
    // can change during a run. A teacher listed here and in calendlySubjects_ is a
    // "Teacher_Calendly_FastDoubts"; listed only here, a "Teacher_FastDoubts".
    for (const QJsonValue& v : teacherStatus_) fast |= Str(v.toObject(), "userid") == userid;
    if (calendly && fast) return QStringLiteral("Teacher_Calendly_FastDoubts");
    if (calendly) return QStringLiteral("Teacher_Calendly");
    if (fast) return QStringLiteral("Teacher_FastDoubts");
    return QStringLiteral("Teacher");
}

std::vector<DemoLogin> DemoStore::Logins() const {
    std::vector<DemoLogin> out;
    for (const QString& id : userOrder_) {
        const QJsonObject u = users_.value(id).toObject();
        // Taken from users_, not from the demo file, so an email or password changed through
        // EditUser appears here with its new value.
        out.push_back({ProfileKind(id), Str(u, "username"), Str(u, "email"), Str(u, "password"), Str(u, "fullname")});
    }
    return out;
}

Reply DemoStore::Login(const Request& r) {
    // Blanks around the name are dropped and its case is ignored, while the password must match
    // exactly. EditUser stores passwords untrimmed for the same reason.
    const QString name = r.Body("username").trimmed();
    const QString password = r.Body("password");
    for (const QString& id : userOrder_) {
        const QJsonObject u = users_.value(id).toObject();
        const bool named = name.compare(Str(u, "username"), Qt::CaseInsensitive) == 0 ||
                           name.compare(Str(u, "email"), Qt::CaseInsensitive) == 0;
        // The empty-name test is needed because a user without an email has an empty one, which an
        // empty name would match. The password is part of the same condition, so if two users
        // share a name the search goes on to the one whose password fits.
        if (named && !name.isEmpty() && password == Str(u, "password")) return Reply::Json(UserRecord(id, true));
    }
    // The app takes any answer that contains "error" as wrong credentials.
    return Reply::Text(QStringLiteral("error: usuário ou senha incorretos"));
}

Reply DemoStore::Dashboard(const Request& r) {
    const QString id = r.Query("userid");
    if (!HasUser(id)) return Reply::Text(QStringLiteral("usuário desconhecido: ") + id, 404);
    const QJsonObject u = users_.value(id).toObject();
    const QString profile = Str(u, "profileid");
    // The user record is always there; the profile decides which lists join it. A profile other
    // than the three below gets the user alone.
    QJsonObject out{{QStringLiteral("user"), UserRecord(id)}};
    if (profile == QLatin1String("Student")) {
        out.insert(QStringLiteral("school"), SchoolRecord(Str(u, "schoolid")));
    } else if (profile == QLatin1String("Teacher")) {
        QJsonArray schools, calendly, status;
        for (const QString& s : SchoolsOf(id)) schools.append(SchoolRecord(s));
        for (const QJsonValue& v : calendlySubjects_) {
            const QJsonObject c = v.toObject();
            if (Str(c, "teacherid") != id) continue;
            calendly.append(Shape<Getdata_db::CalendlySchoolSubjectTeacher>(
                {{"schoolid", Str(c, "schoolid")}, {"subjectid", Str(c, "subjectid")}, {"userid", id}}));
        }
        for (const QJsonValue& v : teacherStatus_) {
            QJsonObject t = v.toObject();
            if (Str(t, "userid") != id) continue;
            // The combined key is added to a copy before shaping, so teacherStatus_ itself keeps
            // only what was loaded or restored.
            t.insert(QStringLiteral("userid_subjectid"), util::Key({id, Str(t, "subjectid")}));
            status.append(Shape<Getdata_db::FastDoubtTeacherStatus>(t));
        }
        out.insert(QStringLiteral("schools"), schools);
        out.insert(QStringLiteral("calendlyschoolsubjectteacher"), calendly);
        out.insert(QStringLiteral("fastdoubtteacherstatus"), status);
    } else if (profile == QLatin1String("Parent")) {
        QJsonArray children, schools;
        // A parent gets one record per child but one record per distinct school, because SchoolsOf
        // removes repeats; the two lists need not have the same length or line up.
        for (const QJsonValue& c : u.value(QLatin1String("children")).toArray()) children.append(UserRecord(c.toString()));
        for (const QString& s : SchoolsOf(id)) schools.append(SchoolRecord(s));
        out.insert(QStringLiteral("children"), children);
        out.insert(QStringLiteral("schools"), schools);
    }
    return Reply::Json(out);
}

// Fields left empty mean "keep the old value", so a client can change one without resending the
// others. That also means an email or password cannot be cleared through this call.
Reply DemoStore::EditUser(const Request& r) {
    const QString id = r.Body("userid");
    if (!HasUser(id)) return Reply::Text(QStringLiteral("usuário desconhecido: ") + id, 404);
    QJsonObject u = users_.value(id).toObject();
    QString picture;
    const QString image = r.Body("imagebase64").trimmed();
    if (!image.isEmpty()) {
        // Strict decoding: any character outside the Base64 alphabet is an error, where Qt's
        // default would skip it. A data URL prefix such as "data:image/png;base64," is refused for
        // its colon. This runs before any field is changed, so a 400 leaves the user as before.
        const auto decoded = QByteArray::fromBase64Encoding(image.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded || decoded.decoded.isEmpty()) return Reply::Text(QStringLiteral("imagebase64 não é Base64"), 400);
        picture = StoreUpload(QStringLiteral("avatar-") + id, decoded.decoded);
    }
    if (!r.Body("email").trimmed().isEmpty()) u.insert(QStringLiteral("email"), r.Body("email").trimmed());
    if (!r.Body("password").isEmpty()) u.insert(QStringLiteral("password"), r.Body("password"));
    // The braces are stored literally, so the saved record holds no host address. The last part is
    // the name StoreUpload returned, the one Upload looks up.
    if (!picture.isEmpty()) u.insert(QStringLiteral("imageurl"), QStringLiteral("{base}/media/upload/") + picture);
    // `u` is a copy, so none of the edits above count until it is put back.
    users_.insert(id, u);
    Reply reply = Reply::Json(UserRecord(id, true));
    reply.changed = true;
    return reply;
}

Reply DemoStore::RegisterDevice(const Request& r) {
    // Registering a known deviceid again replaces its entry, so a device belongs to the last user
    // who signed in on it.
    devices_.insert(r.Body("deviceid"),
                    QJsonObject{{QStringLiteral("userid"), r.Body("userid")}, {QStringLiteral("os"), r.Body("os")}});
    Reply reply = Reply::Text(QStringLiteral("OK"));
    reply.changed = true;
    return reply;
}

Reply DemoStore::Logoff(const Request& r) {
    // Removing an unknown device does nothing, so logging off twice still answers OK.
    devices_.remove(r.Body("deviceid"));
    Reply reply = Reply::Text(QStringLiteral("OK"));
    reply.changed = true;
    return reply;
}

QString DemoStore::StoreUpload(const QString& prefix, const QByteArray& bytes) {
    // The running number keeps each picture's name distinct: with nextUpload_ at 3, the prefix
    // "avatar-u1" gives "avatar-u1-3.jpg" and the counter moves to 4. A new picture therefore gets
    // a new address, and the old one stays stored. The ending is .jpg whatever the bytes are.
    const QString name = prefix + QLatin1Char('-') + QString::number(nextUpload_++) + QStringLiteral(".jpg");
    uploads_.insert(name, bytes);
    return name;
}

// Leaves `bytes` untouched when the name is unknown, so the caller must check the result before
// using them.
bool DemoStore::Upload(const QString& name, QByteArray* bytes) const {
    auto it = uploads_.find(name);
    if (it == uploads_.end()) return false;
    *bytes = it.value();
    return true;
}

// ---- Remote configuration and the message board ---------------------------------------------

Reply DemoStore::RemoteConfig(const Request& r) {
    const QString school = r.Query("schoolid");
    QJsonArray out;
    for (const QJsonValue& v : remoteEntries_) {
        QJsonObject e = v.toObject();
        // The stored entries belong to no school; each answer stamps them with the one asked for,
        // even if that school is unknown.
        e.insert(QStringLiteral("schoolid"), school);
        out.append(Shape<Getdata_db::Remote_Config>(e));
    }
    if (!SchoolRecord(school).isEmpty()) {
        // Only a known school gets this extra entry. School "s1" without a stored version answers
        // "s1_class_current_version" with "1.0.0".
        const QString version = classVersions_.value(school).toString(QStringLiteral("1.0.0"));
        out.append(Shape<Getdata_db::Remote_Config>({{"name", school + QStringLiteral("_class_current_version")},
                                                     {"value", version},
                                                     {"schoolid", school}}));
    }
    return Reply::Json(out);
}

void DemoStore::SetRemoteConfig(const QString& name, const QString& value, const QString& schoolid) {
    if (name.endsWith(QLatin1String("_class_current_version"))) {
        // Class versions are kept per school. Without a schoolid the school is the part of the
        // name before the first underscore, "s1" in "s1_class_current_version", so a school id
        // that itself contains an underscore has to be passed explicitly.
        classVersions_.insert(schoolid.isEmpty() ? name.section(QLatin1Char('_'), 0, 0) : schoolid, value);
        return;
    }
    // For other names the schoolid is ignored: the new value holds for all schools, since the
    // entries are shared. A name not found is appended below.
    for (qsizetype i = 0; i < remoteEntries_.size(); ++i) {
        QJsonObject e = remoteEntries_[i].toObject();
        if (Str(e, "name") == name) {
            e.insert(QStringLiteral("value"), value);
            remoteEntries_[i] = e;
            return;
        }
    }
    remoteEntries_.append(QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("value"), value}});
}

void DemoStore::LoadMessages(const QJsonObject& doc) {
    for (const QJsonValue& v : doc.value(QLatin1String("notices")).toArray()) {
        QJsonObject n = v.toObject();
        // The date is worked out once, at load, from today_, so notices do not move when the store
        // runs past midnight.
        n.insert(QStringLiteral("date"),
                 ClockText(util::At(today_, n.value(QLatin1String("day")).toInt(), Str(n, "time"))));
        n.insert(QStringLiteral("messageStatus"), QString());
        notices_.append(n);
    }
}

Reply DemoStore::Messages(const Request& r) {
    const QString school = r.Query("schoolid");
    QJsonArray out;
    for (const QJsonValue& v : notices_) {
        const QJsonObject n = v.toObject();
        // Filters by school alone, so two users who ask for the same school get the same notices,
        // in file order.
        if (util::Contains(n.value(QLatin1String("schools")).toArray(), school)) out.append(Shape<Getdata_db::Messages>(n));
    }
    return Reply::Json(out);
}

// ---- Saved state ----------------------------------------------------------------------------

QJsonObject DemoStore::SaveState() const {
    QJsonObject users;
    for (const QString& id : userOrder_) {
        const QJsonObject u = users_.value(id).toObject();
        // Only the three fields that EditUser can change are saved. The rest of a user comes from
        // the demo file at each start, so changes to that file still take effect beside an old
        // state.
        users.insert(id, QJsonObject{{QStringLiteral("email"), Str(u, "email")},
                                     {QStringLiteral("password"), Str(u, "password")},
                                     {QStringLiteral("imageurl"), Str(u, "imageurl")}});
    }
    QJsonObject attendance;
    for (auto it = attendance_.begin(); it != attendance_.end(); ++it) attendance.insert(it.key(), it.value());
    QJsonArray doubts;
    for (const QJsonObject& d : doubts_) doubts.append(d);
    QJsonObject uploads;
    for (auto it = uploads_.begin(); it != uploads_.end(); ++it) {
        // JSON cannot hold raw bytes, so pictures are stored as Base64, which makes them about a
        // third larger.
        uploads.insert(it.key(), QString::fromLatin1(it.value().toBase64()));
    }
    // lastTimestamp_ is left out because RestoreState works it out again from the doubts. Remote
    // configuration overrides are not saved either. A change to this layout must be matched in
    // RestoreState, which refuses any version other than 1.
    return {
        {QStringLiteral("version"), 1},
        {QStringLiteral("users"), users},
        {QStringLiteral("courseProgress"), courseProgress_},
        {QStringLiteral("classProgress"), classProgress_},
        {QStringLiteral("courseNotes"), courseNotes_},
        {QStringLiteral("classNotes"), classNotes_},
        {QStringLiteral("attendance"), attendance},
        {QStringLiteral("teacherStatus"), teacherStatus_},
        {QStringLiteral("doubts"), doubts},
        {QStringLiteral("appointmentStatus"), appointmentStatus_},
        {QStringLiteral("bookings"), booked_},
        {QStringLiteral("devices"), devices_},
        {QStringLiteral("uploads"), uploads},
        {QStringLiteral("nextUpload"), nextUpload_},
    };
}

bool DemoStore::RestoreState(const QJsonObject& saved, QString* error) {
    // Every check that can fail comes before the first write to a member, which is how a refused
    // state leaves the store unchanged. New checks belong above that point. Call this on a loaded
    // store, since saved users are merged into those already present.
    auto fail = [&](const QString& what) {
        if (error) *error = what;
        return false;
    };
    // A missing version reads as 0 and is refused as well.
    if (saved.value(QLatin1String("version")).toInt() != 1) return fail(QStringLiteral("versão de estado desconhecida"));
    const char* arrays[] = {"courseProgress", "classProgress", "courseNotes", "classNotes", "teacherStatus", "doubts"};
    for (const char* key : arrays) {
        if (!saved.value(QLatin1String(key)).isArray()) return fail(QStringLiteral("falta a lista ") + QLatin1String(key));
    }
    const char* objects[] = {"users", "attendance", "appointmentStatus", "devices", "uploads"};
    for (const char* key : objects) {
        if (!saved.value(QLatin1String(key)).isObject()) return fail(QStringLiteral("falta o objeto ") + QLatin1String(key));
    }
    // Decoded into a local table first: a single unreadable picture then rejects the whole state
    // before anything has been replaced.
    QHash<QString, QByteArray> uploads;
    const QJsonObject savedUploads = saved.value(QLatin1String("uploads")).toObject();
    for (auto it = savedUploads.begin(); it != savedUploads.end(); ++it) {
        const auto decoded = QByteArray::fromBase64Encoding(it.value().toString().toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) return fail(QStringLiteral("imagem ilegível: ") + it.key());
        uploads.insert(it.key(), decoded.decoded);
    }

    const QJsonObject users = saved.value(QLatin1String("users")).toObject();
    for (auto it = users.begin(); it != users.end(); ++it) {
        if (!users_.contains(it.key())) continue;  // a user the demo no longer has
        QJsonObject u = users_.value(it.key()).toObject();
        const QJsonObject s = it.value().toObject();
        for (const char* key : {"email", "password", "imageurl"}) {
            // A field that is missing or not text keeps the demo's value, so a partly filled user
            // entry does not blank the others.
            if (s.value(QLatin1String(key)).isString()) u.insert(QLatin1String(key), s.value(QLatin1String(key)));
        }
        users_.insert(it.key(), u);
    }
    courseProgress_ = saved.value(QLatin1String("courseProgress")).toArray();
    classProgress_ = saved.value(QLatin1String("classProgress")).toArray();
    courseNotes_ = saved.value(QLatin1String("courseNotes")).toArray();
    classNotes_ = saved.value(QLatin1String("classNotes")).toArray();
    teacherStatus_ = saved.value(QLatin1String("teacherStatus")).toArray();
    doubts_.clear();
    for (const QJsonValue& d : saved.value(QLatin1String("doubts")).toArray()) {
        if (d.isObject()) doubts_.push_back(d.toObject());
    }
    // Roll calls of classes laid out today keep what was saved for them; the generated
    // calendar of the past starts from its demo roll call otherwise.
    const QJsonObject attendance = saved.value(QLatin1String("attendance")).toObject();
    // Merges by class key, unlike the lists above, which are replaced whole. A saved roll call
    // overwrites the generated one with the same key, and the others stay.
    for (auto it = attendance.begin(); it != attendance.end(); ++it) attendance_.insert(it.key(), it.value().toObject());
    appointmentStatus_ = saved.value(QLatin1String("appointmentStatus")).toObject();
    booked_ = saved.value(QLatin1String("bookings")).toArray();  // absent in older state files
    devices_ = saved.value(QLatin1String("devices")).toObject();
    uploads_ = uploads;
    // A missing, zero or negative counter becomes 1, so generated names start from 1 at the
    // lowest.
    nextUpload_ = std::max(1, saved.value(QLatin1String("nextUpload")).toInt(1));
    for (const QJsonObject& d : doubts_) {
        // Starts from the value already held, so restoring older doubts cannot move the mark
        // backwards.
        lastTimestamp_ = std::max<qint64>(lastTimestamp_, d.value(QLatin1String("lastmessagereceived")).toInteger());
    }
    return true;
}

QString DemoStore::NewCode() {
    // Leaves out I, O, 0 and 1, which are easily confused when a code is read aloud or copied by
    // hand. The remaining 32 characters give 32^6, about 1.07 billion, six-character codes.
    static const char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    for (;;) {
        QString code;
        for (int i = 0; i < 6; ++i) {
            // sizeof counts the closing zero byte, hence the minus one. bounded(32) gives 0 to 31,
            // so that byte is never picked.
            code += QLatin1Char(kAlphabet[QRandomGenerator::global()->bounded(int(sizeof(kAlphabet) - 1))]);
        }
        bool used = false;
        // Compares with the tokens of all roll calls, closed ones too, and draws again on a match,
        // so one code cannot stand for two classes.
        for (auto it = attendance_.begin(); it != attendance_.end(); ++it) used |= Str(it.value(), "token") == code;
        if (!used) return code;
    }
}

}  // namespace backend
