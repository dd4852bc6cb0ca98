// Writing: the exact request bodies, escaping, numbers; and every type surviving write + read.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "RecordSamples.h"

namespace {

using namespace Getdata_db;
using namespace std::string_literals;

// The comparisons cover the whole text, so a reordered, renamed or omitted field fails. Unset
// texts are written as null and keep their key in the body.
TEST(JsonWrite, RequestBodiesListEveryFieldInOrderWithAbsentAsNull) {
    EditUser edit;
    edit.userid = "u1";
    edit.password = "segredo";
    edit.imagebase64 = "/9j/4AAQ";
    EXPECT_EQ(json::Write(edit), R"({"userid":"u1","email":null,"password":"segredo","imagebase64":"/9j/4AAQ"})");

    POSTschoollevelsubjectclassattendanceuser rollCall;
    rollCall.levelid = "1Ano";
    rollCall.subjectid = "mat";
    rollCall.schoolid = "s1";
    rollCall.roomid = "A";
    rollCall.teacherid = "t1";
    rollCall.useridPresentList.push_back("u1");
    rollCall.useridPresentList.push_back("u2");
    // Neither date nor useridNotPresentList was set, yet they differ in the output: the text
    // starts absent and gives null, while the constructor makes the list empty and gives [].
    EXPECT_EQ(json::Write(rollCall),
              R"({"levelid":"1Ano","subjectid":"mat","schoolid":"s1","roomid":"A","teacherid":"t1","date":null,)"
              R"("useridPresentList":["u1","u2"],"useridNotPresentList":[]})");

    Post_SendTokenGenerated token;
    token.levelid = "2Ano";
    token.schoolid = "s1";
    token.userid = "u9";
    // An empty token is a value and is written as "", unlike the null an untouched text would
    // give.
    token.token = "";
    EXPECT_EQ(json::Write(token), R"({"levelid":"2Ano","schoolid":"s1","userid":"u9","token":""})");
}

TEST(JsonWrite, StringsAreEscapedAndUtf8KeptAsItIs) {
    Remote_Config c;
    // The s suffix keeps the length of the literal, so the zero byte near the end and the full
    // stop after it are part of the name.
    c.name = "\"q\" \\ / \b\f\n\r\t \x01\x1f\x7f ção 😀 \0."s;
    c.value = " ";
    EXPECT_EQ(json::Write(c), std::string(R"({"name":"\"q\" \\ / \b\f\n\r\t \u0001\u001f)") + "\x7f ção 😀 " +
                                  R"(\u0000.","value":" ","schoolid":null})");
    // A text cut in the middle of a character still makes a document the reader accepts.
    c.name = std::string("a\xc3", 2);
    // 0xC3 opens a two-byte character whose second byte is missing. The writer puts U+FFFD, the
    // bytes EF BF BD, in its place, since the reader refuses invalid UTF-8.
    const std::string text = json::Write(c);
    EXPECT_EQ(text, "{\"name\":\"a\xEF\xBF\xBD\",\"value\":\" \",\"schoolid\":null}");
    Remote_Config back;
    EXPECT_TRUE(json::Read(text, back));
}

TEST(JsonWrite, NumbersInTheShortestFormThatReadsBackExactly) {
    struct Case {
        float value;
        const char* text;
    };
    // JSON has no literals for NaN and the infinities, so they are written as quoted strings,
    // which the reader accepts for a float.
    const Case cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {100.0f, "100"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::quiet_NaN(), "\"NaN\""},
        {std::numeric_limits<float>::infinity(), "\"Infinity\""},
        {-std::numeric_limits<float>::infinity(), "\"-Infinity\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Courses course;
        course.progressSeason = c.value;
        const std::string text = json::Write(course);
        // progressSeason is the last field, so the closing brace marks the end of the number.
        // Without it, the expected "0" would also match the start of 0.1.
        EXPECT_NE(text.find(std::string("\"progressSeason\":") + c.text + "}"), std::string::npos) << text;
        Courses back;
        ASSERT_TRUE(json::Read(text, back));
        if (std::isnan(c.value)) EXPECT_TRUE(std::isnan(back.progressSeason));
        else EXPECT_EQ(std::bit_cast<std::uint32_t>(back.progressSeason), std::bit_cast<std::uint32_t>(c.value));
    }
    FastDoubtMessage m;
    m.timestamp = std::numeric_limits<std::int64_t>::min();
    m.serverReceived = -7;
    const std::string text = json::Write(m);
    // The comma after each number rules out extra digits behind the expected ones.
    EXPECT_NE(text.find(R"("timestamp":-9223372036854775808,)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("serverReceived":-7,)"), std::string::npos) << text;
}

