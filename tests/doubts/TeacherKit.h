/*
 * Builds the teacher's main scene on fakes, together with the records and JSON that feed it. The
 * builders make doubts, messages and saved availabilities, which go into a TeacherWorld as a list
 * answer or as save data. The world sets preferences, save file and first answer before it loads
 * the scene, so start-up already finds them. Later answers are scripted the same way and take
 * effect with the next list request.
 */
#pragma once
// The main scene on fakes for the teacher's side of fast doubts: ricardo logged in as a
// fast-doubt teacher with his saved availabilities, the subject lists scripted.
#include "ChatKit.h"
#include "doubts/ProfessorArea.h"
#include "platform/services/SaveFileRecords.h"

namespace teacherkit {

using namespace chatkit;

struct Duty {
    const char* subject;
    const char* status;
};

// Each record's key joins the user and the subject, for example "u-ricardo_Ciências". No entries
// give an empty list, not one without a value.
inline List<Getdata_db::FastDoubtTeacherStatus> Duties(std::initializer_list<Duty> duties) {
    auto list = List<Getdata_db::FastDoubtTeacherStatus>::Empty();
    for (const Duty& d : duties) {
        Getdata_db::FastDoubtTeacherStatus s;
        s.userid_subjectid = Text(std::string("u-ricardo_") + d.subject);
        s.subjectid = Text(d.subject);
        s.userid = Text("u-ricardo");
        s.status = Text(d.status);
        list.Items().push_back(std::make_shared<Getdata_db::FastDoubtTeacherStatus>(s));
    }
    return list;
}

// A doubt as the teacher's list answer carries it, with the student's record when named.
inline QJsonObject TDoubt(const std::string& id, const std::string& status, qint64 last, QJsonArray messages,
                          const char* student = "Ana Souza", const char* picture = "https://escola.test/media/img/ana.png") {
    QJsonObject d{{"subjectid_userid_date", QString::fromStdString(id)}, {"date", "2024-05-08-13-00-00"},
                  {"userid", "u-ana"}, {"subjectid", "Ciências"}, {"status", QString::fromStdString(status)},
                  {"lastmessagereceived", last}, {"messages", messages}};
    // A null student leaves the record out altogether, which gives a doubt whose student is known
    // by id alone.
    if (student)
        d.insert("studentinfo", QJsonObject{{"userid", "u-ana"}, {"fullname", student}, {"imageurl", picture}});
    return d;
}

inline std::string Answer(QJsonArray doubts) { return QJsonDocument(doubts).toJson(QJsonDocument::Compact).toStdString(); }

struct TeacherWorld {
    AppHarness app{[](Engine& e) { RegisterAppScenes(e); }};
    QTemporaryDir data;

    explicit TeacherWorld(const List<Getdata_db::FastDoubtTeacherStatus>& duties, const std::string& list = "[]",
                          int index = 0) {
        app.device().dataPath = data.path().toStdString();
        auto& p = app.prefs();
        p.SetString("ProfileType", "Teacher_FastDoubts");
        p.SetString("UserID", "u-ricardo");
        p.SetString("SchoolID_User", "aurora");
        p.SetInt("Current_SubjectID_FastDoubts", index);
        // A list without a value is not saved, so the scene can also be started with no stored
        // availabilities.
        if (duties.HasValue()) SaveList(app.saveFile(), "FastDoubtTeacherStatus", duties);
        app.http().OnGet("/prod/fastdoubt/subject").Reply(FakeHttp::Ok(list));
        app.LoadScene("Main");
        app.Advance(0.2);
    }

    ProfessorArea& area() { return *app.Find<ProfessorArea>(true); }
    Chat_WebSocket& chat() { return *app.Find<Chat_WebSocket>(true); }
    Screen_Controller& sc() { return *app.Find<Screen_Controller>(true); }
    FakeWebSocket& ws() { return *app.webSockets().Latest(); }
    void Answers(const std::string& list) { app.http().OnGet("/prod/fastdoubt/subject").Reply(FakeHttp::Ok(list)); }
    // A list request with a card rebuild or a refill, and its answer.
    void Reload(bool rebuild, bool updateChat = false, const std::string& list = {}) {
        if (!list.empty()) Answers(list);
        area().Call_Coroutine_Doubts(updateChat, rebuild, "");
        app.RunFrames(3);
    }
    // Looks through the sockets the app has opened, not just the latest, so messages sent before a
    // reconnect are included.
    std::vector<std::string> SentOf(const std::string& type) {
        std::vector<std::string> out;
        for (const auto& s : app.webSockets().Sockets())
            for (const auto& t : s->Sent())
                if (TypeOf(t) == type) out.push_back(t);
        return out;
    }
    void OpenChat(const std::string& id) {
        // The id is set before the page is shown, so the chat opens on this doubt.
        chat().fastdoubtIdResult = id;
        sc().NavigateToPage(sc().actives_Pages.Page_Chat);
        app.RunFrames(1);
    }
};

inline std::vector<std::string> Ids(Object* parent) {
    std::vector<std::string> out;
    for (FastDoubts_Card* c : StudentArea::Cards(parent)) out.push_back(c->subjectid_userid_date);
    return out;
}
inline std::vector<std::string> Texts(Object* parent) {
    std::vector<std::string> out;
    for (FastDoubts_Card* c : StudentArea::Cards(parent)) out.push_back(c->txtLastQuestion ? c->txtLastQuestion->Text() : "");
    return out;
}
// The doubt's id is part of each message id, so two doubts do not share any: "a" with 2 gives a-0
// and a-1. The student is the default sender, the other party from the teacher's side.
inline QJsonArray FromStudent(const std::string& doubt, int n, const char* sender = "u-ana") {
    QJsonArray out;
    for (int i = 0; i < n; ++i) out.append(Msg(doubt, doubt + "-" + std::to_string(i), sender, "m" + std::to_string(i)));
    return out;
}

}  // namespace teacherkit
