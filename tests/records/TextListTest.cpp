// The building blocks of records: absent texts and lists, and records shared between holders.
#include <gtest/gtest.h>

#include <unordered_set>

#include "RecordSamples.h"

namespace {

using namespace Getdata_db;

// An absent text and "" both read as an empty Str() and count as empty, so HasValue is what tells
// them apart. The blank one has content.
TEST(Text, AbsentIsNeitherEmptyNorBlankButCountsAsEmpty) {
    const Text absent, empty(""), blank(" "), word("Teacher");
    struct Case {
        const Text& t;
        bool hasValue;
        bool nullOrEmpty;
        const char* str;
    };
    const Case cases[] = {{absent, false, true, ""}, {empty, true, true, ""}, {blank, true, false, " "},
                          {word, true, false, "Teacher"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.str);
        EXPECT_EQ(c.t.HasValue(), c.hasValue);
        EXPECT_EQ(IsNullOrEmpty(c.t), c.nullOrEmpty);
        EXPECT_EQ(c.t.Str(), c.str);
    }
    EXPECT_NE(absent, empty);
    EXPECT_NE(absent, "");
    EXPECT_NE(empty, blank);
    EXPECT_EQ(word, "Teacher");
    EXPECT_EQ("Teacher", word);
    EXPECT_EQ(word, std::string("Teacher"));
    EXPECT_EQ(word, std::string_view("Teacher"));
    // The cast makes the argument a null C string, which counts as absent just as nullopt does.
    EXPECT_EQ(absent, Text(static_cast<const char*>(nullptr)));
    EXPECT_EQ(absent, Text(std::nullopt));

    Text t;
    // Mutable gives an absent text an empty string to append to, so it becomes present.
    t.Mutable() += "abc";
    EXPECT_EQ(t, "abc");
    t.Reset();
    EXPECT_TRUE(t.IsAbsent());

    const std::unordered_set<Text> set{absent, empty, blank};
    // Three entries: the set must not merge absent with "".
    EXPECT_EQ(set.size(), 3u);
}

TEST(List, AbsentListIteratesAsEmptyAndMutationsMakeItPresent) {
    HomeCourses row;  // courses absent
    int visited = 0;
    // An element would add 1 or 2, even a null one, so zero proves the loop body never ran.
    for (const auto& c : row.courses) visited += c ? 1 : 2;
    EXPECT_EQ(visited, 0);
    EXPECT_EQ(row.courses.size(), 0u);
    EXPECT_TRUE(IsNullOrEmpty(row.courses));
    EXPECT_EQ(row.courses.begin(), row.courses.end());
    EXPECT_EQ(std::as_const(row.courses).Items().size(), 0u);
    EXPECT_TRUE(row.courses.IsAbsent()) << "reading must not make it present";
    EXPECT_EQ(row.courses.RemoveIf([](const auto&) { return true; }), 0u);

    row.courses.Add().courseid = "c1";
    EXPECT_TRUE(row.courses.HasValue());
    ASSERT_EQ(row.courses.size(), 1u);
    EXPECT_EQ(row.courses.front()->courseid, "c1");
    EXPECT_NE(row.courses, List<Courses>());
    EXPECT_NE(List<Courses>::Empty(), List<Courses>()) << "empty is not absent";

    List<Text> ids;
    ids.insert(ids.begin(), "u1");
    // An absent text is still an element and counts toward the size.
    ids.insert(ids.end(), Text());
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_TRUE(ids[1].IsAbsent());
    EXPECT_THROW(List<Text>().at(0), std::out_of_range);
}

TEST(List, CopiesShareTheRecordsSoARefreshLeavesOldHoldersValid) {
    List<AllCourses> catalogue;
    ASSERT_TRUE(json::ReadList(R"([{"courseid":"c1","courseseasons":[{"seasonid":"s1"}]}])", catalogue));

    // A page keeps the seasons of one course.
    const List<CoursesSeasons> pageSeasons = catalogue[0]->courseseasons;
    // Copying the list copied handles to the seasons, not the seasons themselves, so this write
    // shows through both lists.
    catalogue[0]->courseseasons[0]->watchedVideos = 3;
    EXPECT_EQ(pageSeasons[0]->watchedVideos, 3) << "the page sees the catalogue's own season";

    // The catalogue is replaced by a fresh answer; the page's seasons stay alive and unchanged.
    const Shared<CoursesSeasons> held = pageSeasons[0];
    // The new answer drops the old course; its season lives on through pageSeasons and held.
    ASSERT_TRUE(json::ReadList(R"([{"courseid":"c2"}])", catalogue));
    EXPECT_EQ(catalogue[0]->courseid, "c2");
    EXPECT_EQ(held->seasonid, "s1");
    // One count for held and one for the entry in pageSeasons; a third would mean the old
    // catalogue still kept it.
    EXPECT_EQ(held.use_count(), 2);
}

}  // namespace
