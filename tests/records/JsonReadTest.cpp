// Reading answers: by key, null as absent, and every malformed answer refused with its key named.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "RecordSamples.h"

namespace {

using namespace Getdata_db;

// The skipped values are awkward on purpose: a nested object, an array holding a null, and
// 12345678901234567890, which is above the signed 64-bit maximum of 9223372036854775807. Skipping
// an unknown key must step over its whole value without converting it, or the read would fail on
// data no field wants.
TEST(JsonRead, FillsByKeyIgnoresUnknownKeysAndKeepsDefaultsOfMissingOnes) {
    const char* answer = R"({
        "unknown": {"deep": [1, {"x": null}], "s": "ignored"},
        "title": "Matemática",
        "priority": -3,
        "courseseasons": [
            {"seasonid": "s1", "extra": true, "courseseasonmovies": [
                {"movieid": "m1", "position": 2, "notes": []}
            ]}
        ],
        "progressSeason": 0.25,
        "more": 12345678901234567890
    })";
    AllCourses course;
    std::string error;
    ASSERT_TRUE(json::Read(answer, course, &error)) << error;
    EXPECT_EQ(course.title, "Matemática");
    EXPECT_EQ(course.priority, -3);
    // 0.25 is a power of two, so the float holds it exactly and plain equality is enough here.
    EXPECT_EQ(course.progressSeason, 0.25f);
    EXPECT_TRUE(course.courseid.IsAbsent());
    EXPECT_EQ(course.allVideos, 0);
    // The asserts on size stop the test before an element that does not exist is indexed.
    ASSERT_EQ(course.courseseasons.size(), 1u);
    const auto& season = *course.courseseasons[0];
    EXPECT_EQ(season.seasonid, "s1");
    ASSERT_EQ(season.courseseasonmovies.size(), 1u);
    const auto& movie = *season.courseseasonmovies[0];
    EXPECT_EQ(movie.movieid, "m1");
    EXPECT_EQ(movie.position, 2);
    // An empty array and a missing key are different states: notes was sent as [] and is present
    // with no items, while exercises was not sent and stays absent.
    EXPECT_TRUE(movie.notes.HasValue());
    EXPECT_TRUE(movie.notes.empty());
    EXPECT_TRUE(movie.exercises.IsAbsent());
    // The video's progress record was not in the answer: it keeps its constructor's record.
    ASSERT_TRUE(movie.movieseasonclassuser);
    // The default status is a single space, not an empty text, so code that tests only for empty
    // would miss it.
    EXPECT_EQ(movie.movieseasonclassuser->videostatus, " ");
}

// A number has no absent state, so null leaves position at the 0 its constructor gave it. A text,
// a nested record and a list each can be absent, and null makes them so.
TEST(JsonRead, NullMakesTextsRecordsAndListsAbsentAndNumbersKeepTheirValue) {
    CoursesSeasonMovies movie;
    ASSERT_TRUE(json::Read(R"({"title":null,"position":null,"movieseasonclassuser":null,"notes":null})", movie));
    EXPECT_TRUE(movie.title.IsAbsent());
    EXPECT_EQ(movie.position, 0);
    EXPECT_FALSE(movie.movieseasonclassuser);
    EXPECT_TRUE(movie.notes.IsAbsent());

    // Null and missing part ways for lists whose constructor builds them: null removes the empty
    // list, a missing key leaves it in place.
    FastDoubtList doubts;
    ASSERT_TRUE(json::Read(R"({"fastDoubtList":null})", doubts));
    EXPECT_TRUE(doubts.fastDoubtList.IsAbsent());
    EXPECT_TRUE(doubts.fastDoubtLevelSubjectList.HasValue()) << "the missing key keeps the constructor's empty list";
}

