// The REST side of the local back end, through the app's real HTTP client.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "BackendTestUtil.h"
#include "records/Getdata_db.h"

namespace dash {
// The three dashboard answers, as the login form reads them.
struct StudentUser {
    Shared<Getdata_db::User> user;
    Shared<Getdata_db::School> school;
};
// The macro lists the fields that the reader and the shape check work with, so a field added to
// the struct has to be added here too.
JSON_RECORD(StudentUser, user, school)
struct TeacherUser {
    Shared<Getdata_db::User> user;
    List<Getdata_db::School> schools;
    // This list and the next are more than data: whether each is empty decides the teacher's kind
    // in TeacherKind.
    List<Getdata_db::CalendlySchoolSubjectTeacher> calendlyschoolsubjectteacher;
    List<Getdata_db::FastDoubtTeacherStatus> fastdoubtteacherstatus;
};
JSON_RECORD(TeacherUser, user, schools, calendlyschoolsubjectteacher, fastdoubtteacherstatus)
struct ParentsUser {
    Shared<Getdata_db::User> user;
    // Children are complete user records, so they can be in different schools; the list below
    // holds those schools.
    List<Getdata_db::User> children;
    List<Getdata_db::School> schools;
};
JSON_RECORD(ParentsUser, user, children, schools)
}  // namespace dash

namespace backendtest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using RestTest = BackendTest;

// The teacher kind, derived from the dashboard the way the login form does it.
std::string TeacherKind(const dash::TeacherUser& t) {
    // The two lists give four outcomes. The case with both is tested first, because either of the
    // single tests would also match it: a teacher with one calendar subject and one on-duty entry
    // must not end up as "Teacher_Calendly".
    const bool calendly = t.calendlyschoolsubjectteacher.size() > 0, fast = t.fastdoubtteacherstatus.size() > 0;
    if (calendly && fast) return "Teacher_Calendly_FastDoubts";
    if (calendly) return "Teacher_Calendly";
    if (fast) return "Teacher_FastDoubts";
    return "Teacher";
}

