/*
 * Turns appointment records into the JSON the fake back end answers with, runs the app's scenes on
 * it, and reads the result back from pages and cards. A test logs in and scripts its replies first
 * and opens the scene afterwards, because the pages ask for their lists while the scene runs.
 * Records pass through ListJson or ByUserJson into a reply and come back as cards, which the list
 * helpers collect and Tap clicks. The preferences, the save file and the HTTP fake all hang off
 * World's harness, so the order of calls on one World matters.
 */
#pragma once
// The main scene with the appointments pages on fakes: seeded logins, appointment records as
// the back end sends them, and the steps the appointments tests share.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "app/Scenes.h"
#include "appointments/Calendly.h"
#include "appointments/Calendly_Teacher.h"
#include "appointments/Calendly_Viewer.h"
#include "appointments/Calendy_SchedulesCard.h"
#include "platform/services/SaveFileRecords.h"
#include "platform/ui/Image.h"
#include "records/Getdata_db.h"
#include "shell/GoBack.h"
#include "shell/Page.h"
#include "shell/Screen_Controller.h"
#include "support/AppHarness.h"
#include "ui/Toast.h"

namespace appttest {

// One appointment record as the REST back end writes it.
struct Appt {
    // School, subject and date joined by underscores. Nothing derives it from the fields below, so
    // a test that changes the date has to change the key as well.
    std::string key = "aurora_Português_2024-03-05 10:00:00";
    std::string date = "2024-03-05 10:00:00";
    // Sent as the record's userid. Its comma-separated parts are the name, the question and the
    // kind of meeting, which a card splits up again.
    std::string booking = "Ana Souza,Como usar a crase?,Videochamada";
    std::string subject = "Português";
    std::string status = "Scheduled";
    // Json() puts this in quotes, so the value "null" arrives as a four-letter string and not as a
    // JSON null.
    std::string url = "https://meet.jit.si/sala-ana";
    // When false, studentinfo goes out as a bare JSON null and imageurl is not sent at all.
    bool withStudent = true;
    std::string imageurl = "https://escola.test/media/img/avatar-ana.png";

    // The fields are pasted in without escaping, so a quote or backslash in a value would break
    // the JSON.
    std::string Json() const {
        std::string info = "null";
        if (withStudent)
            info = R"({"userid":"u-ana","password":"","email":"ana@escola.test","fullname":"Ana Souza",)"
                   R"("username":"ana.souza","levelid":"1EM","imageurl":")" + imageurl +
                   R"(","roomid":"A","profileid":"Student","schoolid":"aurora"})";
        return R"({"schoolid_subjectid_date":")" + key + R"(","date":")" + date + R"(","userid":")" + booking +
               R"(","subjectid":")" + subject + R"(","schoolid":"aurora","status":")" + status +
               R"(","teacherid":"u-fernanda","studentinfo":)" + info + R"(,"url":")" + url + R"("})";
    }
};