// Both records start from the same constructor and read the same text, so a difference between
// them comes from the reading function alone. name has no key: Read keeps the empty text,
// ReadAsSent clears it to absent. city has an explicit null.
TEST(JsonRead, AsSentLeavesTheTextsOfMissingKeysAbsentWhereReadKeepsTheirDefaults) {
    const char* sent = R"({"schoolid":"aurora","city":null})";
    StudentSchoolInfo byDefault, asSent;
    ASSERT_TRUE(json::Read(sent, byDefault));
    ASSERT_TRUE(json::ReadAsSent(sent, asSent));
    EXPECT_EQ(byDefault.name, "") << "the constructor's value";
    EXPECT_TRUE(asSent.name.IsAbsent());
    EXPECT_TRUE(asSent.planid.IsAbsent());
    EXPECT_EQ(asSent.schoolid, "aurora");
    EXPECT_TRUE(asSent.city.IsAbsent());

    // A message that cannot be read leaves the record as it was.
    std::string error;
    // The text breaks off after a complete "schoolid":"x" pair. The value x was readable, yet the
    // record must still say aurora, so nothing may reach it before the whole text has been
    // accepted.
    EXPECT_FALSE(json::ReadAsSent(R"({"schoolid":"x",)", asSent, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(asSent.schoolid, "aurora");
}

TEST(JsonRead, EdgeCasesOfTheModel) {
    FastDoubtSubjectId doubt;
    // 1715000000123 does not fit in 32 bits, whose signed maximum is 2147483647, so the field has
    // to be read as a 64-bit number.
    ASSERT_TRUE(json::Read(R"({"status":"Waiting Teacher","lastmessagereceived":1715000000123})", doubt));
    EXPECT_FALSE(doubt.studentschoolinfo) << "no key, no nested school";
    EXPECT_EQ(doubt.lastmessagereceived, 1715000000123);
    // Reads into the record already filled above. An empty object is enough to build the nested
    // school, which then holds its constructor's values.
    ASSERT_TRUE(json::Read(R"({"studentschoolinfo":{}})", doubt));
    ASSERT_TRUE(doubt.studentschoolinfo);
    EXPECT_EQ(doubt.studentschoolinfo->name, "") << "a built school has empty texts, not absent ones";

    UserAttendanceList attendance;
    // With no keys at all, what remains is what the constructor made: a present but empty list and
    // a calendar record that is already built.
    ASSERT_TRUE(json::Read(R"({})", attendance));
    EXPECT_TRUE(attendance.userattendanceList.HasValue());
    EXPECT_TRUE(attendance.userattendanceList.empty());
    ASSERT_TRUE(attendance.schoollevelsubjectclasscalendar);
    EXPECT_EQ(attendance.schoollevelsubjectclasscalendar->attendancetoken, "");

    ClassAttendanceBySchoolidLevelidSubjectid student;
    // Keys match by exact case, so studentinfo counts as an unknown key: its object is skipped,
    // the read succeeds and studentInfo stays empty.
    ASSERT_TRUE(json::Read(R"({"userid":"u1","studentinfo":{"userid":"wrong case"}})", student));
    EXPECT_FALSE(student.studentInfo) << "the key is studentInfo with a capital I";
    EXPECT_EQ(student.ispresent, "");

    SchoolLevelSubjectSeasonClasses lesson;
    ASSERT_TRUE(json::Read(R"({"classid":"c1"})", lesson));
    ASSERT_TRUE(lesson.schoollevelsubjectseasonclassuser);
    EXPECT_EQ(lesson.schoollevelsubjectseasonclassuser->videowatched, " ");
}

// The first courses array has two items and the second has one. Appending would give three and
// overwriting item by item would leave two, so a size of 1 shows the list was replaced as a whole.
TEST(JsonRead, DuplicateKeysLastOneWinsAndListsAreReplacedNotAppended) {
    HomeCourses row;
    ASSERT_TRUE(json::Read(R"({"title":"a","courses":[{"courseid":"1"},{"courseid":"2"}],"title":"b",
                               "courses":[{"courseid":"3"}]})",
                           row));
    EXPECT_EQ(row.title, "b");
    ASSERT_EQ(row.courses.size(), 1u);
    EXPECT_EQ(row.courses[0]->courseid, "3");
}

TEST(JsonRead, EscapesInKeysAndValues) {
    Messages m;
    ASSERT_TRUE(json::Read(R"({"\u0074itle":"caf\u00e9 \ud83d\ude00 \"q\" \\ \n","message":"\u0000x"})", m));
    EXPECT_EQ(m.title, "café 😀 \"q\" \\ \n");
    // The length is given because a text built from the pointer alone would end at the leading
    // zero byte and be empty.
    EXPECT_EQ(m.message, std::string("\0x", 2));
}

