#pragma once
// The four data caches: each downloads one family of server documents into the save file,
// counts once for the start-up gate when there is one, and records the data version it holds.
#include <string>

#include "platform/runtime/Runtime.h"
#include "records/Getdata_db.h"

class Result;
class AllCourses_Cache;
class CourseCatalogueView;
class RemoteConfig;

// Home rows: GET "/prod/course?userid=" -> "HomeCourses"; then the catalogue download.
class HomeCourses_Cache final : public Component {
public:
    List<Getdata_db::HomeCourses> homeCourses;
    std::string UserID;  // the user of the running download
    Ref<Result> _result;
    Ref<::RemoteConfig> remoteConfig;
    Ref<::AllCourses_Cache> allCourses_Cache;

    void Start() override;
    void GetCache(std::string userid);

private:
    Routine Download(std::string userid);
};

// Course catalogue: GET "/prod/course/all" (15 s, not sent again) -> "AllCourses"; then the
// user's course progress -> "AllCourseUsrNtV".
class AllCourses_Cache final : public Component {
public:
    static constexpr double kTimeoutSeconds = 15;

    List<Getdata_db::AllCourses> allcourse;
    Getdata_db::AllCourseslUser allcourseUser;
    Ref<Result> _result;
    Ref<CourseCatalogueView> AllCourses;  // the course page, when the scene has one
    Ref<::RemoteConfig> remoteConfig;

    void Start() override;
    void GetCache();

private:
    Routine Download();
    Routine DownloadUserProgress();
    void OnCatalogueFailed(const std::string& error);

    int succeeded_ = 0;  // catalogue downloads that succeeded on this component
};

// School tree: GET "/prod/school/all?schoolid=" -> "AllSchool_" + school id.
class AllSchool_Cache final : public Component {
public:
    List<Getdata_db::AllSchool> allschool;  // the tree of `SchoolID`
    std::string SchoolID;                   // the school of the latest download
    Ref<Result> _result;
    Ref<::RemoteConfig> remoteConfig;

    void Start() override;
    void GetCache(std::string schoolid);

private:
    Routine Download(std::string schoolid);
};

// Class progress: GET "/prod/school/all/user?schoolid={0}&userid={1}" -> "AllSchoolUsrNtV_" + id.
class GetSubjectUser_Cache final : public Component {
public:
    Getdata_db::AllSchoolUser allSchoolUser;  // the progress in `SchoolID`
    std::string SchoolID;
    std::string UserID;
    Ref<Result> _result;

    void Start() override;
    // The school year is not part of the request.
    void GetCache(std::string schoolID, std::string levelID, std::string userID);

private:
    Routine Download(std::string schoolID, std::string userID);
};

// The current school tree, read from the save file.
class AllSchool final : public Component {
public:
    List<Getdata_db::AllSchool> allschool;
    std::string SchoolID;

    void Start() override;
    void Load_Start();
    void Get_AllSchool_Cache();

private:
    void LoadTree();
};
