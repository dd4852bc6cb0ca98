// Pictures of the message board, a notice, the activities pages and the update panel for a
// person to look at (test artifacts).
#include <gtest/gtest.h>

#include <QImage>

#include "BoardKit.h"
#include "content/Activity.h"
#include "shell/RemoteConfig.h"

using namespace boardtest;

namespace {

// Checks only that the file loads and measures 390 by 844; what the picture shows is left to the
// person looking. The assertion ends this helper alone, so a missing file skips the size check
// while the calling test goes on to its next step.
void ExpectPicture(const QString& path) {
    const QImage img(path);
    ASSERT_FALSE(img.isNull()) << path.toStdString();
    EXPECT_EQ(img.size(), QSize(390, 844));
}

// The adjacent literals join into a single JSON array, so the comma closing each piece is part of
// the data. The id aviso-uniforme must stay equal to the one in the MessagesCache document that
// Shot stores.
const char* kNotices =
    R"([{"messageid":"aviso-reuniao","date":"2024-05-07 08:30:00","title":"Reunião de pais e mestres","message":"A reunião do bimestre será na sexta-feira às 19h, no auditório. Contamos com a presença de todos!","sender":"Coordenação Pedagógica","messageStatus":""},)"
    R"({"messageid":"aviso-feira","date":"2024-05-04 10:00:00","title":"Feira de Ciências","message":"As inscrições para a Feira de Ciências estão abertas até o fim do mês. Procure seu professor de Ciências.","sender":"Direção","messageStatus":""},)"
    R"({"messageid":"aviso-uniforme","date":"2024-04-28 14:15:00","title":"Novo uniforme","message":"O novo uniforme de inverno já está disponível na secretaria.","sender":"Secretaria","messageStatus":""}])";

// Three entries carry the filter Maio and one carries Abril, which is also the only one with the
// status Completed. Only the first has a real link; the others hold a single blank as their url.
const char* kActivities =
    R"([{"taskid":"c1","title":"Sala virtual de Matemática","description":"Lista de exercícios de frações no Google Sala de Aula.","url":"https://classroom.google.com/c/demo","type":"googleclassroom","filter":"Maio","status":"Schedule"},)"
    R"({"taskid":"t1","title":"Prova de Matemática","description":"Conteúdo: unidades 1 e 2.","url":" ","type":"prova","filter":"Maio","status":"Schedule"},)"
    R"({"taskid":"t2","title":"Trabalho de Ciências","description":"Maquete do ciclo da água em grupo.","url":" ","type":"trabalho","filter":"Maio","status":"Schedule"},)"
    R"({"taskid":"t3","title":"Simulado","description":"Simulado de todas as disciplinas.","url":" ","type":"prova","filter":"Abril","status":"Completed"}])";

// Brings the main scene to a state fit for a picture. Everything is seeded and every route
// answered before Open, because the scene may read and request from its first frame.
struct Shot : MainWorld {
    explicit Shot(const std::string& kind) {
        SeedLogin(app, kind, "1EM");
        if (kind == "Teacher") SaveList(app.saveFile(), "Schools_List", profiletest::FirstSchools(1));
        // Marks one of the three served notices as Read, while the server's answer gives all three
        // an empty status.
        app.saveFile().documents["MessagesCache"] = R"([{"messageID":"aviso-uniforme","messageStatus":"Read"}])";
        app.http().OnGet("/prod/message").Reply(FakeHttp::Ok(kNotices));
        app.http().OnGet("/prod/school/activity/level").Reply(FakeHttp::Ok(kActivities));
        // The three levels belong to one school, and 1EM among them is the level the login is
        // seeded with.
        app.http().OnGet("/prod/school/activity/level/teacher")
            .Reply(FakeHttp::Ok(R"([{"schoolid":"aurora","levelid":"1EM","title":"1º EM","position":1},)"
                                R"({"schoolid":"aurora","levelid":"2EM","title":"2º EM","position":2},)"
                                R"({"schoolid":"aurora","levelid":"3EM","title":"3º EM","position":3}])"));
        Open(1.0);
        // The loading screen is hidden by hand so that it cannot end up in a picture, and two
        // frames run with it gone before a test goes on.
        pages().Page_Load_Screen->Hide();
        app.RunFrames(2);
    }
    // Leaves 0.8 seconds of the harness's time between the navigation and whatever the test does
    // next, so a caller can take its picture straight away.
    void Show(Page* page) {
        sc().NavigateToPage(page);
        app.Advance(0.8);
    }
};

TEST(BoardScreenshots, MessageBoardAndANotice) {
    Shot s("Student");
    s.Show(s.pages().Page_Messages);
    ExpectPicture(s.app.Screenshot("board-messages"));
    auto cards = profiletest::Cards<Message_Card>(s.app.Find<Messages>(true)->Content_Messages.get());
    // Stops the test before cards[0] is read from an empty list.
    ASSERT_FALSE(cards.empty());
    cards[0]->ViewMessage();
    s.app.Advance(0.3);
    ExpectPicture(s.app.Screenshot("board-notice"));
}

TEST(BoardScreenshots, ActivitiesOfATeacherAndTheMonthPage) {
    Shot s("Teacher");
    s.Show(s.pages().Page_Activity);
    ExpectPicture(s.app.Screenshot("board-activities"));
    // Works on the page already shown, so the second picture needs no further navigation.
    s.app.Find<Activity>(true)->Show_SeeAll();
    s.app.Advance(0.3);
    ExpectPicture(s.app.Screenshot("board-activities-month"));
}

TEST(BoardScreenshots, UpdatePanel) {
    Shot s("Student");
    s.Show(s.pages().Page_Home_Courses);
    // Switches the panel on directly, so the picture does not depend on a remote configuration
    // answer that asks for an update.
    if (Object* panel = s.app.Find<RemoteConfig>(true)->ScreenRemoteConfig.get()) panel->SetActive(true);
    s.app.Advance(0.2);
    ExpectPicture(s.app.Screenshot("board-update-panel"));
}

}  // namespace