// A null among records is dropped and later items move up, so b lands at index 1. A null among
// texts keeps its place as an absent item, so the positions still match what was sent.
TEST(JsonRead, TopLevelArrayReadsAsAListAndNullItemsOfRecordsAreDropped) {
    List<Remote_Config> configs;
    std::string error;
    ASSERT_TRUE(json::ReadList(R"([{"name":"a","value":"1.2.3"},null,{"name":"b"}])", configs, &error)) << error;
    ASSERT_EQ(configs.size(), 2u);
    EXPECT_EQ(configs[1]->name, "b");

    // configs still holds two items from the read above, so this also shows that an empty array
    // clears the earlier content and leaves the list present.
    ASSERT_TRUE(json::ReadList("[]", configs));
    EXPECT_TRUE(configs.HasValue() && configs.empty());
    ASSERT_TRUE(json::ReadList("null", configs));
    EXPECT_TRUE(configs.IsAbsent());

    POSTschoollevelsubjectclassattendanceuser body;
    ASSERT_TRUE(json::Read(R"({"useridPresentList":["a",null,""]})", body));
    ASSERT_EQ(body.useridPresentList.size(), 3u);
    EXPECT_TRUE(body.useridPresentList[1].IsAbsent());
    EXPECT_EQ(body.useridPresentList[2], "");
}

