#pragma once
// The demo school network in memory: read from the JSON files of backend/demo, dates laid out
// around the day the back end starts, and changed by what the app posts. It knows nothing of
// sockets: each REST call and each WebSocket message gives a Reply, whose pushes the server
// delivers to the users' connections.
#include <functional>
#include <vector>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

namespace backend {

// A text for one user's WebSocket connection.
struct Push {
    QString userid;
    QString text;
    bool toSender = false;  // an answer to the connection that sent the message, whoever it is
};

struct Request {
    QString method;
    QString path;      // after "/prod", e.g. "/course/all"
    QUrlQuery query;
    QJsonObject body;  // POST only

    QString Query(const char* key) const;
    QString Body(const char* key) const;
    QStringList BodyList(const char* key) const;
};

struct Reply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    std::vector<Push> pushes;
    bool changed = false;  // the state changed: worth saving

    static Reply Json(const QJsonValue& value);
    static Reply Text(const QString& text, int status = 200);
    static Reply Bytes(QByteArray bytes, QByteArray type);
};

class DemoStore;

// One REST path under "/prod" with what a request must carry.
struct Route {
    const char* method;
    const char* path;
    std::vector<const char*> query;   // required query keys
    std::vector<const char*> body;    // required text fields of the JSON body
    std::vector<const char*> arrays;  // required array fields of the JSON body
    Reply (DemoStore::*handler)(const Request&);
};

// Every REST path the app uses.
const std::vector<Route>& Routes();

// Dates as the REST answers carry them ("2024-05-04 10:00:00") and as the chat does
// ("2024-05-04-10-00-00").
QString ClockText(const QDateTime& t);
QString ChatDateText(const QDateTime& utc);
QString MonthName(int month);  // "Janeiro" ... "Dezembro"

struct DemoLogin {
    QString profile;  // the profile kind the app will derive ("Teacher_Calendly", ...)
    QString username;
    QString email;
    QString password;
    QString fullname;
};

class DemoStore {
public:
    DemoStore();

    // Reads every demo file; dates are laid out around `today`. On failure the store is empty
    // and `error` names the file and what is wrong.
    bool Load(const QString& demoDir, const QDate& today, QString* error);
    bool Loaded() const { return loaded_; }

    // The mutable part (progress, notes, roll calls, profile edits, doubts, appointments,
    // devices, pictures). Restore leaves the store as it was when `saved` does not fit.
    QJsonObject SaveState() const;
    bool RestoreState(const QJsonObject& saved, QString* error);

    // The wall clock; tests may pin it.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    std::vector<DemoLogin> Logins() const;
    QString ProfileKind(const QString& userid) const;

    // REST handlers (Routes() binds them).
    Reply Login(const Request& r);
    Reply Dashboard(const Request& r);
    Reply EditUser(const Request& r);
    Reply RegisterDevice(const Request& r);
    Reply Logoff(const Request& r);
    Reply RemoteConfig(const Request& r);
    Reply Messages(const Request& r);
    Reply HomeRows(const Request& r);
    Reply Catalogue(const Request& r);
    Reply CourseProgress(const Request& r);
    Reply Category(const Request& r);
    Reply SchoolTree(const Request& r);
    Reply ClassProgress(const Request& r);
    Reply CourseWatched(const Request& r);
    Reply ClassWatched(const Request& r);
    Reply CourseNote(const Request& r);
    Reply CourseNoteDelete(const Request& r);
    Reply ClassNote(const Request& r);
    Reply ClassNoteDelete(const Request& r);
    Reply ActivityLevels(const Request& r);
    Reply Activities(const Request& r);
    Reply LiveLevels(const Request& r);
    Reply LiveSubjects(const Request& r);
    Reply LiveClasses(const Request& r);
    Reply RoomSubjects(const Request& r);
    Reply Calendar(const Request& r);
    Reply CalendarHistory(const Request& r);
    Reply Attendance(const Request& r);
    Reply NewToken(const Request& r);
    Reply SavePresence(const Request& r);
    Reply SendToken(const Request& r);
    Reply StudentAppointments(const Request& r);
    Reply StudentAppointmentsAll(const Request& r);
    Reply StudentAppointmentsHistory(const Request& r);
    Reply SubjectAppointments(const Request& r);
    Reply SubjectAppointmentsHistory(const Request& r);
    Reply FinishAppointment(const Request& r);