TEST(JsonWrite, ListsAbsentEmptyAndOfRecords) {
    List<School> schools;
    EXPECT_EQ(json::Write(schools), "null");
    schools = List<School>::Empty();
    EXPECT_EQ(json::Write(schools), "[]");
    schools.Add().schoolid = "s1";
    // A null item is written in its place, though reading a list of records drops it. Such a list
    // therefore does not come back equal.
    schools.push_back(nullptr);
    EXPECT_EQ(json::Write(schools), R"([{"schoolid":"s1","name":null,"city":null,"planid":null},null])");
}

template <class T>
class RecordRoundTrip : public ::testing::Test {};
TYPED_TEST_SUITE(RecordRoundTrip, samples::AllRecordTypes, samples::TypeNames);

// Equality is checked first and the text second, so the written form must also be stable: writing
// what was read gives the same bytes again.
TYPED_TEST(RecordRoundTrip, WrittenAndReadBackIsEqual) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        samples::Filler filler(seed);
        const TypeParam original = filler.template Make<TypeParam>();
        const std::string text = json::Write(original);
        TypeParam back;
        std::string error;
        ASSERT_TRUE(json::Read(text, back, &error)) << error << "\n" << text;
        ASSERT_EQ(back, original) << text;
        EXPECT_EQ(json::Write(back), text);

        // The default record beside the filled one checks that untouched constructor values
        // survive inside a list too.
        List<TypeParam> list{std::make_shared<TypeParam>(original), std::make_shared<TypeParam>()};
        const std::string listText = json::Write(list);
        List<TypeParam> listBack;
        ASSERT_TRUE(json::ReadList(listText, listBack, &error)) << error;
        ASSERT_EQ(listBack, list);
    }
}

TEST(RecordEquality, IsDeepAndSeesEveryDifference) {
    samples::Filler filler(7);
    const AllCourses a = filler.Make<AllCourses>();
    AllCourses b = a;  // copies share the seasons
    ASSERT_EQ(a, b);

    AllCourses c;
    // Going through text gives c its own nested objects, so changing c cannot alter a. The same
    // step is repeated before the next changes to undo the previous one, leaving a single
    // difference each time.
    ASSERT_TRUE(json::Read(json::Write(a), c));  // same content, other objects
    EXPECT_EQ(a, c);

    c.courseseasons.Add();
    EXPECT_NE(a, c) << "one more season";
    ASSERT_TRUE(json::Read(json::Write(a), c));
    // The new title depends on the old one so that it differs whatever the filler chose: a present
    // title becomes absent, an absent one becomes empty. The float below uses the same approach.
    c.title = c.title.HasValue() ? Text() : Text("");
    EXPECT_NE(a, c) << "absent versus empty";
    ASSERT_TRUE(json::Read(json::Write(a), c));
    c.progressSeason = c.progressSeason == 1.0f ? 2.0f : 1.0f;
    EXPECT_NE(a, c);

    CoursesSeasonMovies x, y;
    // Each record built its own progress record, so this write changes y alone.
    y.movieseasonclassuser->videowatched = "true";
    EXPECT_NE(x, y) << "a difference inside a nested record";
    y.movieseasonclassuser = nullptr;
    EXPECT_NE(x, y) << "nested record against none";
}

}  // namespace