TEST_F(RestTest, EveryProfileKindLogsInAndGetsItsDashboard) {
    struct Case {
        // profile is what the login answers; kind is finer for teachers and is worked out from the
        // dashboard. For students and parents the two are the same.
        std::string name, password, profile, kind;
        int schools;
    };
    // The four teachers cover the four combinations in TeacherKind. The parent and the last
    // teacher belong to two schools, so that lists longer than one are exercised.
    const std::vector<Case> cases = {
        {"ana.souza", "ana123", "Student", "Student", 1},
        {"PEDRO.LIMA@aurora.edu.br", "pedro123", "Student", "Student", 1},  // e-mail, any case
        {"marcia.oliveira", "marcia123", "Parent", "Parent", 2},
        {"carlos.mendes", "carlos123", "Teacher", "Teacher", 1},
        {"fernanda.rocha", "fernanda123", "Teacher", "Teacher_Calendly", 1},
        {"ricardo.alves", "ricardo123", "Teacher", "Teacher_FastDoubts", 1},
        {"juliana.martins", "juliana123", "Teacher", "Teacher_Calendly_FastDoubts", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpReply login = Post("/prod/login", {{"username", QString::fromStdString(c.name)},
                                                     {"password", QString::fromStdString(c.password)}});
        ASSERT_TRUE(login.Ok()) << login.error;
        // The answer is checked in two ways: against the record's fields here, and through the
        // app's reader below, whose result the remaining checks use.
        EXPECT_THAT(ShapeOf<Getdata_db::User>(Parse(login.text)), IsEmpty());
        Getdata_db::User user;
        std::string error;
        ASSERT_TRUE(json::Read(login.text, user, &error)) << error;
        EXPECT_EQ(user.profileid, c.profile);
        EXPECT_EQ(user.password, c.password);  // the login answer carries the user's own password

        // The user id comes from the login answer, so the dashboard is requested in the same order
        // as in the app: log in first, then ask by id.
        const HttpReply board = Get("/prod/user/dashboard", {{"userid", user.userid.Str()}});
        ASSERT_TRUE(board.Ok()) << board.error;
        // The dashboard has a different layout for each profile, so the profile from the login
        // decides which record it is read into.
        if (c.profile == "Student") {
            dash::StudentUser s;
            ASSERT_TRUE(json::Read(board.text, s, &error)) << error;
            EXPECT_THAT(ShapeOf<dash::StudentUser>(Parse(board.text)), IsEmpty());
            // The shape check accepts a nested record that is left out, so its presence has to be
            // asserted separately before it is used.
            ASSERT_TRUE(s.school);
            EXPECT_EQ(s.school->schoolid, user.schoolid);
            EXPECT_EQ(s.user->password, "");  // a dashboard is read by user id alone
        } else if (c.profile == "Parent") {
            dash::ParentsUser p;
            ASSERT_TRUE(json::Read(board.text, p, &error)) << error;
            EXPECT_THAT(ShapeOf<dash::ParentsUser>(Parse(board.text)), IsEmpty());
            ASSERT_EQ(p.children.size(), 2u);
            // Two children in different schools explain the two schools expected for this parent.
            EXPECT_NE(p.children[0]->schoolid, p.children[1]->schoolid);
            EXPECT_EQ(p.children[0]->password, "");
            EXPECT_EQ(static_cast<int>(p.schools.size()), c.schools);
        } else {
            dash::TeacherUser t;
            ASSERT_TRUE(json::Read(board.text, t, &error)) << error;
            EXPECT_THAT(ShapeOf<dash::TeacherUser>(Parse(board.text)), IsEmpty());
            EXPECT_EQ(TeacherKind(t), c.kind);
            EXPECT_EQ(static_cast<int>(t.schools.size()), c.schools);
            for (const auto& s : t.fastdoubtteacherstatus.Items()) {
                // The joined key has to agree with its parts, for example "u-ricardo_Matemática"
                // for that user and subject.
                EXPECT_EQ(s->userid_subjectid, s->userid.Str() + "_" + s->subjectid.Str());
            }
            // A teacher's school ids travel joined by ",".
            EXPECT_EQ(static_cast<int>(QString::fromStdString(user.schoolid.Str()).split(',').size()), c.schools);
        }
    }
}

TEST_F(RestTest, WrongCredentialsAnswerATextWithError) {
    // A wrong password, an unknown user and empty fields are all expected to give the same kind of
    // answer.
    for (const auto& [name, password] : std::vector<std::pair<QString, QString>>{
             {"ana.souza", "errada"}, {"ninguem", "ana123"}, {"", ""}}) {
        const HttpReply r = Post("/prod/login", {{"username", name}, {"password", password}});
        // A refused login still has a successful HTTP status; the failure is found in the text
        // alone, so a client that looks at the status would take it for a login.
        ASSERT_TRUE(r.Ok()) << r.error;
        EXPECT_NE(r.text.find("error"), std::string::npos) << r.text;
    }
}

// One GET of every path family, read against the app's own record declarations.
TEST_F(RestTest, EveryGetAnswersExactlyTheRecordShape) {
    const std::string juliana = "u-juliana";
    // Each row carries its own check, which returns the problems found, so one loop can handle
    // answers of different record types.
    struct Case {
        std::string path;
        QueryParams query;
        std::function<QStringList(const QJsonValue&)> check;
    };
    // The record type is passed as an empty tag object, because an argument can carry it into a
    // generic lambda without creating a record. The lambda returns the check that the table
    // stores.
    auto list = [](auto tag, int atLeast) {
        using T = typename decltype(tag)::type;
        // The minimum is captured by value, since the returned check runs long after this call has
        // ended.
        return [atLeast](const QJsonValue& v) { return ShapeOfList<T>(v, atLeast); };
    };
    auto one = [](auto tag) {
        using T = typename decltype(tag)::type;
        return [](const QJsonValue& v) { return ShapeOf<T>(v); };
    };
    using namespace Getdata_db;
    // Shared by the current and the historic calendar, which take the same query and differ in the
    // path.
    const QueryParams room3A = {{"schoolid", "aurora"}, {"levelid", "3Ano"}, {"subjectid", "Matemática"},
                                {"roomid", "3A"}, {"userid", "u-carlos"}};
    // The numbers are minimums, not exact counts, so demo data can be added without touching the
    // table. Each is at least 1, because an empty list would pass the shape check without testing
    // anything.
    const std::vector<Case> cases = {
        {"/prod/remoteconfig", {{"schoolid", "aurora"}}, list(std::type_identity<Remote_Config>{}, 5)},
        {"/prod/message", {{"userid", "u-ana"}, {"schoolid", "aurora"}}, list(std::type_identity<Messages>{}, 3)},
        {"/prod/course", {{"userid", "u-ana"}}, list(std::type_identity<HomeCourses>{}, 4)},
        {"/prod/course/all", {}, list(std::type_identity<AllCourses>{}, 5)},
        {"/prod/course/all/user", {{"userid", "u-ana"}}, one(std::type_identity<AllCourseslUser>{})},
        {"/prod/course/category", {{"userid", "u-ana"}, {"categoryid", "0"}, {"page", "0"}},
         one(std::type_identity<SeeAllCoursesCategory>{})},
        {"/prod/school/all", {{"schoolid", "aurora"}}, list(std::type_identity<AllSchool>{}, 6)},
        {"/prod/school/all/user", {{"schoolid", "aurora"}, {"userid", "u-ana"}}, one(std::type_identity<AllSchoolUser>{})},
        {"/prod/school/activity/level/teacher", {{"schoolid", "aurora"}}, list(std::type_identity<Activity_LevelID>{}, 6)},
        {"/prod/school/activity/level", {{"schoolid", "aurora"}, {"levelid", "3Ano"}, {"userid", "u-ana"}},
         list(std::type_identity<Activity>{}, 5)},
        {"/prod/fastdoubt/user", {{"userid", "u-ana"}}, one(std::type_identity<FastDoubtList>{})},
        {"/prod/fastdoubt/user/all/historic", {{"userid", "u-ana"}}, list(std::type_identity<FastDoubtUserId>{}, 2)},
        {"/prod/fastdoubt/subject", {{"subjectid", "Português"}, {"userid", juliana}},
         list(std::type_identity<FastDoubtSubjectId>{}, 1)},
        {"/prod/fastdoubt/subject/all/historic", {{"subjectid", "Matemática"}, {"userid", "u-ricardo"}},
         list(std::type_identity<FastDoubtSubjectId>{}, 1)},
        {"/prod/school/live/level/teacher", {{"schoolid", "aurora"}}, list(std::type_identity<LevelsSchools>{}, 6)},
        {"/prod/school/live/level/subject", {{"schoolid", "aurora"}, {"levelid", "3Ano"}, {"userid", "u-ana"}},
         list(std::type_identity<SchoolLiveSubjects>{}, 4)},
        {"/prod/school/live/level/subject/class",
         {{"schoolid", "aurora"}, {"levelid", "3Ano"}, {"subjectid", "AoVivo"}, {"userid", "u-ana"}},
         list(std::type_identity<SchoolLiveLevelSubjectClasses>{}, 3)},
        {"/prod/school/level/subject/class", {{"schoolid", "aurora"}, {"levelid", "3Ano"}, {"roomid", "3A"}, {"userid", "u-carlos"}},
         list(std::type_identity<ClassSubjectTeacherBySchoolidLevelidRoomid>{}, 1)},
        {"/prod/school/level/subject/class/calendar", room3A,
         list(std::type_identity<ClassCalendarBySchoolidLevelidSubjectid>{}, 4)},
        {"/prod/school/level/subject/class/calendar/all/historic", room3A,
         list(std::type_identity<ClassCalendarBySchoolidLevelidSubjectid>{}, 4)},
        {"/prod/school/level/subject/class/attendance",
         {{"schoolid", "aurora"}, {"levelid", "3Ano"}, {"subjectid", "Matemática"}, {"date", "2024-05-01 08:00:00"}},
         one(std::type_identity<UserAttendanceList>{})},
        {"/prod/calendly/user", {{"userid", "u-ana"}}, one(std::type_identity<CalendlyByUser>{})},
        {"/prod/calendly/user/all/schedule", {{"userid", "u-ana"}}, list(std::type_identity<CalendlyList>{}, 3)},
        {"/prod/calendly/user/all/historic", {{"userid", "u-ana"}}, list(std::type_identity<CalendlyList>{}, 1)},
        {"/prod/calendly/subject", {{"schoolid", "aurora"}, {"subjectid", "Física"}},
         list(std::type_identity<CalendlySchoolidAndSubject>{}, 2)},
        {"/prod/calendly/subject/all/schedule", {{"schoolid", "aurora"}, {"subjectid", "Física"}},
         list(std::type_identity<CalendlySchoolidAndSubject>{}, 2)},
        {"/prod/calendly/subject/all/historic", {{"schoolid", "aurora"}, {"subjectid", "Física"}},
         list(std::type_identity<CalendlySchoolidAndSubject>{}, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const HttpReply r = Get(c.path, c.query);
        // Stops at the first path that does not answer; the trace above names it.
        ASSERT_TRUE(r.Ok()) << r.status << " " << r.text;
        EXPECT_THAT(c.check(Parse(r.text)), IsEmpty());
        // Demo addresses are filled in with the server's own address. A leftover "{base}" would
        // still be a valid text, so the shape check cannot see it.
        EXPECT_EQ(r.text.find("{base}"), std::string::npos) << "addresses must name this server";
    }
    // Plain-text answers.
    const HttpReply code = Get("/prod/school/level/subject/class/calendar/token",
                               {{"schoolid", "aurora"}, {"levelid", "3Ano"}, {"subjectid", "Matemática"},
                                {"date", "2024-05-08 08:00:00"}, {"userid", "u-carlos"}});
    ASSERT_TRUE(code.Ok());
    // The code is six characters of plain text, which is why this path is not in the table of JSON
    // answers.
    EXPECT_EQ(code.text.size(), 6u);
}

TEST_F(RestTest, ReadsThroughTheAppsJsonReaderWithCompositeKeysAndFlags) {
    List<Getdata_db::AllSchool> tree;
    std::string error;
    // Goes through the reader into typed records, so the checks below also cover how nested lists
    // are filled.
    ASSERT_TRUE(json::ReadList(Get("/prod/school/all", {{"schoolid", "aurora"}}).text, tree, &error)) << error;
    // Picked by position, so the order of levels in the answer is part of what is tested: the
    // third one must be "3Ano".
    const auto& level = *tree[2];
    EXPECT_EQ(level.levelid, "3Ano");
    const auto& subject = *level.schoollevelsubjects[0];
    const auto& cls = *subject.schoollevelsubjectseasons[0]->schoollevelsubjectseasonclasses[0];
    // The address contains the port this server was given, so the expected value is built from the
    // running server and cannot be a constant.
    EXPECT_EQ(cls.url, server->restBase().toStdString() + "/media/clip.mp4");
    EXPECT_EQ(cls.position, 1);
    // Asserted before the element is read, since indexing an empty list would be invalid.
    ASSERT_EQ(cls.exercises.size(), 1u);
    // The id joins four parts in order: subject "Matemática", season "unidade1", class "aula1" and
    // exercise "ex1".
    EXPECT_EQ(cls.exercises[0]->courseid_seasonid_movieid_exerciseid, "Matemática_unidade1_aula1_ex1");

    List<Getdata_db::ClassCalendarBySchoolidLevelidSubjectid> calendar;
    ASSERT_TRUE(json::ReadList(Get("/prod/school/level/subject/class/calendar",
                                   {{"schoolid", "aurora"}, {"levelid", "3Ano"}, {"subjectid", "Matemática"},
                                    {"roomid", "3A"}, {"userid", "u-carlos"}})
                                   .text,
                               calendar, &error))
        << error;
    for (const auto& e : calendar.Items()) {
        // The key must be exactly the four fields joined with "_". It is rebuilt from the entry
        // itself, so the check holds for whatever day the calendar is laid out around.
        EXPECT_EQ(e->schoolid_levelid_subjectid_date,
                  e->schoolid.Str() + "_" + e->levelid.Str() + "_" + e->subjectid.Str() + "_" + e->date.Str());
        // The flag travels as one of two texts, not as a JSON boolean, so a comparison with a bool
        // would be wrong here.
        EXPECT_TRUE(e->isattendanceopen == "true" || e->isattendanceopen == "false");
        // A missing teacher record would get past the shape check, which allows nested records to
        // be left out.
        ASSERT_TRUE(e->teacherinfo);
    }
}

// Dates follow the day the back end starts: today's and the next classes are open, the past
// ones closed and filed by month.
TEST_F(RestTest, CalendarsAndActivitiesAreLaidOutAroundToday) {
    const QueryParams room = {{"schoolid", "aurora"}, {"levelid", "3Ano"}, {"subjectid", "Matemática"},
                              {"roomid", "3A"}, {"userid", "u-carlos"}};
    // Each entry is reduced to a short text so that a whole calendar can be compared in one go,
    // order included.
    QStringList current, historic, months;
    for (const QJsonValue& v : GetJson("/prod/school/level/subject/class/calendar", room).toArray()) {
        const QJsonObject e = v.toObject();
        // The first 10 characters are the day; the time of the class is dropped.
        current << e["date"].toString().left(10) + " " + e["isattendanceopen"].toString() + " " + e["teacherid"].toString();
    }
    for (const QJsonValue& v : GetJson("/prod/school/level/subject/class/calendar/all/historic", room).toArray()) {
        historic << v.toObject()["date"].toString().left(10);
        months << v.toObject()["filter"].toString();
    }
    // Today is 8 May. That day appears twice because two teachers have a class in the room, and
    // today's classes count as open. The class of 1 May is closed but still listed.
    EXPECT_THAT(current, ElementsAre("2024-05-01 false u-carlos", "2024-05-08 true u-carlos", "2024-05-08 true u-juliana",
                                     "2024-05-09 true u-carlos", "2024-05-10 true u-carlos", "2024-05-15 true u-carlos"));
    // The class of 1 May, seven days back, is in both lists, while the one of 24 April is found in
    // the historic list alone. Nothing from today or later is in it.
    EXPECT_THAT(historic, ElementsAre("2024-04-03", "2024-04-17", "2024-04-24", "2024-05-01"));
    // One month name for each historic entry, in the same order: three classes in April, one in
    // May.
    EXPECT_THAT(months, ElementsAre("Abril", "Abril", "Abril", "Maio"));

    QStringList scheduled;
    for (const QJsonValue& v :
         GetJson("/prod/school/activity/level", {{"schoolid", "aurora"}, {"levelid", "3Ano"}, {"userid", "u-ana"}}).toArray()) {
        const QJsonObject a = v.toObject();
        // Compares two yes-or-no results, so an activity must be scheduled exactly when its date
        // is today or later. Comparing texts works because year, month and day come in that order,
        // and a date followed by a time sorts after the bare "2024-05-08".
        EXPECT_EQ(a["status"].toString() == "Schedule", a["date"].toString() >= "2024-05-08") << a["date"].toString().toStdString();
        if (a["status"].toString() == "Schedule") scheduled << a["filter"].toString();
    }
    // The check in the loop would also hold if nothing were scheduled, so at least one such
    // activity is required.
    EXPECT_FALSE(scheduled.isEmpty());
}

TEST_F(RestTest, LivePageTakesRecordingsBySubjectTitleAndLiveClassesByAoVivo) {
    const QueryParams base = {{"schoolid", "aurora"}, {"levelid", "1EM"}, {"userid", "u-pedro"}};
    QStringList subjects;
    for (const QJsonValue& v : GetJson("/prod/school/live/level/subject", base).toArray()) {
        subjects << v.toObject()["subjectid"].toString();
    }
    // "AoVivo" stands beside the real subjects in the same list and is requested in the same way
    // below, though it selects live classes instead of recordings.
    EXPECT_THAT(subjects, ElementsAre("Matemática", "Português", "Física", "História", "AoVivo"));

    auto classes = [&](const QString& subject) {
        QueryParams q = base;
        // Inserted at index 2, which puts subjectid between levelid and userid in the query.
        q.insert(q.begin() + 2, {"subjectid", subject.toStdString()});
        return GetJson("/prod/school/live/level/subject/class", q).toArray();
    };
    const QJsonArray physics = classes("Física");
    ASSERT_EQ(physics.size(), 4);
    QStringList weeks;
    for (const QJsonValue& v : physics) {
        EXPECT_EQ(v.toObject()["subjectid"].toString(), "Física");
        // Keeps the first appearance of each week, so the result shows the groups in the order the
        // entries arrive.
        if (!weeks.contains(v.toObject()["filter"].toString())) weeks << v.toObject()["filter"].toString();
    }
    // Four recordings fall into two weeks, the newer one first. Today is Wednesday 8 May, so its
    // week runs from Monday 06/05 to Friday 10/05.
    EXPECT_THAT(weeks, ElementsAre("06/05 a 10/05", "29/04 a 03/05"));
    const QJsonArray live = classes("AoVivo");
    ASSERT_EQ(live.size(), 4);
    for (const QJsonValue& v : live) {
        // Live classes are tied to a room, so every one in this answer must be for the same room,
        // whatever its subject.
        EXPECT_EQ(v.toObject()["roomid"].toString(), "1EM-A");
        EXPECT_TRUE(v.toObject()["url"].toString().startsWith("https://"));
    }
}

// What the app posts changes what later GETs answer.
TEST_F(RestTest, PostsOfProgressAndNotesShowInTheNextDownload) {
    // This user has no course progress in the demo data, which is why a count of 1 is expected
    // after this post.
    ASSERT_EQ(Post("/prod/course/season/movie/user",
                   {{"courseid", "xadrez"}, {"seasonid", "t1"}, {"movieid", "v2"}, {"userid", "u-joao"},
                    {"videostatus", "completed"}, {"videowatched", "3000"}, {"exercisestatus", " "}})
                  .text,
              "OK");
    const QJsonObject note{{"movieid", "v2"}, {"courseid", "xadrez"}, {"seasonid", "t1"}, {"userid", "u-joao"},
                           {"message", "O cavalo anda em L"}, {"noteid", "00:00:02"}};
    ASSERT_EQ(Post("/prod/course/season/movie/user/note", note).text, "OK");
    // Every id stays the same and just the message differs, so the second post addresses the same
    // note.
    QJsonObject edited = note;
    edited["message"] = "O cavalo pula as outras peças";
    ASSERT_EQ(Post("/prod/course/season/movie/user/note", edited).text, "OK");

    Getdata_db::AllCourseslUser courses;
    std::string error;
    ASSERT_TRUE(json::Read(Get("/prod/course/all/user", {{"userid", "u-joao"}}).text, courses, &error)) << error;
    ASSERT_EQ(courses.movieseasonclassuserList.size(), 1u);
    // The server builds the key from the posted ids in this order: course, season, movie, user.
    EXPECT_EQ(courses.movieseasonclassuserList[0]->courseid_seasonid_movieid_userid, "xadrez_t1_v2_u-joao");
    EXPECT_EQ(courses.movieseasonclassuserList[0]->videostatus, "completed");
    ASSERT_EQ(courses.movieseasonclassusernoteList.size(), 1u);  // the edit replaced the note
    // A count of 1 alone would also fit if the second post had been ignored, so the message has to
    // be the edited one.
    EXPECT_EQ(courses.movieseasonclassusernoteList[0]->message, "O cavalo pula as outras peças");
    // The note's key is the progress key followed by its noteid, here the time "00:00:02", so a
    // user can have several notes on one video.
    EXPECT_EQ(courses.movieseasonclassusernoteList[0]->courseid_seasonid_movieid_userid_noteid,
              "xadrez_t1_v2_u-joao_00:00:02");

    ASSERT_EQ(Post("/prod/course/season/movie/user/note/delete", edited).text, "OK");
    ASSERT_TRUE(json::Read(Get("/prod/course/all/user", {{"userid", "u-joao"}}).text, courses, &error));
    // The answer is read into the same object as before, so 0 also shows that the earlier note
    // does not linger from the first read.
    EXPECT_EQ(courses.movieseasonclassusernoteList.size(), 0u);

    // The same round again for school classes, which are addressed by school, level, subject,
    // season and class instead of by course.
    const QJsonObject watched{{"classid", "aula2"}, {"seasonid", "unidade1"}, {"levelid", "3Ano"},
                              {"subjectid", "Matemática"}, {"schoolid", "aurora"}, {"userid", "u-ana"},
                              {"videostatus", "completed"}, {"videowatched", "3000"}, {"exercisestatus", " "}};
    ASSERT_EQ(Post("/prod/school/level/subject/season/class/user", watched).text, "OK");
    const QJsonObject classNote{{"classid", "aula2"}, {"seasonid", "unidade1"}, {"levelid", "3Ano"},
                                {"subjectid", "Matemática"}, {"schoolid", "aurora"}, {"message", "Tabuada do 6"},
                                {"noteid", "00:00:01"}, {"userid", "u-ana"}};
    ASSERT_EQ(Post("/prod/school/level/subject/season/class/user/note", classNote).text, "OK");
    Getdata_db::AllSchoolUser classes;
    ASSERT_TRUE(json::Read(Get("/prod/school/all/user", {{"schoolid", "aurora"}, {"userid", "u-ana"}}).text, classes, &error));
    // Counts the entries for this class whatever their status, so an update that added a second
    // entry would give 2.
    int completed = 0;
    for (const auto& p : classes.schoollevelsubjectseasonclassuserList.Items()) {
        if (p->classid == "aula2" && p->seasonid == "unidade1") {
            EXPECT_EQ(p->videostatus, "completed");  // replaced the demo's "watching"
            ++completed;
        }
    }
    EXPECT_EQ(completed, 1);
    // One note comes from the demo data and one from this test; the new one is last.
    ASSERT_EQ(classes.schoollevelsubjectseasonclassusernoteList.size(), 2u);
    EXPECT_EQ(classes.schoollevelsubjectseasonclassusernoteList[1]->schoolid_levelid_subjectid_seasonid_classid_userid_noteid,
              "aurora_3Ano_Matemática_unidade1_aula2_u-ana_00:00:01");
    ASSERT_EQ(Post("/prod/school/level/subject/season/class/user/note/delete", classNote).text, "OK");
    ASSERT_TRUE(json::Read(Get("/prod/school/all/user", {{"schoolid", "aurora"}, {"userid", "u-ana"}}).text, classes, &error));
    // Deleting must remove the posted note alone. A delete that went by user would leave 0 here.
    ASSERT_EQ(classes.schoollevelsubjectseasonclassusernoteList.size(), 1u);  // the demo's own note stays
    EXPECT_EQ(classes.schoollevelsubjectseasonclassusernoteList[0]->classid, "aula1");
}

TEST_F(RestTest, ProfileEditChangesLoginAndServesTheNewPicture) {
    // The macro is a string literal that the compiler joins with the path, so the test reads the
    // picture from the source tree wherever it is run.
    QFile picture(ESCOLA_SOURCE_DIR "/tests/data/picture.jpg");
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    const QByteArray jpeg = picture.readAll();
    const HttpReply edit = Post("/prod/user/edit", {{"userid", "u-maria"}, {"email", "maria@exemplo.com.br"},
                                                    {"password", "nova-senha"}, {"imagebase64", QString(jpeg.toBase64())}});
    // The answer to an edit is the updated user record, which saves a second login to learn the
    // new picture address.
    ASSERT_TRUE(edit.Ok()) << edit.text;
    Getdata_db::User user;
    ASSERT_TRUE(json::Read(edit.text, user));
    EXPECT_EQ(user.email, "maria@exemplo.com.br");

    // The old password must stop working at once, not merely be joined by the new one.
    EXPECT_NE(Post("/prod/login", {{"username", "maria.santos"}, {"password", "maria123"}}).text.find("error"),
              std::string::npos);
    // Logging in by the new e-mail shows that both changed values are used for the lookup.
    EXPECT_EQ(Post("/prod/login", {{"username", "maria@exemplo.com.br"}, {"password", "nova-senha"}}).text.find("error"),
              std::string::npos);

    // The address in the record is complete, so it is requested as it stands and not passed
    // through Url.
    const auto call = http.Get(user.imageurl.Str());
    const HttpReply served = Wait(call);
    ASSERT_TRUE(served.Ok()) << user.imageurl;
    // Compared byte for byte: the picture went up as base64 text and must come back as the
    // original file.
    EXPECT_EQ(QByteArray::fromStdString(served.text), jpeg);

    // An empty picture and password leave both as they are.
    ASSERT_TRUE(Post("/prod/user/edit", {{"userid", "u-maria"}, {"email", "maria@exemplo.com.br"},
                                         {"password", ""}, {"imagebase64", ""}})
                    .Ok());
    // Had the empty password been stored, this login would be refused. It uses the user name, so
    // it does not depend on the e-mail posted again above.
    EXPECT_EQ(Post("/prod/login", {{"username", "maria.santos"}, {"password", "nova-senha"}}).text.find("error"),
              std::string::npos);
}

TEST_F(RestTest, MediaServesTheClipAndAPictureForAnyName) {
    QFile clip(ESCOLA_SOURCE_DIR "/tests/data/clip.mp4");
    ASSERT_TRUE(clip.open(QIODevice::ReadOnly));
    // Both sides are read as raw bytes, since a video may contain any byte, including zero.
    EXPECT_EQ(QByteArray::fromStdString(Get("/media/clip.mp4").text), clip.readAll());
    const HttpReply png = Get("/media/img/curso-robotica.png");
    ASSERT_TRUE(png.Ok());
    const QImage image = QImage::fromData(QByteArray::fromStdString(png.text), "PNG");
    // The answer must decode as a PNG of this size, which a successful status alone would not
    // prove.
    EXPECT_EQ(image.size(), QSize(320, 180));
    // "%2F" is an escaped slash: decoded, the name would be "../segredo.png" and lead out of the
    // folder, so it is answered with 400 and not with a picture.
    EXPECT_EQ(Get("/media/img/..%2Fsegredo.png").status, 400);
    // Uploads behave differently from demo pictures: an unknown name gives 404 instead of a
    // picture.
    EXPECT_EQ(Get("/media/upload/nada.jpg").status, 404);
}

TEST_F(RestTest, DevicesAndTheSimpleChatPostAnswerOK) {
    // These answers are the bare text "OK", not JSON, so they are compared directly. The device is
    // registered first so that the logoff has one to remove.
    EXPECT_EQ(Post("/prod/user/device", {{"deviceid", "token-123"}, {"userid", "u-ana"}, {"os", "Android"}}).text, "OK");
    EXPECT_EQ(Post("/prod/logoff", {{"deviceid", "token-123"}}).text, "OK");
    EXPECT_EQ(Post("/prod/fastdoubt", {{"message", "oi"}, {"subjectid", "Matemática"}, {"userid", "u-ana"}}).text, "OK");
}

TEST_F(RestTest, BadRequestsGetAShortClientError) {
    // The query is used for GET rows and the body for POST rows; the other one stays empty.
    struct Case {
        std::string method, path;
        QueryParams query;
        std::string body;
        int status;
    };
    // Three families of status: 404 for an unknown path or for an id that does not exist, 400 for
    // input that is missing, of the wrong type or not parseable, and 405 for a known path with the
    // other method. The password 12 as a number is refused rather than turned into text, and "***"
    // is refused because it is not base64.
    const std::vector<Case> cases = {
        {"GET", "/prod/nada", {}, "", 404},
        {"GET", "/fora/do/prod", {}, "", 404},
        {"GET", "/prod/user/dashboard", {}, "", 400},                        // missing query key
        {"GET", "/prod/user/dashboard", {{"userid", "ninguem"}}, "", 404},    // unknown user
        {"GET", "/prod/school/all", {{"schoolid", "lua"}}, "", 404},
        {"GET", "/prod/school/level/subject/class/attendance",
         {{"schoolid", "aurora"}, {"levelid", "3Ano"}, {"subjectid", "Matemática"}, {"date", "1999-01-01 00:00:00"}}, "", 404},
        {"GET", "/prod/course/category", {{"userid", "u-ana"}, {"categoryid", "99"}, {"page", "0"}}, "", 404},
        {"POST", "/prod/login", {}, "isto não é JSON", 400},
        {"POST", "/prod/login", {}, "[1,2]", 400},
        {"POST", "/prod/login", {}, R"({"username":"ana.souza"})", 400},     // missing field
        {"POST", "/prod/login", {}, R"({"username":"ana.souza","password":12})", 400},
        {"POST", "/prod/school/level/subject/class/attendance/user", {},
         R"({"levelid":"3Ano","subjectid":"Matemática","schoolid":"aurora","roomid":"3A","teacherid":"u-carlos","date":"x","useridPresentList":"u-ana"})",
         400},
        {"POST", "/prod/course/season/movie/user", {},
         R"({"courseid":"nada","seasonid":"t1","movieid":"v1","userid":"u-ana","videostatus":"completed","videowatched":"1"})", 404},
        {"POST", "/prod/user/edit", {}, R"({"userid":"u-ana","email":"","password":"","imagebase64":"***"})", 400},
        {"POST", "/prod/calendly/status", {}, R"({"userid":"u-ana","schoolid_subjectid_date":"nada"})", 404},
        {"POST", "/prod/user/dashboard", {}, "{}", 405},
        {"GET", "/prod/login", {}, "", 405},
        {"POST", "/admin/nada", {}, "", 404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method + " " + c.path + " " + c.body);
        // Bodies go out as written, since building them from a JSON object would make the
        // malformed ones impossible.
        const HttpReply r = c.method == "GET" ? Get(c.path, c.query) : PostText(c.path, c.body);
        EXPECT_EQ(r.status, c.status) << r.text;
        // The app may show or log the answer, so an error has to carry some text besides its
        // status.
        EXPECT_FALSE(r.text.empty());
    }
    // Still serving after all of that.
    EXPECT_TRUE(Get("/prod/course/all").Ok());
}

TEST_F(RestTest, LogsRequestLinesButNeverBodies) {
    // Drops the lines of the start so that what is searched below comes from the four requests.
    logLines.clear();
    // The answer to a login contains the password as well, so the search for "ana123" covers
    // answers and not just what was posted.
    Post("/prod/login", {{"username", "ana.souza"}, {"password", "ana123"}});
    Post("/prod/user/edit", {{"userid", "u-ana"}, {"email", ""}, {"password", "segredo-novo"}, {"imagebase64", ""}});
    Post("/prod/user/device", {{"deviceid", "token-secreto"}, {"userid", "u-ana"}, {"os", "Android"}});
    Get("/prod/course", {{"userid", "u-ana"}});
    // Joined into one text so that each search covers all lines at once.
    const QString all = logLines.join('\n');
    EXPECT_TRUE(all.contains("POST /prod/login -> 200"));
    // Unlike bodies, query strings are part of the line, so the user id is visible in it.
    EXPECT_TRUE(all.contains("GET /prod/course?userid=u-ana -> 200"));
    for (const char* secret : {"ana123", "segredo-novo", "token-secreto"}) EXPECT_FALSE(all.contains(secret)) << secret;
    // Also makes sure that back() below has an element to return.
    ASSERT_GE(server->served().size(), 4u);
    EXPECT_EQ(server->served().back().path, "/prod/course");
    // The query is recorded apart from the path and without the question mark, so tests can
    // compare the two separately.
    EXPECT_EQ(server->served().back().query, "userid=u-ana");
}

}  // namespace
}  // namespace backendtest
