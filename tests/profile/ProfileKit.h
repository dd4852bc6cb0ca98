/*
 * Seeds preferences, the credential store and the save file with a logged-in user, then starts the
 * main scene against fake HTTP, picture and device services. MainWorld's constructor scripts the
 * answers but loads no scene, so a test seeds its login and changes answers between construction
 * and Open. After Open the accessors look components up in the running scene, and Shown, Stack and
 * ToastText turn its state into plain values a matcher can compare. The sample schools and
 * children are shared constants, cut by FirstSchools and FirstChildren to the length a case needs.
 */
#pragma once
// The main scene with the profile parts, seeded login states and small steps the profile tests
// share.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "app/Scenes.h"
#include "platform/json/Json.h"
#include "platform/services/SaveFileRecords.h"
#include "platform/ui/Label.h"
#include "records/Getdata_db.h"
#include "shell/Caches.h"
#include "shell/Children_Screen.h"
#include "shell/GetUserData.h"
#include "shell/GoBack.h"
#include "shell/Page.h"
#include "shell/PagesAndObjectsToHideByProfiles.h"
#include "shell/Screen_Controller.h"
#include "shell/StoredLogin.h"
#include "shell/Teacher_ChangeSchool.h"
#include "shell/User_Screen.h"
#include "shell/WarningBallow.h"
#include "support/AppHarness.h"
#include "ui/Toast.h"

namespace profiletest {

// The app's own scenes.
inline void Scenes(Engine& e) { RegisterAppScenes(e); }

inline Shared<Getdata_db::School> School(std::string id, std::string name) {
    auto s = std::make_shared<Getdata_db::School>();
    s->schoolid = id;
    s->name = name;
    s->city = "São Paulo";
    s->planid = "completo";
    return s;
}

inline Shared<Getdata_db::User> Child(std::string id, std::string name, std::string school, std::string level,
                                      std::string image) {
    auto u = std::make_shared<Getdata_db::User>();
    u->userid = id;
    u->password = "";
    u->email = id + "@escola.test";
    u->fullname = name;
    u->username = id + ".login";
    u->levelid = level;
    u->imageurl = image;
    u->roomid = "2A";
    u->profileid = "Student";
    u->schoolid = school;
    return u;
}

// The order counts: the first entry is the school SeedLogin signs into, and the first two are the
// schools of kChildren, which SeedChildren saves along with them.
inline const List<Getdata_db::School> kSchools = {School("aurora", "Colégio Aurora"),
                                                  School("horizonte", "Escola Novo Horizonte"),
                                                  School("litoral", "Colégio Litoral")};

// A count above the three samples gives all three, and zero gives an empty list.
inline List<Getdata_db::School> FirstSchools(size_t n) {
    List<Getdata_db::School> out = List<Getdata_db::School>::Empty();
    for (size_t i = 0; i < n && i < kSchools.size(); ++i) out.push_back(kSchools[i]);
    return out;
}

// The second child's picture address is a single blank, and MainWorld serves no picture for it.
inline const List<Getdata_db::User> kChildren = {
    Child("u-lucas", "Lucas Oliveira", "aurora", "2Ano", "https://escola.test/media/img/avatar-lucas.png"),
    Child("u-beatriz", "Beatriz Oliveira", "horizonte", "4Ano", " ")};

inline List<Getdata_db::User> FirstChildren(size_t n) {
    List<Getdata_db::User> out = List<Getdata_db::User>::Empty();
    for (size_t i = 0; i < n && i < kChildren.size(); ++i) out.push_back(kChildren[i]);
    return out;
}

// A tree document for a school, with one school year so that trees of two schools differ.
inline std::string TreeOf(const std::string& school) {
    // The school text is spliced in unescaped, as the id and inside the title, so it must hold no
    // quote or backslash.
    return R"([{"schoolid":")" + school + R"(","levelid":"1EM","title":"1º ano de )" + school +
           R"(","position":1,"schoollevelsubjects":[]}])";
}
inline std::string ProgressOf() {
    return R"({"schoollevelsubjectseasonclassuserList":[],"schoollevelsubjectseasonclassusernoteList":[]})";
}

// A logged-in user of each kind.
inline void SeedLogin(AppHarness& app, const std::string& kind, const std::string& level = "3Ano") {
    FakePrefs& p = app.prefs();
    p.SetString("ProfileType", kind);
    p.SetString("UserID", "u-1");
    p.SetString("FullName", "Juliana Martins");
    p.SetString("Email", "juliana@escola.test");
    p.SetString("UserName", "juliana.martins");
    p.SetString("ImageURL", "https://escola.test/media/img/avatar-juliana.png");
    p.SetString("RoomID", "3A");
    p.SetString("SchoolID_User", "aurora");
    p.SetString("SchoolID_School", "aurora");
    p.SetString("Name_School", "Colégio Aurora");
    // A kind with "Teacher" anywhere in it stores "1EM" whatever level is passed, so
    // "Teacher_Calendly" with "" still gets "1EM". Students and parents store the argument as
    // given, even an empty one.
    p.SetString("LevelID", kind.find("Teacher") != std::string::npos ? "1EM" : level);
    app.credentials().Write(kPasswordCredential, "segredo-antigo");
}