    // The stand-in for the scheduling service's booking page ("/agendar/<subject path>"): GET
    // shows the form for the query's name, email and a1 (the student's id); POST books it.
    Reply BookingPage(const QString& method, const QString& subjectPath, const QUrlQuery& query,
                      const QByteArray& formBody);
    // How long a booked appointment waits for its meeting room (its link reads "null" until then).
    qint64 roomDelaySeconds = 30;
    Reply StudentDoubts(const Request& r);
    Reply StudentDoubtHistory(const Request& r);
    Reply SubjectDoubts(const Request& r);
    Reply SubjectDoubtHistory(const Request& r);
    Reply UploadImage(const Request& r);
    Reply HistoricMessage(const Request& r);

    // One JSON message of the WebSocket back end ("create_fastdoubt", "chat_message", ...).
    // "updateconnectionid" and "ping" belong to the connection and are the server's.
    Reply OnSocketMessage(const QString& type, const QJsonObject& message);

    // Pictures the app uploaded ("/media/upload/NAME").
    bool Upload(const QString& name, QByteArray* bytes) const;

    // Test and demo hook: overrides one remote-configuration value.
    void SetRemoteConfig(const QString& name, const QString& value, const QString& schoolid);
    // Test and demo hook: a teacher's on-duty state for a subject ("Available", "Unavailable");
    // an empty status takes the subject off the teacher's list.
    void SetTeacherStatus(const QString& userid, const QString& subjectid, const QString& status);
    // Test and demo hook: closes a class's roll call (its schoolid_levelid_subjectid_date), so
    // that a code typed for it answers "attendance not open"; false for an unknown class.
    bool CloseRollCall(const QString& key);

private:
    struct Room {
        QString schoolid, levelid, roomid, substitute;
        std::vector<std::pair<QString, QString>> subjects;  // subject, teacher
    };

    bool LoadUsers(const QJsonObject& doc, QString* error);
    bool LoadSchool(const QJsonObject& doc, QString* error);
    bool LoadCourses(const QJsonObject& doc, QString* error);
    void LoadActivities(const QJsonObject& doc);
    void LoadMessages(const QJsonObject& doc);
    void LoadRollCall(const QJsonObject& doc);
    void LoadAppointments(const QJsonObject& doc);
    void LoadFastDoubts(const QJsonObject& doc);
    void ResetState();

    // Users.
    bool HasUser(const QString& userid) const { return users_.contains(userid); }
    QJsonObject UserRecord(const QString& userid, bool withPassword = false) const;
    QJsonObject SchoolRecord(const QString& schoolid) const;
    QStringList SchoolsOf(const QString& userid) const;
    // A student's own school and year; a parent's are those of the first child.
    QString StudentSchool(const QString& userid) const;
    QString StudentLevel(const QString& userid) const;
    QStringList StudentsOfRoom(const QString& schoolid, const QString& levelid, const QString& roomid) const;

    // Courses and classes.
    QJsonObject CourseRecord(const QJsonObject& course) const;  // Courses / CategoryCoursesList fields
    double CourseShare(const QString& userid, const QJsonObject& course) const;
    bool HasMovie(const QString& courseid, const QString& seasonid, const QString& movieid) const;
    QJsonArray LevelsOf(const QString& schoolid) const;  // {schoolid, levelid, title, position}

    // Roll call.
    QJsonObject CalendarEntry(const QString& key) const;  // empty when there is none
    QJsonObject CalendarRecord(const QJsonObject& entry, bool withTeacher) const;
    QJsonObject& AttendanceOf(const QString& key) { return attendance_[key]; }
    QString SubjectIdFor(const QString& school, const QString& level, const QString& idOrTitle) const;
    Reply CalendarList(const Request& r, bool historic);

