// Every record type against the published model: constructor defaults (what "{}" reads as),
// and the field names, order and types.
#include <gtest/gtest.h>

#include <map>

#include "RecordSamples.h"

namespace {

using namespace Getdata_db;

// Reads "{}" into a fresh record of type T and returns it as text. The type appears only in the
// template argument, so every instance has the same signature and can be stored as a plain
// function pointer in one table. For Login, the read leaves user empty and the returned text is
// {"user":null}.
template <class T>
std::string ReadEmptyObject() {
    // The record starts from its constructor, and with no keys in the input nothing should change
    // it afterwards.
    T record;
    std::string error;
    // The EXPECT form is required here: the ASSERT macros leave with a plain return, which does
    // not compile in a function that returns a string. After a failure the function carries on and
    // still returns text for the caller to compare.
    EXPECT_TRUE(json::Read("{}", record, &error)) << error;
    // This shows that reading adds nothing of its own. It cannot show that the constructor's
    // values are the right ones, because both sides come from the same constructor; that is left
    // to the literal text in the table.
    EXPECT_EQ(record, T{}) << "a key that is missing must keep the constructor's value";
    // Writing the record makes every field visible in one string, including the difference between
    // absent (null), empty ("") and one blank (" ").
    return json::Write(record);
}

// One row for each record type. The row itself is not a template: the type is hidden behind the
// function pointer, which lets records with unrelated fields share one array and one loop.
struct DefaultsRow {
    const char* type;
    // Called only when the test runs, so filling the table neither reads nor writes any record.
    std::string (*read)();
    // The complete written form, compared character by character. Spaces between tokens or a
    // different field order would make the row fail.
    const char* expected;
};

// Builds a row from the type alone, so the name shown on failure and the function that runs cannot
// drift apart. The expected text may contain commas because a raw string literal is a single token
// to the preprocessor. ROW(Login, ...) becomes a row holding "Login", &ReadEmptyObject<Login> and
// the text.
#define ROW(T, json) DefaultsRow{#T, &ReadEmptyObject<T>, json}

// null: absent; "" and " " as the constructor sets them; nested records with their own defaults.
const DefaultsRow kDefaults[] = {
    ROW(User, R"({"userid":null,"password":null,"email":null,"fullname":null,"username":null,"levelid":null,"imageurl":null,"roomid":null,"profileid":null,"schoolid":null})"),
    ROW(StudentInfo, R"({"userid":null,"password":null,"email":null,"fullname":null,"username":null,"levelid":null,"imageurl":null,"roomid":null,"profileid":null,"schoolid":null})"),
    ROW(TeacherInfo, R"({"userid":null,"password":null,"email":null,"fullname":null,"username":null,"levelid":null,"imageurl":null,"roomid":null,"profileid":null,"schoolid":null})"),
    ROW(School, R"({"schoolid":null,"name":null,"city":null,"planid":null})"),
    ROW(StudentSchoolInfo, R"({"schoolid":"","name":"","city":"","planid":""})"),
    ROW(CalendlySchoolSubjectTeacher, R"({"schoolid":null,"subjectid":null,"userid":null})"),
    ROW(FastDoubtTeacherStatus, R"({"userid_subjectid":null,"subjectid":null,"userid":null,"status":null})"),
    ROW(EditUser, R"({"userid":null,"email":null,"password":null,"imagebase64":null})"),
    ROW(Login, R"({"user":null})"),
    ROW(HomeCourses, R"({"title":null,"id":null,"position":0,"type":null,"courses":null})"),
    ROW(Courses, R"({"courseid":null,"title":null,"description":null,"thumburl":null,"teaserurl":null,"levelidlist":null,"comingsoon":null,"profileid":null,"priority":0,"currenttoprankingposition":0,"progressSeason":0})"),
    ROW(AllCourses, R"({"courseid":null,"title":null,"description":null,"thumburl":null,"teaserurl":null,"levelidlist":null,"comingsoon":null,"profileid":null,"priority":0,"currenttoprankingposition":0,"allVideos":0,"watchedVideos":0,"progressSeason":0,"courseseasons":null})"),
    ROW(CoursesSeasons, R"({"courseid_seasonid":null,"title":null,"description":null,"courseid":null,"seasonid":null,"position":0,"allVideos":0,"watchedVideos":0,"progressSeason":0,"courseseasonmovies":null})"),
    ROW(CoursesSeasonMovies, R"({"courseid_seasonid_movieid":null,"title":null,"description":null,"movieid":null,"courseid":null,"seasonid":null,"url":null,"videotype":null,"videoduration":null,"thumb":null,"exerciseshortmessage":null,"position":0,"filter":null,"movieseasonclassuser":{"courseid_seasonid_movieid_userid":null,"movieid":null,"courseid":null,"seasonid":null,"userid":null,"videostatus":" ","videowatched":" "},"notes":null,"exercises":null})"),
    ROW(MovieSeasonClassUser, R"({"courseid_seasonid_movieid_userid":null,"movieid":null,"courseid":null,"seasonid":null,"userid":null,"videostatus":" ","videowatched":" "})"),
    ROW(AllCourseslUser, R"({"movieseasonclassuserList":null,"movieseasonclassusernoteList":null})"),
    ROW(Notes_Courses, R"({"courseid_seasonid_movieid_userid_noteid":null,"message":null,"movieid":null,"courseid":null,"seasonid":null,"userid":null,"noteid":null})"),
    ROW(Exercises, R"({"courseid_seasonid_movieid_exerciseid":null,"movieid":null,"question":null,"options":null,"exerciseid":null,"courseid":null,"seasonid":null,"answer":null,"questiontype":null,"contenttype":null,"url":null,"position":0})"),
    ROW(SeeAllCoursesCategory, R"({"pages":null,"categorycourseList":null})"),
    ROW(CategoryCoursesList, R"({"courseid":null,"title":null,"description":null,"thumburl":null,"teaserurl":null,"levelidlist":null,"comingsoon":null,"profileid":null,"priority":0,"currenttoprankingposition":0,"userprogress":null,"progressSeason":0})"),
    ROW(AllSchool, R"({"schoolid":null,"levelid":null,"title":null,"position":0,"schoollevelsubjects":null})"),
    ROW(SchoolLevelSubjects, R"({"schoolid":null,"levelid":null,"subjectid":null,"title":null,"description":null,"position":0,"schoollevelsubjectseasons":null})"),
    ROW(SchoolLevelSubjectSeasons, R"({"schoolid":null,"levelid":null,"subjectid":null,"seasonid":null,"title":null,"description":null,"position":0,"schoollevelsubjectseasonclasses":null})"),
    ROW(SchoolLevelSubjectSeasonClasses, R"({"schoolid":null,"levelid":null,"subjectid":null,"classid":null,"seasonid":null,"title":null,"description":null,"url":null,"videotype":null,"thumb":null,"videoduration":null,"exerciseshortmessage":null,"position":0,"schoollevelsubjectseasonclassuser":{"schoolid":null,"levelid":null,"subjectid":null,"classid":null,"userid":null,"seasonid":null,"videostatus":" ","videowatched":" "},"notes":null,"exercises":null})"),
    ROW(SchoolLevelSubjectSeasonClassUser, R"({"schoolid":null,"levelid":null,"subjectid":null,"classid":null,"userid":null,"seasonid":null,"videostatus":" ","videowatched":" "})"),
    ROW(AllSchoolUser, R"({"schoollevelsubjectseasonclassuserList":null,"schoollevelsubjectseasonclassusernoteList":null})"),
    ROW(Notes_Subjects, R"({"schoolid_levelid_subjectid_seasonid_classid_userid_noteid":null,"message":null,"schoolid":null,"levelid":null,"subjectid":null,"classid":null,"seasonid":null,"userid":null,"noteid":null})"),
    ROW(LevelsSchools, R"({"schoolid":null,"levelid":null,"title":null,"position":0})"),
    ROW(SchoolLiveSubjects, R"({"schoolid":null,"levelid":null,"subjectid":null,"title":null,"description":null,"position":0,"profileid":null,"visibility":null})"),
    ROW(SchoolLiveLevelSubjectClasses, R"({"schoolid":null,"levelid":null,"subjectid":null,"classid":null,"title":null,"description":null,"url":null,"videotype":null,"thumb":null,"roomid":null,"profileid":null,"videoduration":null,"filter":null})"),
    ROW(SchoolLiveSubjectsClass, R"({"schoolid":null,"levelid":null,"subjectid":null,"title":null,"description":null,"position":0,"schoollivelevelsubjectclasses":null})"),
    ROW(ClassSubjectTeacherBySchoolidLevelidRoomid, R"({"schoolid":null,"levelid":null,"teacherid":null,"roomid":null,"subjectid":null,"title":null})"),
    ROW(ClassCalendarBySchoolidLevelidSubjectid, R"({"schoolid_levelid_subjectid_date":"","schoolid":"","levelid":"","date":"","teacherid":"","enddate":"","attendancetoken":"","startdate":"","roomid":"","isattendanceopen":"","subjectid":"","filter":"","teacherinfo":null})"),
    ROW(SchoolLevelSubjectClassCalendar, R"({"schoolid_levelid_subjectid_date":"","schoolid":"","levelid":"","date":"","teacherid":"","enddate":"","attendancetoken":"","startdate":"","roomid":"","isattendanceopen":"","subjectid":"","filter":""})"),
    ROW(UserAttendanceList, R"({"userattendanceList":[],"schoollevelsubjectclasscalendar":{"schoolid_levelid_subjectid_date":"","schoolid":"","levelid":"","date":"","teacherid":"","enddate":"","attendancetoken":"","startdate":"","roomid":"","isattendanceopen":"","subjectid":"","filter":""}})"),
    ROW(ClassAttendanceBySchoolidLevelidSubjectid, R"({"schoolid":"","levelid":"","date":"","attendancedate":"","attendancetoken":"","roomid":"","userid":"","isonlineattendance":"","subjectid":"","ispresent":"","studentInfo":null})"),
    ROW(POSTschoollevelsubjectclassattendanceuser, R"({"levelid":null,"subjectid":null,"schoolid":null,"roomid":null,"teacherid":null,"date":null,"useridPresentList":[],"useridNotPresentList":[]})"),
    ROW(Post_SendTokenGenerated, R"({"levelid":null,"schoolid":null,"userid":null,"token":null})"),
    ROW(Activity, R"({"schoolid":null,"levelid":null,"taskid":null,"date":null,"title":null,"description":null,"url":null,"type":null,"thumb":null,"filter":null,"roomid":null,"profileid":null,"visibility":null,"duration":null,"status":null})"),
    ROW(Activity_LevelID, R"({"schoolid":null,"levelid":null,"title":null,"position":0})"),
    ROW(FastDoubtList, R"({"fastDoubtList":[],"fastDoubtLevelSubjectList":[]})"),
    ROW(FastDoubtUserId, R"({"subjectid_userid_date":null,"date":null,"userid":null,"subjectid":null,"status":null,"teacherid":null,"lastmessagereceived":0,"teacherinfo":null,"messages":null})"),
    ROW(FastDoubtSubjectId, R"({"subjectid_userid_date":null,"date":null,"userid":null,"subjectid":null,"status":null,"lastmessagereceived":0,"teacherinfo":null,"studentinfo":null,"studentschoolinfo":null,"messages":null})"),
    ROW(FastDoubtMessage, R"({"fastdoubtid":null,"uuid":null,"date":null,"timestamp":0,"senderid":null,"message":null,"alreadyviewed":null,"serverReceived":0,"filetype":null,"fileurl":null,"thumburl":null})"),
    ROW(FastDoubtLevelSubjectList, R"({"subjectid":null,"levelid":null,"position":0,"status":null})"),
    ROW(CalendlyByUser, R"({"calendlyList":null,"calendlySchoolLevelSubject":null})"),
    ROW(CalendlyList, R"({"schoolid_subjectid_date":null,"date":null,"userid":null,"subjectid":null,"schoolid":null,"status":null,"teacherid":null,"studentinfo":null,"url":null})"),
    ROW(CalendlySchoolLevelSubject, R"({"subjectid":null,"schoolid":null,"url":null,"levelid":null,"position":0,"title":null})"),
    ROW(CalendlySchoolidAndSubject, R"({"schoolid_subjectid_date":null,"date":null,"userid":null,"subjectid":null,"schoolid":null,"status":null,"teacherid":null,"studentinfo":null,"url":null})"),
    ROW(Remote_Config, R"({"name":null,"value":null,"schoolid":null})"),
    ROW(Messages, R"({"messageid":null,"date":null,"title":null,"message":null,"sender":null,"messageStatus":null})"),
};

#undef ROW

// Pins down the values that callers meet when an answer leaves out a key. A change to a
// constructor shows up here as a changed text, even where reading and writing still agree with
// each other.
TEST(RecordDefaults, EmptyObjectReadsAsTheConstructorDefaults) {
    // The loop visits only the rows that exist, so a deleted row would otherwise leave its type
    // unchecked without a failure. Adding a record type means adding its row and raising this
    // number together.
    EXPECT_EQ(std::size(kDefaults), 51u);
    for (const auto& row : kDefaults) {
        // All rows fail at the same source line, so the trace is what tells which type is meant.
        SCOPED_TRACE(row.type);
        // The function has checks of its own, and those failures are reported under the same
        // trace. None of them ends the loop, so one run shows every row that is off.
        EXPECT_EQ(row.read(), row.expected);
    }
}

// A progress record starts with a single blank in its two video fields, while its other texts
// start absent. Code that tests for an empty text therefore does not match a fresh record, and
// code that compares with " " does.
TEST(RecordDefaults, ProgressRecordsStartWithOneBlankNotEmpty) {
    const MovieSeasonClassUser movie;
    const SchoolLevelSubjectSeasonClassUser lesson;
    // The list holds addresses, so the checks look at the fields inside the two records and not at
    // copies. Both records are locals of the test and outlive the loop.
    for (const Text* t : {&movie.videostatus, &movie.videowatched, &lesson.videostatus, &lesson.videowatched}) {
        EXPECT_EQ(*t, " ");
        EXPECT_NE(*t, "");
        // The helper does not count a blank as empty. If it trimmed its input, a fresh record
        // would look as if it had no status at all.
        EXPECT_FALSE(IsNullOrEmpty(*t));
    }
    // Each video gets a progress record of its own, not one shared by all.
    const CoursesSeasonMovies a, b;
    // Both pointers must be set before they are compared: if just one were null, the addresses
    // would differ and the next check would pass without proving anything.
    ASSERT_TRUE(a.movieseasonclassuser && b.movieseasonclassuser);
    // Addresses are compared because the contents are equal by default. With one shared record,
    // setting videowatched for one video would change it for the other as well.
    EXPECT_NE(a.movieseasonclassuser.get(), b.movieseasonclassuser.get());
}

// Field names, order and types, written as the model lists them.
const std::map<std::string, std::string> kFields = {
    {"User", "userid:text password:text email:text fullname:text username:text levelid:text imageurl:text roomid:text profileid:text schoolid:text"},
    {"StudentInfo", "userid:text password:text email:text fullname:text username:text levelid:text imageurl:text roomid:text profileid:text schoolid:text"},
    {"TeacherInfo", "userid:text password:text email:text fullname:text username:text levelid:text imageurl:text roomid:text profileid:text schoolid:text"},
    {"School", "schoolid:text name:text city:text planid:text"},
    {"StudentSchoolInfo", "schoolid:text name:text city:text planid:text"},
    {"CalendlySchoolSubjectTeacher", "schoolid:text subjectid:text userid:text"},
    {"FastDoubtTeacherStatus", "userid_subjectid:text subjectid:text userid:text status:text"},
    {"EditUser", "userid:text email:text password:text imagebase64:text"},
    {"Login", "user:User"},
    {"HomeCourses", "title:text id:text position:int type:text courses:list<Courses>"},
    {"Courses", "courseid:text title:text description:text thumburl:text teaserurl:text levelidlist:text comingsoon:text profileid:text priority:int currenttoprankingposition:int progressSeason:float"},
    {"AllCourses", "courseid:text title:text description:text thumburl:text teaserurl:text levelidlist:text comingsoon:text profileid:text priority:int currenttoprankingposition:int allVideos:int watchedVideos:int progressSeason:float courseseasons:list<CoursesSeasons>"},
    {"CoursesSeasons", "courseid_seasonid:text title:text description:text courseid:text seasonid:text position:int allVideos:int watchedVideos:int progressSeason:float courseseasonmovies:list<CoursesSeasonMovies>"},
    {"CoursesSeasonMovies", "courseid_seasonid_movieid:text title:text description:text movieid:text courseid:text seasonid:text url:text videotype:text videoduration:text thumb:text exerciseshortmessage:text position:int filter:text movieseasonclassuser:MovieSeasonClassUser notes:list<Notes_Courses> exercises:list<Exercises>"},
    {"MovieSeasonClassUser", "courseid_seasonid_movieid_userid:text movieid:text courseid:text seasonid:text userid:text videostatus:text videowatched:text"},
    {"AllCourseslUser", "movieseasonclassuserList:list<MovieSeasonClassUser> movieseasonclassusernoteList:list<Notes_Courses>"},
    {"Notes_Courses", "courseid_seasonid_movieid_userid_noteid:text message:text movieid:text courseid:text seasonid:text userid:text noteid:text"},
    {"Exercises", "courseid_seasonid_movieid_exerciseid:text movieid:text question:text options:text exerciseid:text courseid:text seasonid:text answer:text questiontype:text contenttype:text url:text position:int"},
    {"SeeAllCoursesCategory", "pages:text categorycourseList:list<CategoryCoursesList>"},
    {"CategoryCoursesList", "courseid:text title:text description:text thumburl:text teaserurl:text levelidlist:text comingsoon:text profileid:text priority:int currenttoprankingposition:int userprogress:text progressSeason:float"},
    {"AllSchool", "schoolid:text levelid:text title:text position:int schoollevelsubjects:list<SchoolLevelSubjects>"},
    {"SchoolLevelSubjects", "schoolid:text levelid:text subjectid:text title:text description:text position:int schoollevelsubjectseasons:list<SchoolLevelSubjectSeasons>"},
    {"SchoolLevelSubjectSeasons", "schoolid:text levelid:text subjectid:text seasonid:text title:text description:text position:int schoollevelsubjectseasonclasses:list<SchoolLevelSubjectSeasonClasses>"},
    {"SchoolLevelSubjectSeasonClasses", "schoolid:text levelid:text subjectid:text classid:text seasonid:text title:text description:text url:text videotype:text thumb:text videoduration:text exerciseshortmessage:text position:int schoollevelsubjectseasonclassuser:SchoolLevelSubjectSeasonClassUser notes:list<Notes_Subjects> exercises:list<Exercises>"},
    {"SchoolLevelSubjectSeasonClassUser", "schoolid:text levelid:text subjectid:text classid:text userid:text seasonid:text videostatus:text videowatched:text"},
    {"AllSchoolUser", "schoollevelsubjectseasonclassuserList:list<SchoolLevelSubjectSeasonClassUser> schoollevelsubjectseasonclassusernoteList:list<Notes_Subjects>"},
    {"Notes_Subjects", "schoolid_levelid_subjectid_seasonid_classid_userid_noteid:text message:text schoolid:text levelid:text subjectid:text classid:text seasonid:text userid:text noteid:text"},
    {"LevelsSchools", "schoolid:text levelid:text title:text position:int"},
    {"SchoolLiveSubjects", "schoolid:text levelid:text subjectid:text title:text description:text position:int profileid:text visibility:text"},
    {"SchoolLiveLevelSubjectClasses", "schoolid:text levelid:text subjectid:text classid:text title:text description:text url:text videotype:text thumb:text roomid:text profileid:text videoduration:text filter:text"},
    {"SchoolLiveSubjectsClass", "schoolid:text levelid:text subjectid:text title:text description:text position:int schoollivelevelsubjectclasses:list<SchoolLiveLevelSubjectClasses>"},
    {"ClassSubjectTeacherBySchoolidLevelidRoomid", "schoolid:text levelid:text teacherid:text roomid:text subjectid:text title:text"},
    {"ClassCalendarBySchoolidLevelidSubjectid", "schoolid_levelid_subjectid_date:text schoolid:text levelid:text date:text teacherid:text enddate:text attendancetoken:text startdate:text roomid:text isattendanceopen:text subjectid:text filter:text teacherinfo:TeacherInfo"},
    {"SchoolLevelSubjectClassCalendar", "schoolid_levelid_subjectid_date:text schoolid:text levelid:text date:text teacherid:text enddate:text attendancetoken:text startdate:text roomid:text isattendanceopen:text subjectid:text filter:text"},
    {"UserAttendanceList", "userattendanceList:list<ClassAttendanceBySchoolidLevelidSubjectid> schoollevelsubjectclasscalendar:SchoolLevelSubjectClassCalendar"},
    {"ClassAttendanceBySchoolidLevelidSubjectid", "schoolid:text levelid:text date:text attendancedate:text attendancetoken:text roomid:text userid:text isonlineattendance:text subjectid:text ispresent:text studentInfo:StudentInfo"},
    {"POSTschoollevelsubjectclassattendanceuser", "levelid:text subjectid:text schoolid:text roomid:text teacherid:text date:text useridPresentList:list<text> useridNotPresentList:list<text>"},
    {"Post_SendTokenGenerated", "levelid:text schoolid:text userid:text token:text"},
    {"Activity", "schoolid:text levelid:text taskid:text date:text title:text description:text url:text type:text thumb:text filter:text roomid:text profileid:text visibility:text duration:text status:text"},
    {"Activity_LevelID", "schoolid:text levelid:text title:text position:int"},
    {"FastDoubtList", "fastDoubtList:list<FastDoubtUserId> fastDoubtLevelSubjectList:list<FastDoubtLevelSubjectList>"},
    {"FastDoubtUserId", "subjectid_userid_date:text date:text userid:text subjectid:text status:text teacherid:text lastmessagereceived:long teacherinfo:TeacherInfo messages:list<FastDoubtMessage>"},
    {"FastDoubtSubjectId", "subjectid_userid_date:text date:text userid:text subjectid:text status:text lastmessagereceived:long teacherinfo:TeacherInfo studentinfo:StudentInfo studentschoolinfo:StudentSchoolInfo messages:list<FastDoubtMessage>"},
    {"FastDoubtMessage", "fastdoubtid:text uuid:text date:text timestamp:long senderid:text message:text alreadyviewed:text serverReceived:int filetype:text fileurl:text thumburl:text"},
    {"FastDoubtLevelSubjectList", "subjectid:text levelid:text position:int status:text"},
    {"CalendlyByUser", "calendlyList:list<CalendlyList> calendlySchoolLevelSubject:list<CalendlySchoolLevelSubject>"},
    {"CalendlyList", "schoolid_subjectid_date:text date:text userid:text subjectid:text schoolid:text status:text teacherid:text studentinfo:StudentInfo url:text"},
    {"CalendlySchoolLevelSubject", "subjectid:text schoolid:text url:text levelid:text position:int title:text"},
    {"CalendlySchoolidAndSubject", "schoolid_subjectid_date:text date:text userid:text subjectid:text schoolid:text status:text teacherid:text studentinfo:StudentInfo url:text"},
    {"Remote_Config", "name:text value:text schoolid:text"},
    {"Messages", "messageid:text date:text title:text message:text sender:text messageStatus:text"},
};

// Turns a record's field table into one line in the notation of kFields: name, colon, type, with
// single spaces between fields. For Login the result is "user:User", and for HomeCourses it ends
// in "courses:list<Courses>". One string comparison then covers names, order, types and the number
// of fields.
std::string Describe(const json::RecordInfo& info) {
    std::string out;
    // Fields are taken in table order and not sorted, so swapping two of them changes the result.
    for (const auto& f : info.fields) {
        // The space goes before each field except the first. That leaves none at either end, which
        // matters because the result is compared exactly.
        if (!out.empty()) out += ' ';
        // The explicit string makes + join text, whatever type the table uses to hold the name.
        out += std::string(f.name) + ':';
        // The types need this separate check because the default texts cannot show them: an int, a
        // long and a float all start as 0, and an absent text, list or nested record is null in
        // each case.
        switch (f.kind) {
            case json::Kind::Text: out += "text"; break;
            case json::Kind::Int: out += "int"; break;
            // Kept apart from int because the range differs: lastmessagereceived and timestamp
            // need 64 bits, and narrowing either to int would still write the same default 0.
            case json::Kind::Long: out += "long"; break;
            case json::Kind::Float: out += "float"; break;
            // Only the name of the nested type is added, without going into its fields. Those are
            // compared under the nested type's own entry, so the line stays short and a type that
            // contained itself would not cause endless recursion.
            case json::Kind::Record: out += f.record().name; break;
            case json::Kind::List:
                out += "list<";
                // A list is described by its items, either by record name or as text, as in
                // useridPresentList:list<text>. All branches are made std::string so that the
                // conditional has one common type. The word "number" occurs in no expected entry,
                // so a list with any other item kind fails the comparison.
                out += f.list->elem == json::Kind::Record ? std::string(f.list->record().name)
                       : f.list->elem == json::Kind::Text  ? std::string("text")
                                                           : std::string("number");
                out += ">";
                break;
            // A kind without a case above still yields a word. No expected entry contains "other",
            // so such a field shows up as a mismatch instead of being left out silently.
            default: out += "other"; break;
        }
    }
    return out;
}

// An empty fixture: it exists so that the test below can be repeated for each type and holds no
// state between runs.
template <class T>
class RecordFields : public ::testing::Test {};
// The types come from the same list that drives the write-and-read test. A type added there is
// therefore checked here too, and needs its entry in kFields.
TYPED_TEST_SUITE(RecordFields, samples::AllRecordTypes, samples::TypeNames);

// Checks the field table that describes each record, independently of any values. Together with
// the defaults above, it fixes both the shape and the starting content of a type.
TYPED_TEST(RecordFields, MatchTheModel) {
    const auto& info = json::InfoOf<TypeParam>();
    // The lookup uses the name stored in the table and not the C++ type, so that name is under
    // test as well: a misspelled one finds no entry.
    const auto it = kFields.find(std::string(info.name));
    // This has to stop the test, because the next check reads through the iterator and the end of
    // the map must not be dereferenced. The printed name tells which entry is wanted.
    ASSERT_NE(it, kFields.end()) << info.name;
    // On failure both lines are printed in full, so a renamed, moved or retyped field can be found
    // by comparing them. A deliberate change to a record has to be made in kFields and in its
    // kDefaults row.
    EXPECT_EQ(Describe(info), it->second);
}

}  // namespace
