// The typed helpers over any save file, shown on the in-memory one that other tests use.
#include <gtest/gtest.h>

#include "support/FakeSaveFile.h"
#include "platform/services/Log.h"
#include "platform/services/SaveFileRecords.h"
#include "records/Getdata_db.h"

namespace {

using namespace Getdata_db;

// Joins every line into one string, so a test can search the whole log with a single find.
class Lines final : public LogSink {
public:
    void Write(std::string_view line) override { all += std::string(line) + "\n"; }
    std::string all;
};

class SaveFileRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The current sink is shared beyond this fixture, so it is kept here and put back in
        // TearDown; otherwise later tests would go on logging into this one.
        previous_ = CurrentLogSink();
        SetLogSink(log_);
    }
    void TearDown() override { SetLogSink(previous_); }
    std::shared_ptr<Lines> log_ = std::make_shared<Lines>();
    std::shared_ptr<LogSink> previous_;
    FakeSaveFile file_;
};

TEST_F(SaveFileRecordsTest, AnUnreadableDocumentIsLoggedAndLeavesTheRecordAsItWas) {
    // Well-formed JSON whose videostatus value the record does not accept; the next document is
    // broken in another way, cut off inside a string.
    file_.documents["AllCourseUsrNtV"] = R"({"movieseasonclassuserList":[{"videostatus":7}]})";
    file_.documents["AllCourses"] = "[{\"title\":\"cut";
    AllCourseslUser progress;
    // Filled before the load, so a load that clears or half fills the record before failing would
    // show.
    progress.movieseasonclassuserList.Add().userid = "kept";
    EXPECT_FALSE(LoadRecord(file_, "AllCourseUsrNtV", progress));
    EXPECT_EQ(progress.movieseasonclassuserList[0]->userid, "kept");
    List<AllCourses> courses;
    EXPECT_FALSE(LoadList(file_, "AllCourses", courses));
    // A failed load must leave the list absent, not turn it into an empty one.
    EXPECT_TRUE(courses.IsAbsent());
    EXPECT_NE(log_->all.find("\"AllCourseUsrNtV\" is unreadable"), std::string::npos) << log_->all;
    EXPECT_NE(log_->all.find("videostatus"), std::string::npos) << "the log names the key: " << log_->all;
    EXPECT_NE(log_->all.find("\"AllCourses\" is unreadable"), std::string::npos) << log_->all;

    EXPECT_FALSE(LoadRecord(file_, "Missing", progress)) << "missing is not an error";
    EXPECT_EQ(log_->all.find("Missing"), std::string::npos);
}

TEST_F(SaveFileRecordsTest, FakeFailsWritesOnRequestAndKeepsWhatItHad) {
    List<School> schools;
    schools.Add().name = "Escola Azul";
    ASSERT_TRUE(SaveList(file_, "Schools_List", schools));
    // Stays set to the end of the test: Save and Delete are refused, while DeleteFile further down
    // still succeeds.
    file_.failWrites = true;
    schools[0]->name = "Escola Verde";
    EXPECT_FALSE(SaveList(file_, "Schools_List", schools));
    EXPECT_FALSE(file_.Delete("Schools_List"));
    EXPECT_NE(log_->all.find("failed"), std::string::npos);
    List<School> back;
    ASSERT_TRUE(LoadList(file_, "Schools_List", back));
    EXPECT_EQ(back[0]->name, "Escola Azul");
    // Only the first save counts; the refused one must not raise the number.
    EXPECT_EQ(file_.saves, 1);
    EXPECT_TRUE(file_.DeleteFile());
    EXPECT_FALSE(file_.Exists("Schools_List"));
}

}  // namespace
