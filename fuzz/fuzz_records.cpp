// libFuzzer target: arbitrary bytes read as every shared record type and as a list of it.
// Whatever reads must write out and read back equal (and write the same text again); whatever
// does not read must say why and leave the record untouched.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "records/Getdata_db.h"

namespace {

using namespace Getdata_db;

// Aborting is what makes libFuzzer stop and keep the input. The type name is printed with an
// explicit length, because a string_view need not end in a zero byte.
[[noreturn]] void Broken(const char* what, std::string_view type, const std::string& detail) {
    std::fprintf(stderr, "%s (%.*s): %s\n", what, static_cast<int>(type.size()), type.data(), detail.c_str());
    std::abort();
}

// Takes the outcome of a first read and the reader that made it, so one set of checks serves both
// a record and a list. The second read starts from the written text and not from the input, so
// spacing in the input can't count as a difference.
template <class Value>
void Check(bool ok, const Value& first, const std::string& error, std::string_view type,
           bool (*read)(std::string_view, Value&, std::string*)) {
    if (!ok) {
        if (error.empty()) Broken("a failed read gave no reason", type, "");
        // The caller must have passed a freshly made value to the read, as Fuzz does; only then
        // does equality with Value{} mean "untouched".
        if (!(first == Value{})) Broken("a failed read changed its output", type, error);
        return;
    }
    const std::string text = json::Write(first);
    Value second;
    std::string again;
    if (!read(text, second, &again)) Broken("what was written does not read back", type, again + "\n" + text);
    if (!(second == first)) Broken("read back differs", type, text);
    // Comparing the texts as well would show a difference that operator== does not look at.
    if (json::Write(second) != text) Broken("written twice differs", type, text);
}

// Gives the reader exactly the signature of Check's function pointer, which is how Check can
// repeat the read.
template <class T>
bool ReadOne(std::string_view text, T& out, std::string* error) {
    return json::Read(text, out, error);
}

template <class T>
bool ReadMany(std::string_view text, List<T>& out, std::string* error) {
    return json::ReadList(text, out, error);
}

// Tries the same bytes as one T and then as a list of T. Each block has its own value and error
// text, so nothing carries over from the first read to the second.
template <class T>
void Fuzz(std::string_view input) {
    const std::string_view type = json::InfoOf<T>().name;
    {
        T first;
        std::string error;
        const bool ok = json::Read(input, first, &error);
        Check<T>(ok, first, error, type, &ReadOne<T>);
    }
    {
        List<T> first;
        std::string error;
        const bool ok = json::ReadList(input, first, &error);
        Check<List<T>>(ok, first, error, type, &ReadMany<T>);
    }
}

// The comma fold runs the types from left to right in the order they are listed; a failed check
// aborts, so the types after it are not tried.
template <class... T>
void FuzzAll(std::string_view input) {
    (Fuzz<T>(input), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    FuzzAll<User, StudentInfo, TeacherInfo, School, StudentSchoolInfo, CalendlySchoolSubjectTeacher,
            FastDoubtTeacherStatus, EditUser, Login, HomeCourses, Courses, AllCourses, CoursesSeasons,
            CoursesSeasonMovies, MovieSeasonClassUser, AllCourseslUser, Notes_Courses, Exercises, SeeAllCoursesCategory,
            CategoryCoursesList, AllSchool, SchoolLevelSubjects, SchoolLevelSubjectSeasons,
            SchoolLevelSubjectSeasonClasses, SchoolLevelSubjectSeasonClassUser, AllSchoolUser, Notes_Subjects,
            LevelsSchools, SchoolLiveSubjects, SchoolLiveLevelSubjectClasses, SchoolLiveSubjectsClass,
            ClassSubjectTeacherBySchoolidLevelidRoomid, ClassCalendarBySchoolidLevelidSubjectid,
            SchoolLevelSubjectClassCalendar, UserAttendanceList, ClassAttendanceBySchoolidLevelidSubjectid,
            POSTschoollevelsubjectclassattendanceuser, Post_SendTokenGenerated, Activity, Activity_LevelID,
            FastDoubtList, FastDoubtUserId, FastDoubtSubjectId, FastDoubtMessage, FastDoubtLevelSubjectList,
            CalendlyByUser, CalendlyList, CalendlySchoolLevelSubject, CalendlySchoolidAndSubject, Remote_Config,
            Messages>(input);
    return 0;
}