    // Appointments.
    QJsonObject AppointmentRecord(const QJsonObject& a) const;
    QString AppointmentStatus(const QJsonObject& a) const;
    Reply AppointmentList(const std::function<bool(const QJsonObject&)>& keep) const;
    QJsonArray AllAppointments() const;  // the demo's, then the booked ones
    QJsonArray BookingSubjects(const QString& student) const;  // the subjects offered to a student
    QStringList FreeTimes(const QJsonObject& subject) const;   // "yyyy-MM-dd HH:mm" texts
    QString BookingForm(const QString& path, const QUrlQuery& query, const QString& problem) const;

    // Fast doubts.
    QJsonObject* Doubt(const QString& id);
    QStringList TeachersOf(const QString& subjectid, const QString& schoolid) const;
    QStringList PartiesOf(const QJsonObject& doubt) const;  // student, then teacher(s)
    QJsonObject DoubtForStudent(const QJsonObject& d) const;
    QJsonObject DoubtForTeacher(const QJsonObject& d) const;
    QJsonArray DoubtSubjects(const QString& userid) const;
    Reply DoubtsOfSubject(const Request& r, bool historic);
    qint64 NextTimestamp();
    QJsonObject NewDoubt(const QString& student, const QString& subject, QDateTime utc);
    struct NewMessage {
        QString sender, text, uuid, filetype = QStringLiteral("message"), fileurl = QStringLiteral(" "), thumburl;
    };
    // Appends a message at `utc` (now when invalid) and returns it.
    QJsonObject AddMessage(QJsonObject& doubt, const NewMessage& m, QDateTime utc = {}, qint64 timestamp = 0);
    Reply CreateDoubt(const QString& student, const QString& subject, const NewMessage& first);
    static QString Refresh() { return QStringLiteral("refresh_fastdoubt"); }

    QString StoreUpload(const QString& prefix, const QByteArray& bytes);
    // True when some doubt holds a message with this uuid.
    bool HasMessage(const QString& uuid) const;
    static constexpr qsizetype kMaxUploadBase64 = 8 * 1024 * 1024;
    QString NewCode();

    bool loaded_ = false;
    QDate today_;

    // Demo data, fixed for a run.
    QJsonArray schools_;
    QStringList userOrder_;
    QJsonObject demoUsers_;              // userid -> user as in the demo file
    QHash<QString, QJsonArray> tree_;    // schoolid -> list of AllSchool
    QJsonArray levels_;                  // the level definitions of school.json
    QJsonObject schoolLevels_;           // schoolid -> [levelid]
    QJsonArray catalogue_;               // AllCourses
    QJsonArray rows_;                    // HomeCourses
    QJsonArray activities_;              // generated Activity records (+ "schools"/"levels" not kept)
    QJsonArray notices_;                 // Messages + "schools"
    QJsonArray remoteEntries_;
    QJsonObject classVersions_;
    std::vector<Room> rooms_;
    QJsonArray calendar_;                // generated calendar entries
    QJsonArray liveClasses_;             // SchoolLiveLevelSubjectClasses of "AoVivo"
    QJsonArray recordedClasses_;         // SchoolLiveLevelSubjectClasses of the subjects
    QJsonArray calendlySubjects_;        // + "levels", "teacherid"
    QJsonArray appointments_;            // CalendlyList fields + "studentid"
    QJsonArray fastSubjects_;
    QJsonArray demoTeacherStatus_;
    QJsonArray demoDoubts_;              // as in the demo file
    QJsonArray demoCourseProgress_, demoClassProgress_, demoCourseNotes_, demoClassNotes_;

    // Mutable state.
    QJsonObject users_;                  // userid -> user
    QJsonArray courseProgress_, classProgress_, courseNotes_, classNotes_;
    QHash<QString, QJsonObject> attendance_;  // class key -> {token, tokenBy, open, present{}, online{}, when{}}
    QJsonArray teacherStatus_;
    std::vector<QJsonObject> doubts_;
    QJsonObject appointmentStatus_;      // appointment key -> status
    QJsonArray booked_;                  // appointments booked on the stand-in page (+ "roomAt")
    QJsonObject devices_;                // push token -> {userid, os}
    QHash<QString, QByteArray> uploads_;
    qint64 lastTimestamp_ = 0;
    int nextUpload_ = 1;
};

}  // namespace backend