TEST(JsonRead, FloatsReadExactlyAndNonFiniteValuesComeFromTheirStrings) {
    struct Case {
        const char* text;
        float expected;
    };
    // 16777217 is 2^24 + 1, halfway between two floats, and rounds to the even one, 16777216.
    // 1e-45 is nearer to the smallest denormal, about 1.4e-45, than to zero. JSON has no literal
    // for infinity, so it arrives as a quoted text.
    const Case cases[] = {
        {"0.1", 0.1f},
        {"16777217", 16777216.0f},
        {"3.4028235e38", std::numeric_limits<float>::max()},
        {"1e-45", std::numeric_limits<float>::denorm_min()},
        {"-0", -0.0f},
        {"7", 7.0f},
        {"0.33333334", 1.0f / 3.0f},
        {"\"Infinity\"", std::numeric_limits<float>::infinity()},
        {"\"-Infinity\"", -std::numeric_limits<float>::infinity()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Courses course;
        std::string error;
        ASSERT_TRUE(json::Read(std::string(R"({"progressSeason":)") + c.text + "}", course, &error)) << error;
        // Bits are compared because -0.0f == 0.0f is true, and a lost sign would go unnoticed.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(course.progressSeason), std::bit_cast<std::uint32_t>(c.expected));
    }
    Courses course;
    // NaN has its own check because it equals nothing, itself included, and more than one bit
    // pattern stands for it.
    ASSERT_TRUE(json::Read(R"({"progressSeason":"NaN"})", course));
    EXPECT_TRUE(std::isnan(course.progressSeason));
}

// Each bad answer: the read fails, names the key, and leaves the record as it was.
TEST(JsonRead, BadAnswersAreRefusedWithTheKeyNamed) {
    // The expected key includes its quotes, so a nested path has to match from its first name to
    // its last and not just end in the right word. Paths join names with dots and count list items
    // from 0.
    struct Case {
        const char* name;
        std::string text;
        const char* key;  // must appear in the error
    };
    // The numbers sit just past a limit: 2147483648 is one above the int maximum, -2147483649 one
    // below the minimum, and 1e39 exceeds the largest float, about 3.4e38. In the bad UTF-8, \xe1
    // and \xc3 each announce a continuation byte that does not follow.
    const Case cases[] = {
        {"number for a text", R"({"courseid":"c","title":5})", "\"title\""},
        {"text for an int", R"({"priority":"3"})", "\"priority\""},
        {"fraction for an int", R"({"priority":1.5})", "\"priority\""},
        {"int overflow", R"({"priority":2147483648})", "\"priority\""},
        {"int underflow", R"({"allVideos":-2147483649})", "\"allVideos\""},
        {"text for a float", R"({"progressSeason":"half"})", "\"progressSeason\""},
        {"float overflow", R"({"progressSeason":1e39})", "\"progressSeason\""},
        {"true for a text", R"({"comingsoon":true})", "\"comingsoon\""},
        {"object for a list", R"({"courseseasons":{}})", "\"courseseasons\""},
        {"text in a list of records", R"({"courseseasons":["s1"]})", "\"courseseasons[0]\""},
        {"array for a nested record",
         R"({"courseseasons":[{},{"courseseasonmovies":[{"movieseasonclassuser":[]}]}]})",
         "\"courseseasons[1].courseseasonmovies[0].movieseasonclassuser\""},
        {"deep wrong type", R"({"courseseasons":[{"courseseasonmovies":[{"exercises":[{"position":"1"}]}]}]})",
         "\"courseseasons[0].courseseasonmovies[0].exercises[0].position\""},
        {"invalid escape", R"({"title":"a\qb"})", "\"title\""},
        {"unpaired surrogate", R"({"title":"\ud800"})", "\"title\""},
        {"invalid UTF-8", "{\"courseid\":\"c\",\"description\":\"ol\xe1 mundo\"}", "\"description\""},
        {"invalid UTF-8 deep", "{\"courseseasons\":[{},{\"title\":\"\xc3\x28\"}]}", "\"courseseasons[1].title\""},
        {"raw control character", "{\"courseid\":\"c\",\"title\":\"linha\nnova\"}", "\"title\""},
        {"cut inside a text", R"({"courseid":"c","title":"Matem)", "\"title\""},
        {"cut after a key", R"({"courseid":"c","priority":)", "\"priority\""},
        {"cut inside a list", R"({"courseseasons":[{"title":"a"},)", "\"courseseasons"},
        {"bad literal", R"({"title":nul})", "\"title\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AllCourses course;
        // Values set beforehand make a partial write visible: a changed title, a changed priority
        // or a list that is suddenly present shows that the failed read touched the record.
        course.title = "before";
        course.priority = 9;
        std::string error;
        EXPECT_FALSE(json::Read(c.text, course, &error));
        EXPECT_NE(error.find(c.key), std::string::npos) << error;
        EXPECT_EQ(course.title, "before") << "a failed read must not hand on a half-filled record";
        EXPECT_EQ(course.priority, 9);
        EXPECT_TRUE(course.courseseasons.IsAbsent());
    }
}

TEST(JsonRead, WholeDocumentProblemsAreRefused) {
    // Several of these begin with a complete record and go wrong only after it, so the reader has
    // to check that nothing but the end of the text follows the value.
    const std::string cases[] = {
        "",
        "   ",
        "not json",
        "<html><body>502 Bad Gateway</body></html>",
        R"({"title":"a"} trailing)",
        R"({"title":"a"}{"title":"b"})",
        R"({"title":"a"}])",
        R"([{"title":"a"}])",  // an array where a record is expected
        R"("text")",
        "{",
        R"({"title" "a"})",
        R"({"title":"a",})",
        R"({"title":"a" "priority":1})",
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        Courses course;
        std::string error;
        EXPECT_FALSE(json::Read(text, course, &error));
        EXPECT_FALSE(error.empty());
        // Comparing with a fresh record covers what its equality compares, so a title read before
        // the fault was found must not show up here.
        EXPECT_EQ(course, Courses{});
    }
    List<Courses> list;
    std::string error;
    EXPECT_FALSE(json::ReadList(R"({"title":"a"})", list, &error));
    EXPECT_NE(error.find("expected an array"), std::string::npos) << error;
    EXPECT_FALSE(json::ReadList(R"([{"title":"a"}] x)", list, &error));
    // In a top-level list the path starts with the index itself, with no name before it:
    // "[0].priority".
    EXPECT_FALSE(json::ReadList(R"([{"priority":"x"}])", list, &error));
    EXPECT_NE(error.find("\"[0].priority\""), std::string::npos) << error;
    // The same list went through all three failed reads. The second had a complete first item,
    // which must not have been handed over either.
    EXPECT_TRUE(list.IsAbsent());
}

TEST(JsonRead, LongKeepsAllSixtyFourBitsAndRefusesMore) {
    FastDoubtMessage m;
    // The minimum's magnitude is one more than the maximum, so reading the digits as a positive
    // number and negating afterwards would overflow. For the same reason 9223372036854775808
    // without the sign is refused below.
    ASSERT_TRUE(json::Read(R"({"timestamp":-9223372036854775808,"serverReceived":2147483647})", m));
    EXPECT_EQ(m.timestamp, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(m.serverReceived, 2147483647);
    std::string error;
    EXPECT_FALSE(json::Read(R"({"timestamp":9223372036854775808})", m, &error));
    EXPECT_NE(error.find("\"timestamp\""), std::string::npos) << error;
}

}  // namespace