inline std::string ListJson(const std::vector<Appt>& list) {
    std::string out = "[";
    // The comma goes before each record but the first, so an empty list gives "[]".
    for (size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + list[i].Json();
    return out + "]";
}

// The student's answer: the appointments and the subjects open for booking.
inline std::string ByUserJson(const std::vector<Appt>& list, const std::vector<std::string>& subjects = {"Português"}) {
    // Left open here; the closing bracket is written with the final brace in the return.
    std::string s = "[";
    for (size_t i = 0; i < subjects.size(); ++i)
        s += std::string(i ? "," : "") + R"({"subjectid":")" + subjects[i] + R"(","schoolid":"aurora","url":"https://x",)" +
             R"("levelid":"1EM","position":)" + std::to_string(i + 1) + R"(,"title":")" + subjects[i] + R"("})";
    return R"({"calendlyList":)" + ListJson(list) + R"(,"calendlySchoolLevelSubject":)" + s + "]}";
}

struct World {
    AppHarness app{RegisterAppScenes};
    QTemporaryDir data;

    // Set before a scene can load, so the device's data path is this test's own folder, which
    // QTemporaryDir deletes at the end.
    World() { app.device().dataPath = data.path().toStdString(); }

    // Writes the stored login straight into the preferences, without the login scene. A kind other
    // than "Student" gets the teacher's identity, "Parent" included.
    void Login(const std::string& kind, const std::string& school = "aurora") {
        FakePrefs& p = app.prefs();
        p.SetString("ProfileType", kind);
        p.SetString("UserID", kind == "Student" ? "u-ana" : "u-fernanda");
        p.SetString("UserName", kind == "Student" ? "ana.souza" : "fernanda.lima");
        p.SetString("Email", kind == "Student" ? "ana@escola.test" : "fernanda@escola.test");
        p.SetString("FullName", kind == "Student" ? "Ana Souza" : "Fernanda Lima");
        p.SetString("SchoolID_User", school);
        p.SetString("LevelID", "1EM");
    }
    // The teacher's subjects that take appointments, by school.
    void TeacherSubjects(const std::vector<std::pair<std::string, std::string>>& schoolAndSubject) {
        List<Getdata_db::CalendlySchoolSubjectTeacher> list = List<Getdata_db::CalendlySchoolSubjectTeacher>::Empty();
        for (const auto& [school, subject] : schoolAndSubject) {
            auto e = std::make_shared<Getdata_db::CalendlySchoolSubjectTeacher>();
            e->schoolid = school;
            e->subjectid = subject;
            // The same id that Login stores for a teacher.
            e->userid = "u-fernanda";
            list.push_back(e);
        }
        SaveList(app.saveFile(), "CalendlySchoolSubjectTeacher", list);
    }
    // The seconds are the app time run after loading: tests pass 0.5 to have the lists filled and
    // 2.0 to let the scene settle.
    void Open(double seconds = 0.1) {
        app.LoadScene("Main");
        app.Advance(seconds);
    }

    // These accessors search the scene on each call, so they follow a reload, but they dereference
    // the result unchecked: call them only while the main scene is loaded.
    Screen_Controller& sc() { return *app.Find<Screen_Controller>(true); }
    const Actives_Pages& pages() { return sc().actives_Pages; }
    GoBack& back() { return *app.Find<GoBack>(true); }
    Calendly& student() { return *app.Find<Calendly>(true); }
    Calendly_Teacher& teacher() { return *app.Find<Calendly_Teacher>(true); }
    Calendly_Viewer& viewer() { return *app.Find<Calendly_Viewer>(true); }
    // Gives an empty string when no notice is showing, so a test can compare with "" to prove
    // silence.
    std::string ToastText() {
        Toast* t = app.Find<Toast>(true);
        return t && t->ToastShown() && t->txtMessage ? t->txtMessage->Text() : std::string();
    }
    std::string ShownPage() {
        for (Page* page : sc().CurrentPages())
            if (page && page->Shown()) return page->Name;
        return {};
    }
};

// The cards under a list parent, in order.
inline std::vector<Calendy_SchedulesCard*> CardsUnder(const Ref<Object>& list) {
    // Looks at direct children only and skips those without the card component. A null list gives
    // an empty vector.
    std::vector<Calendy_SchedulesCard*> out;
    if (Object* o = list.get())
        for (Object* child : o->children())
            if (auto* c = child->GetComponent<Calendy_SchedulesCard>()) out.push_back(c);
    return out;
}

// What the cards of a list say: the subject line of each (the placeholder's text for one).
inline std::vector<std::string> Subjects(const Ref<Object>& list) {
    std::vector<std::string> out;
    // A card without a subject label still adds an empty entry, which keeps positions in step with
    // CardsUnder.
    for (auto* c : CardsUnder(list)) out.push_back(c->txt_Subject ? c->txt_Subject->Text() : "");
    return out;
}
inline std::vector<std::string> Keys(const Ref<Object>& list) {
    std::vector<std::string> out;
    for (auto* c : CardsUnder(list)) out.push_back(c->schoolid_subjectid_date);
    return out;
}

// Taps a card as a person would.
inline void Tap(AppHarness& app, Calendy_SchedulesCard* card) {
    // A failed ASSERT leaves this helper only; the calling test carries on after it.
    ASSERT_NE(card, nullptr);
    auto* button = card->gameObject()->widgetAs<ui::Button>();
    ASSERT_NE(button, nullptr);
    button->Click();
    app.RunFrames(1);
}

}  // namespace appttest
