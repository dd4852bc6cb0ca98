/*
 * Builds users, schools and dashboards as JSON, scripts them as replies on the fake HTTP back end,
 * and drives the login form through AppHarness. A typical test makes one user, turns it into a
 * student or teacher dashboard, scripts the replies, opens the login scene and then logs in. The
 * replies have to be in place before the step that triggers their requests. The pieces are tied
 * together by shared ids, chiefly the school "aurora" and the level "3Ano".
 */
#pragma once
// Answers of the scripted back end and small steps that the shell tests share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/json/Json.h"
#include "records/Getdata_db.h"
#include "shell/Login_Main.h"
#include "shell/Result.h"
#include "support/AppHarness.h"

namespace shelltest {

inline Getdata_db::User MakeUser(std::string userid, std::string profileid, std::string schoolid,
                                 std::string levelid = "3Ano") {
    Getdata_db::User u;
    u.userid = userid;
    u.password = "server-echo-pw";
    u.email = userid + "@escola.test";
    u.fullname = "Nome de " + userid;
    u.username = userid + ".login";
    u.levelid = levelid;
    u.imageurl = "https://escola.test/media/img/" + userid + ".png";
    u.roomid = "3A";
    u.profileid = profileid;
    u.schoolid = schoolid;
    return u;
}

inline Shared<Getdata_db::School> MakeSchool(std::string id, std::string name) {
    auto s = std::make_shared<Getdata_db::School>();
    s->schoolid = id;
    s->name = name;
    s->city = "São Paulo";
    s->planid = "completo";
    return s;
}

inline std::string StudentDashboard(const Getdata_db::User& user) {
    Login_Main::StudentUser d;
    d.user = std::make_shared<Getdata_db::User>(user);
    // The school takes its id from the user, so the two agree for whichever schoolid the test
    // picked.
    d.school = MakeSchool(user.schoolid.Str(), "Colégio Aurora");
    return json::Write(d);
}

inline std::string TeacherDashboard(const Getdata_db::User& user, bool calendly, bool fastDoubts,
                                    List<Getdata_db::School> schools = {MakeSchool("aurora", "Colégio Aurora")}) {
    Login_Main::TeacherUser d;
    d.user = std::make_shared<Getdata_db::User>(user);
    d.schools = schools;
    // Both lists are assigned before the flags are looked at, so they are set even when both flags
    // are false.
    d.calendlyschoolsubjectteacher = List<Getdata_db::CalendlySchoolSubjectTeacher>::Empty();
    d.fastdoubtteacherstatus = List<Getdata_db::FastDoubtTeacherStatus>::Empty();
    if (calendly) {
        auto& c = d.calendlyschoolsubjectteacher.Add();
        // This id is fixed, not taken from `schools`; a test that passes other schools still gets
        // a row for "aurora".
        c.schoolid = "aurora";
        c.subjectid = "Português";
        c.userid = user.userid;
    }
    if (fastDoubts) {
        auto& f = d.fastdoubtteacherstatus.Add();
        // The key joins both ids with an underscore: user "p1" gives "p1_Matemática".
        f.userid_subjectid = user.userid.Str() + "_Matemática";
        f.subjectid = "Matemática";
        f.userid = user.userid;
        f.status = "Available";
    }
    return json::Write(d);
}

// The start-up downloads all answer at once (the catalogue with an empty list of courses).
inline void ServeStartUp(FakeHttp& http) {
    http.OnPost("/prod/logoff").Reply(FakeHttp::Ok("OK"));
    http.OnGet("/prod/course").Reply(FakeHttp::Ok(R"([{"title":"Destaques","id":"c1","position":1,"type":"row","courses":[]}])"));
    http.OnGet("/prod/course/all").Reply(FakeHttp::Ok(R"([{"courseid":"k1","title":"Redação","courseseasons":[]}])"));
    http.OnGet("/prod/course/all/user")
        .Reply(FakeHttp::Ok(R"({"movieseasonclassuserList":[],"movieseasonclassusernoteList":[]})"));
    // The one level offered matches the default school and MakeUser's default levelid.
    http.OnGet("/prod/school/all").Reply(FakeHttp::Ok(R"([{"schoolid":"aurora","levelid":"3Ano","title":"3º ano","position":3,"schoollevelsubjects":[]}])"));
    http.OnGet("/prod/school/all/user")
        .Reply(FakeHttp::Ok(R"({"schoollevelsubjectseasonclassuserList":[],"schoollevelsubjectseasonclassusernoteList":[]})"));
}

// A login answer and its dashboard.
inline void ServeLogin(FakeHttp& http, const Getdata_db::User& user, const std::string& dashboard) {
    // The dashboard arrives as finished JSON, so the caller must build it from this same user.
    http.OnPost("/prod/login").Reply(FakeHttp::Ok(json::Write(user)));
    http.OnGet("/prod/user/dashboard").Reply(FakeHttp::Ok(dashboard));
}

// Types into the form and presses "Entrar".
inline void LogIn(AppHarness& app, const QString& user, const QString& password) {
    auto* form = app.Find<Login_Main>();
    ASSERT_NE(form, nullptr);
    // Type() adds to what a field holds, so leftovers from an earlier attempt are cleared first.
    form->username->clear();
    form->password->clear();
    ASSERT_TRUE(app.Type("username", user));
    ASSERT_TRUE(app.Type("password", password));
    // This only clicks; the caller runs the frames that follow. A failed ASSERT leaves this
    // function but not the calling test.
    ASSERT_TRUE(app.Click("bntLogin"));
}

// The login scene, started and idle.
inline void OpenLoginScene(AppHarness& app) {
    app.LoadScene("Login");
    app.RunFrames(2);
}

}  // namespace shelltest
