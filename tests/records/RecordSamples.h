/*
 * Makes pseudo-random records for tests without naming a single member. Make default-constructs a
 * record and passes it with its json field table to Fill, which hands the field addresses to
 * FillValue; that writes a value by kind and goes back to Fill, or to itself, for nested records
 * and list elements. One generator feeds all the draws, so a record's content depends on the seed
 * and on what was drawn before it.
 */
#pragma once
// Every shared record type, and records filled with awkward values (absent, "", " ", accents,
// control characters, NaN, extreme numbers, nested lists) for round trips.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "platform/json/Json.h"
#include "records/Getdata_db.h"

namespace samples {

using namespace Getdata_db;

using AllRecordTypes = ::testing::Types<
    User, StudentInfo, TeacherInfo, School, StudentSchoolInfo, CalendlySchoolSubjectTeacher, FastDoubtTeacherStatus,
    EditUser, Login, HomeCourses, Courses, AllCourses, CoursesSeasons, CoursesSeasonMovies, MovieSeasonClassUser,
    AllCourseslUser, Notes_Courses, Exercises, SeeAllCoursesCategory, CategoryCoursesList, AllSchool,
    SchoolLevelSubjects, SchoolLevelSubjectSeasons, SchoolLevelSubjectSeasonClasses, SchoolLevelSubjectSeasonClassUser,
    AllSchoolUser, Notes_Subjects, LevelsSchools, SchoolLiveSubjects, SchoolLiveLevelSubjectClasses,
    SchoolLiveSubjectsClass, ClassSubjectTeacherBySchoolidLevelidRoomid, ClassCalendarBySchoolidLevelidSubjectid,
    SchoolLevelSubjectClassCalendar, UserAttendanceList, ClassAttendanceBySchoolidLevelidSubjectid,
    POSTschoollevelsubjectclassattendanceuser, Post_SendTokenGenerated, Activity, Activity_LevelID, FastDoubtList,
    FastDoubtUserId, FastDoubtSubjectId, FastDoubtMessage, FastDoubtLevelSubjectList, CalendlyByUser, CalendlyList,
    CalendlySchoolLevelSubject, CalendlySchoolidAndSubject, Remote_Config, Messages>;

// Name generator for typed suites: GoogleTest calls GetName<T> with the type's index and shows the
// result in the test name where the bare index would stand.
struct TypeNames {
    template <class T>
    static std::string GetName(int) {
        return std::string(json::InfoOf<T>().name);
    }
};

// Fills any record through its field table with values drawn from a fixed seed.
class Filler {
public:
    explicit Filler(unsigned seed) : rng_(seed) {}

    template <class T>
    T Make() {
        T record;
        Fill(json::InfoOf<T>(), &record, 0);
        return record;
    }

    // The record must really be of the type that info describes: its address is untyped, and
    // FillValue relies on the kind alone when it casts.
    void Fill(const json::RecordInfo& info, void* record, int depth) {
        for (const auto& f : info.fields) FillValue(f.kind, f.record, f.list, f.at(record), depth);
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    Text SomeText() {
        switch (Pick(9)) {
            case 0: return Text();
            case 1: return Text("");
            case 2: return Text(" ");
            case 3: return Text("coração, açúcar, ÂÊÔ — €");
            case 4: return Text("aspas \" barra \\ / nova\nlinha\ttab \x01\x1f fim");
            // The space after \x1f ends the hex escape; without it the f of the next word would be
            // read as another hex digit.
            case 5: return Text(std::string("nul\0dentro", 10));
            // The explicit length keeps the bytes after the embedded zero: 3 + 1 + 6 = 10.
            case 6: return Text("1Ano_mat_2024-05-01");
            case 7: return Text(std::string(300, 'x') + "😀");
            default: return Text("id-" + std::to_string(Pick(100000)));
        }
    }

    // NaN differs from itself and -0.0f equals 0.0f, so a round trip of these can't be checked
    // with == alone.
    float SomeFloat() {
        switch (Pick(9)) {
            case 0: return std::numeric_limits<float>::quiet_NaN();
            case 1: return std::numeric_limits<float>::infinity();
            case 2: return -std::numeric_limits<float>::infinity();
            case 3: return -0.0f;
            case 4: return std::numeric_limits<float>::denorm_min();
            case 5: return std::numeric_limits<float>::max();
            case 6: return 0.1f;
            case 7: return 1.0f / 3.0f;
            default: return std::uniform_real_distribution<float>(-1e6f, 1e6f)(rng_);
        }
    }

    // The record getter is needed for Kind::Record and the list table for Kind::List; for the
    // other kinds both may be null.
    void FillValue(json::Kind kind, const json::RecordInfo& (*record)(), const json::ListOps* list, void* slot,
                   int depth) {
        using json::Kind;
        switch (kind) {
            case Kind::Text: *static_cast<Text*>(slot) = SomeText(); break;
            case Kind::Bool: *static_cast<bool*>(slot) = Pick(2) == 1; break;
            case Kind::Int: {
                const int choices[] = {0, -1, 7, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
                *static_cast<int*>(slot) = choices[Pick(5)];
                break;
            }
            case Kind::Long: {
                const std::int64_t choices[] = {0, 1715000000123, -5, std::numeric_limits<std::int64_t>::min(),
                                                std::numeric_limits<std::int64_t>::max()};
                *static_cast<std::int64_t*>(slot) = choices[Pick(5)];
                break;
            }
            case Kind::Float: *static_cast<float*>(slot) = SomeFloat(); break;
            // A widened float, so 0.1f arrives as about 0.100000001490116.
            case Kind::Double: *static_cast<double*>(slot) = SomeFloat(); break;
            case Kind::Record: {
                const auto& info = record();
                // Make starts at depth 0, so the deepest filled record sits at depth 4 and its own
                // record fields are reset. Nearer the top, about one in four is absent.
                if (depth > 3 || Pick(4) == 0) info.sharedReset(slot);
                else Fill(info, info.sharedMake(slot), depth + 1);
                break;
            }
            case Kind::List: {
                // Shape 0 is absent, 1 is present but empty, 2 to 4 give one to three elements.
                // Past depth 3 just the first two remain, which ends the recursion.
                const int shape = depth > 3 ? Pick(2) : Pick(5);
                if (shape == 0) {
                    list->reset(slot);
                    break;
                }
                list->makeEmpty(slot);
                if (shape == 1) break;
                const int n = 1 + Pick(3);
                for (int i = 0; i < n; ++i) {
                    // The element is filled before the next append, so its address need not
                    // survive the list's growth.
                    void* item = list->append(slot);
                    if (list->elem == Kind::Record) Fill(list->record(), item, depth + 1);
                    else FillValue(list->elem, nullptr, nullptr, item, depth + 1);
                }
                break;
            }
        }
    }

    std::mt19937 rng_;
};

}  // namespace samples