inline void SeedSchools(AppHarness& app, size_t n) {
    // For zero the key is not written at all, which stands for a login without saved schools
    // rather than one with an empty list.
    if (n > 0) SaveList(app.saveFile(), "Schools_List", FirstSchools(n));
}
inline void SeedChildren(AppHarness& app, size_t n) {
    if (n > 0) SaveList(app.saveFile(), "Childrens", FirstChildren(n));
    // Two schools are saved even when no child is, so a parent's case never depends on the child
    // count for its schools.
    SaveList(app.saveFile(), "Schools_List", FirstSchools(2));
}

// The main scene of an app whose pictures all load.
struct MainWorld {
    AppHarness app{Scenes};
    QTemporaryDir data;

    MainWorld() {
        app.device().dataPath = data.path().toStdString();
        // The course page downloads the user's course progress when the scene starts.
        app.http().OnGet("/prod/course/all/user")
            .Reply(FakeHttp::Ok(R"({"movieseasonclassuserList":[],"movieseasonclassusernoteList":[]})"));
        // The student side's appointments page reads its lists at start; an empty answer lets
        // it settle instead of asking again.
        app.http().OnGet("/prod/calendly/user").Reply(FakeHttp::Ok(R"({"calendlyList":[],"calendlySchoolLevelSubject":[]})"));
        app.pictures().Serve("https://escola.test/media/img/avatar-juliana.png", FakeImageDownloader::Picture(QColor(200, 120, 60)));
        app.pictures().Serve("https://escola.test/media/img/avatar-lucas.png", FakeImageDownloader::Picture(QColor(60, 160, 90)));
        // The main scene's own start-up requests stay quiet unless a test answers them.
        app.http().OnGet("/prod/message").Reply(FakeHttp::Ok("[]"));
        // These two requests stay pending for the whole test, while the message and activity
        // requests are answered at once with empty arrays.
        app.http().OnGet("/prod/remoteconfig").Reply(FakeHttp::Silent());
        app.http().OnGet("/prod/user/dashboard").Reply(FakeHttp::Silent());
        app.http().OnGet("/prod/school/activity/level").Reply(FakeHttp::Ok("[]"));
        app.http().OnGet("/prod/school/activity/level/teacher").Reply(FakeHttp::Ok("[]"));
    }
    void Open(double seconds = 0.05) {
        // The default of 0.05 seconds leaves the loading page up; tests that need the first page
        // pass 1.6. A second Open on the same world starts the scene again with the stored values
        // kept, which serves as a restart.
        app.LoadScene("Main");
        app.Advance(seconds);
    }
    // Nothing is cached, so each call searches again and follows a reload. The result is
    // dereferenced unchecked: call Open first.
    Screen_Controller& sc() { return *app.Find<Screen_Controller>(true); }
    const Actives_Pages& pages() { return sc().actives_Pages; }
    GoBack& back() { return *app.Find<GoBack>(true); }
    Toast& toast() { return *app.Find<Toast>(true); }
    // The pages of the current list that are shown (the loading page aside).
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        for (Page* page : sc().CurrentPages())
            if (page && page->Shown()) out.push_back(page->Name);
        return out;
    }
    // A header belongs to the page it leads back to. Null when no header matches.
    GetUserData* HeaderOn(Page* page) {
        for (GetUserData* h : app.engine().FindAll<GetUserData>(true))
            if (h->BackToPage.get() == page) return h;
        return nullptr;
    }
    std::vector<Page*> Stack() { return back().BackToPage; }
    std::string ToastText() {
        Toast& t = toast();
        // A toast that is not up yields an empty string, so the text of an earlier notice is not
        // taken for a current one.
        return t.ToastShown() && t.txtMessage ? t.txtMessage->Text() : std::string();
    }
};

// The buttons of the cards under a list, in order.
template <class Card>
std::vector<Card*> Cards(Object* list, bool activeOnly = true) {
    std::vector<Card*> out;
    if (!list) return out;
    // Looks at direct children alone and skips those without the component, so separators or
    // headings in the list do no harm.
    for (Object* o : list->children())
        if (auto* c = o->GetComponent<Card>(); c && (!activeOnly || o->activeSelf())) out.push_back(c);
    return out;
}

}  // namespace profiletest
