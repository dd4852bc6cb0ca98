// The WebSocket side of the local back end: fast doubts both ways, the roll-call and
// appointment pushes, through the app's real WebSocket client.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BackendTestUtil.h"
#include "records/Getdata_db.h"

namespace backendtest {
namespace {

using ::testing::IsEmpty;

using WebSocketTest = BackendTest;

// Builds a client frame: Msg("ping", {{"userid", "u-ana"}}) gives action "onMessage", type "ping"
// and the userid. The fields go in last and insert replaces an existing key, so a field named
// "type" would override the argument.
QJsonObject Msg(const char* type, std::initializer_list<std::pair<QString, QJsonValue>> fields) {
    QJsonObject o{{"action", "onMessage"}, {"type", type}};
    for (const auto& [k, v] : fields) o.insert(k, v);
    return o;
}

// An empty object means the doubt is not in the list. Callers test isEmpty(), or compare a field,
// which is then undefined and matches no expected text.
QJsonObject Find(const QJsonArray& list, const QString& id) {
    for (const QJsonValue& v : list) {
        if (v.toObject()["subjectid_userid_date"].toString() == id) return v.toObject();
    }
    return {};
}

TEST_F(WebSocketTest, AnswersPingAndTellsTheSenderWhatItCannotFollow) {
    auto ana = Connect("u-ana");
    // Marks the end of the texts received so far. It is taken again before each send, because
    // three errors follow one another here and an old one would otherwise satisfy the next wait.
    std::size_t from = ana->texts.size();
    // SendText sends the raw text, since Msg can only produce valid JSON. The next two frames are
    // valid JSON but fail later: one on an unknown type, one on an unknown doubt.
    ana->SendText("isto não é JSON");
    ASSERT_TRUE(ana->WaitForType("error", from));
    from = ana->texts.size();
    ana->Send(Msg("voar", {{"userid", "u-ana"}}));
    ASSERT_TRUE(ana->WaitForType("error", from));
    from = ana->texts.size();
    ana->Send(Msg("chat_message", {{"userid", "u-ana"}, {"fastdoubtid", "nao-existe"}, {"message", "oi"}}));
    ASSERT_TRUE(ana->WaitForType("error", from));
    from = ana->texts.size();
    // Also shows that the connection outlives the three errors: the ping is answered on the same
    // socket.
    ana->Send(Msg("ping", {{"userid", "u-ana"}}));
    EXPECT_TRUE(ana->WaitForType("ping", from));
    EXPECT_TRUE(server->IsConnected("u-ana"));
}

TEST_F(WebSocketTest, FastDoubtRunsBothWays) {
    // All three are connected before the doubt is opened, so a push to any of them from then on
    // would be caught.
    auto ana = Connect("u-ana");
    auto ricardo = Connect("u-ricardo");  // on duty for Matemática at Ana's school
    auto carlos = Connect("u-carlos");    // not a fast-doubt teacher

    // The student opens a doubt: the echo gives her its id, the subject's teachers a refresh.
    std::size_t a = ana->texts.size(), r = ricardo->texts.size();
    // The uuid is chosen by the sender and comes back in the echo, which lets her match the echo
    // to what she sent.
    ana->Send(Msg("create_fastdoubt", {{"filetype", "message"}, {"fileurl", " "}, {"message", "Como somo frações?"},
                                       {"uuid", "0123456789abcdef0123456789abcdef"}, {"userid", "u-ana"},
                                       {"student_subjectid", "Matemática"}}));
    const auto created = ana->WaitForType("create_fastdoubt", a);
    ASSERT_TRUE(created);
    // The back end makes the id, so the echo is where the test learns it; every later step on this
    // doubt uses it.
    const QString id = (*created)["subjectid_userid_date"].toString();
    EXPECT_TRUE(id.startsWith("Matemática_u-ana_")) << id.toStdString();
    EXPECT_EQ((*created)["status"].toString(), "Waiting Teacher");
    EXPECT_EQ((*created)["uuid"].toString(), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ((*created)["serverReceived"].toInt(), 1);
    // The refresh is a bare word and not a JSON object with a type, so it is compared as a whole
    // text through WaitFor.
    ASSERT_TRUE(ricardo->WaitFor([](const std::string& t) { return t == "refresh_fastdoubt"; }, r));
    // The refresh carries no data, so the new doubt itself is looked up over REST, as the
    // subject's teacher sees it.
    EXPECT_TRUE(Find(GetJson("/prod/fastdoubt/subject", {{"subjectid", "Matemática"}, {"userid", "u-ricardo"}}).toArray(), id)
                    .value("status") == "Waiting Teacher");

    // A chat text: the sender's own copy is its delivery mark; the teacher of the subject gets it too.
    a = ana->texts.size();
    r = ricardo->texts.size();
    ana->Send(Msg("chat_message", {{"filetype", "message"}, {"fileurl", " "}, {"message", "Alguém aí?"},
                                   {"uuid", "aaaa0000aaaa0000aaaa0000aaaa0000"}, {"userid", "u-ana"}, {"fastdoubtid", id}}));
    const auto echo = ana->WaitForType("chat_message", a);
    const auto relayed = ricardo->WaitForType("chat_message", r);
    // Both waits must have succeeded before either result is dereferenced below.
    ASSERT_TRUE(echo && relayed);
    EXPECT_EQ((*echo)["uuid"].toString(), "aaaa0000aaaa0000aaaa0000aaaa0000");
    EXPECT_EQ((*echo)["serverReceived"].toInt(), 1);
    EXPECT_EQ((*echo)["alreadyviewed"].toString(), "false");
    // Both copies carry one and the same time. toInteger reads 64 bits, where toInt would give 0
    // for a number beyond the range of int.
    EXPECT_EQ((*relayed)["timestamp"].toInteger(), (*echo)["timestamp"].toInteger());
    // A message's key is the doubt's id, the sender and the message's date, joined by underscores.
    EXPECT_EQ((*echo)["fastdoubtid_senderid_date"].toString(), id + "_u-ana_" + (*echo)["date"].toString());
    // Five hyphens make six parts, as in 2024-05-08-08-00-00. A date in the form the roll-call
    // routes use, 2024-05-08 08:00:00, has only two.
    EXPECT_EQ((*echo)["date"].toString().count('-'), 5);

    // Typing goes to the other side only.
    a = ana->texts.size();
    // Ricardo has not accepted the doubt yet; his typing mark reaches Ana all the same.
    ricardo->Send(Msg("istyping", {{"fastdoubtid", id}, {"userid", "u-ricardo"}, {"istyping", "true"}}));
    const auto typing = ana->WaitForType("istyping", a);
    ASSERT_TRUE(typing);
    EXPECT_EQ((*typing)["userid"].toString(), "u-ricardo");
    EXPECT_EQ((*typing)["istyping"].toString(), "true");

    // The teacher takes the doubt and answers.
    a = ana->texts.size();
    ricardo->Send(Msg("teacher_accept", {{"userid", "u-ricardo"}, {"fastdoubtid", id}}));
    // The refresh shows that the accept was carried out. Without this wait the download below
    // could still find the doubt waiting.
    ASSERT_TRUE(ana->WaitFor([](const std::string& t) { return t == "refresh_fastdoubt"; }, a));
    // Read into the app's own record types this time, so the test also covers that the reply
    // parses into them.
    Getdata_db::FastDoubtList mine;
    std::string error;
    ASSERT_TRUE(json::Read(Get("/prod/fastdoubt/user", {{"userid", "u-ana"}}).text, mine, &error)) << error;
    const Getdata_db::FastDoubtUserId* doubt = nullptr;
    for (const auto& d : mine.fastDoubtList.Items()) {
        // Points into `mine`, which owns the record; it is valid only as long as that list is kept
        // and not read again.
        if (d->subjectid_userid_date == id.toStdString()) doubt = d.get();
    }
    ASSERT_NE(doubt, nullptr);
    EXPECT_EQ(doubt->status, "Teacher Accepted");
    ASSERT_TRUE(doubt->teacherinfo);
    EXPECT_EQ(doubt->teacherinfo->fullname, "Ricardo Alves");
    // The text that opened the doubt counts as its first message, and "Alguém aí?" is the second.
    ASSERT_EQ(doubt->messages.size(), 2u);
    EXPECT_LT(doubt->messages[0]->timestamp, doubt->messages[1]->timestamp);
    // The doubt's last-message time is that of its newest message.
    EXPECT_EQ(doubt->lastmessagereceived, doubt->messages[1]->timestamp);

    a = ana->texts.size();
    r = ricardo->texts.size();
    ricardo->Send(Msg("chat_message", {{"filetype", "message"}, {"fileurl", " "}, {"message", "Olá! Vamos lá."},
                                       {"uuid", "bbbb"}, {"userid", "u-ricardo"}, {"fastdoubtid", id}}));
    // Ana's copy shows that the answer has arrived before she marks the doubt as read. The two
    // frames come from different connections, so without the wait their order would not be fixed.
    ASSERT_TRUE(ana->WaitForType("chat_message", a));

    // Read marks: the teacher hears of it, the reader does not get an echo.
    a = ana->texts.size();
    r = ricardo->texts.size();
    ana->Send(Msg("alreadyviewed", {{"fastdoubtid", id}, {"userid", "u-ana"}}));
    const auto viewed = ricardo->WaitForType("alreadyviewed", r);
    ASSERT_TRUE(viewed);
    EXPECT_EQ((*viewed)["userid"].toString(), "u-ana");
    // That something did not arrive can only be checked once late frames have had their chance, so
    // Settle comes before the loop.
    ana->Settle();
    // The search is over raw text, and chat frames have an alreadyviewed field of their own. It
    // works because `a` was taken after the teacher's answer had arrived, which leaves that frame
    // out.
    for (std::size_t i = a; i < ana->texts.size(); ++i) EXPECT_EQ(ana->texts[i].find("alreadyviewed"), std::string::npos);
    const QJsonObject seen = Find(GetJson("/prod/fastdoubt/user", {{"userid", "u-ana"}})["fastDoubtList"].toArray(), id);
    // In sending order: 0 is the opening text, 1 is "Alguém aí?", 2 is Ricardo's answer.
    const QJsonArray messages = seen["messages"].toArray();
    EXPECT_EQ(messages[0].toObject()["alreadyviewed"].toString(), "false");  // her own text: the teacher never read it
    EXPECT_EQ(messages[2].toObject()["alreadyviewed"].toString(), "true");   // the teacher's answer, read by her

    // Finishing refreshes both sides and files the doubt in both histories.
    a = ana->texts.size();
    r = ricardo->texts.size();
    ricardo->Send(Msg("fastdoubt_status", {{"userid", "u-ricardo"}, {"fastdoubt_status", "Completed"}, {"fastdoubtid", id}}));
    ASSERT_TRUE(ana->WaitFor([](const std::string& t) { return t == "refresh_fastdoubt"; }, a));
    ASSERT_TRUE(ricardo->WaitFor([](const std::string& t) { return t == "refresh_fastdoubt"; }, r));
    // The same id must turn up in two lists: the student's history, asked for by user, and the
    // subject's, asked for by a teacher.
    EXPECT_FALSE(Find(GetJson("/prod/fastdoubt/user/all/historic", {{"userid", "u-ana"}}).toArray(), id).isEmpty());
    EXPECT_FALSE(Find(GetJson("/prod/fastdoubt/subject/all/historic", {{"subjectid", "Matemática"}, {"userid", "u-ricardo"}})
                          .toArray(),
                      id)
                     .isEmpty());

    // Nothing of it reached a teacher outside the subject.
    carlos->Settle();
    // Covers every text Carlos received since connecting. The bare word "fastdoubt" catches the
    // refresh, the creation and any frame with a fastdoubtid field.
    for (const std::string& t : carlos->texts) EXPECT_EQ(t.find("fastdoubt"), std::string::npos) << t;
}

TEST_F(WebSocketTest, ALeavingTeacherHandsTheDoubtBackToEveryTeacher) {
    auto pedro = Connect("u-pedro");
    auto juliana = Connect("u-juliana");
    QString id;
    for (const QJsonValue& v : GetJson("/prod/fastdoubt/user", {{"userid", "u-pedro"}})["fastDoubtList"].toArray()) {
        // There is no break, so with several accepted doubts the last one listed is used.
        if (v.toObject()["status"].toString() == "Teacher Accepted") id = v.toObject()["subjectid_userid_date"].toString();
    }
    ASSERT_FALSE(id.isEmpty());
    // Taken already: a second accept is refused to the one who tried.
    std::size_t j = juliana->texts.size();
    // Juliana is the teacher who already holds this doubt, so even a repeated accept by the same
    // person is refused.
    juliana->Send(Msg("teacher_accept", {{"userid", "u-juliana"}, {"fastdoubtid", id}}));
    ASSERT_TRUE(juliana->WaitForType("error", j));

    const std::size_t p = pedro->texts.size();
    j = juliana->texts.size();
    // Handing back has no message type of its own: it is a status change back to "Waiting
    // Teacher".
    juliana->Send(Msg("fastdoubt_status", {{"userid", "u-juliana"}, {"fastdoubt_status", "Waiting Teacher"}, {"fastdoubtid", id}}));
    EXPECT_TRUE(pedro->WaitFor([](const std::string& t) { return t == "refresh_fastdoubt"; }, p));
    EXPECT_TRUE(juliana->WaitFor([](const std::string& t) { return t == "refresh_fastdoubt"; }, j));
    const QJsonObject back = Find(GetJson("/prod/fastdoubt/user", {{"userid", "u-pedro"}})["fastDoubtList"].toArray(), id);
    EXPECT_EQ(back["status"].toString(), "Waiting Teacher");
    // A missing field also reads as "", so this holds whether teacherid is blank or left out. The
    // teacherinfo object, by contrast, must be gone altogether.
    EXPECT_EQ(back["teacherid"].toString(), "");
    EXPECT_FALSE(back.contains("teacherinfo"));

    j = juliana->texts.size();
    // A status the back end does not accept is answered with an error to its sender.
    juliana->Send(Msg("fastdoubt_status", {{"userid", "u-juliana"}, {"fastdoubt_status", "Esquecida"}, {"fastdoubtid", id}}));
    EXPECT_TRUE(juliana->WaitForType("error", j));
}

TEST_F(WebSocketTest, TeacherAvailabilityShowsInTheStudentsSubjectList) {
    // Downloads the list on each call, so the checks before and after the change read the current
    // state. A subject that is not listed gives "(ausente)", which a failed check then prints
    // instead of an empty string.
    auto status = [&](const QString& subject) {
        for (const QJsonValue& v : GetJson("/prod/fastdoubt/user", {{"userid", "u-ana"}})["fastDoubtLevelSubjectList"].toArray()) {
            if (v.toObject()["subjectid"].toString() == subject) return v.toObject()["status"].toString();
        }
        return QString("(ausente)");
    };
    // The two subjects start out opposite and are then swapped, so the test sees a change in each
    // direction and neither result can come from the starting data.
    EXPECT_EQ(status("Matemática"), "Available");
    EXPECT_EQ(status("Ciências"), "Unavailable");
    auto ricardo = Connect("u-ricardo");
    ricardo->Send(Msg("teacher_status", {{"userid", "u-ricardo"}, {"teacher_status", "Unavailable"},
                                         {"teacher_subjectid", "Matemática"}}));
    ricardo->Send(Msg("teacher_status", {{"userid", "u-ricardo"}, {"teacher_status", "Available"},
                                         {"teacher_subjectid", "Ciências"}}));
    // The test has no reply to wait for after teacher_status, so Settle gives both frames time to
    // take effect before the lists are read over REST.
    ricardo->Settle();
    EXPECT_EQ(status("Matemática"), "Unavailable");
    EXPECT_EQ(status("Ciências"), "Available");

    const QJsonObject board = GetJson("/prod/user/dashboard", {{"userid", "u-ricardo"}}).toObject();
    QStringList statuses;
    for (const QJsonValue& v : board["fastdoubtteacherstatus"].toArray()) {
        statuses << v.toObject()["subjectid"].toString() + "=" + v.toObject()["status"].toString();
    }
    // The comparison is by order as well as content: Matemática must come before Ciências on the
    // teacher's dashboard.
    EXPECT_EQ(statuses, QStringList({"Matemática=Unavailable", "Ciências=Available"}));
}

TEST_F(WebSocketTest, PictureUploadAddsAnImageMessageForTheOtherSide) {
    auto pedro = Connect("u-pedro");
    auto juliana = Connect("u-juliana");  // took Pedro's Português doubt in the demo
    QString id;
    for (const QJsonValue& v : GetJson("/prod/fastdoubt/user", {{"userid", "u-pedro"}})["fastDoubtList"].toArray()) {
        if (v.toObject()["status"].toString() == "Teacher Accepted") id = v.toObject()["subjectid_userid_date"].toString();
    }
    ASSERT_FALSE(id.isEmpty());
    const std::size_t j = juliana->texts.size();
    // Thumbnail and picture hold different bytes, so the downloads below would show it if the two
    // addresses were swapped.
    const HttpReply up = Post("/prod/fastdoubt/upload/image",
                              {{"userid", "u-pedro"}, {"student_subjectid", "Português"}, {"fastdoubtid", id},
                               {"thumbbase64", QString(QByteArray("mini").toBase64())},
                               {"imagebase64", QString(QByteArray("foto").toBase64())}, {"uuid", "cccc"}});
    ASSERT_EQ(up.text, "OK");
    const auto pushed = juliana->WaitForType("chat_message", j);
    ASSERT_TRUE(pushed);
    EXPECT_EQ((*pushed)["filetype"].toString(), "image");
    EXPECT_EQ((*pushed)["uuid"].toString(), "cccc");
    // The pushed address is fetched just as it came, with nothing put in front of it, as a client
    // would do.
    const HttpReply file = Wait(http.Get((*pushed)["fileurl"].toString().toStdString()));
    EXPECT_EQ(file.text, "foto");
    EXPECT_EQ(Wait(http.Get((*pushed)["thumburl"].toString().toStdString())).text, "mini");

    // Before the doubt exists, a picture opens it.
    const std::size_t p = pedro->texts.size();
    // The blank fastdoubtid says there is no doubt yet, so student_subjectid decides where the new
    // one belongs. An empty thumbnail is accepted here.
    ASSERT_EQ(Post("/prod/fastdoubt/upload/image", {{"userid", "u-pedro"}, {"student_subjectid", "Física"},
                                                    {"fastdoubtid", " "}, {"thumbbase64", ""},
                                                    {"imagebase64", QString(QByteArray("grafico").toBase64())},
                                                    {"uuid", "dddd"}})
                  .text,
              "OK");
    // The upload's answer is only "OK"; the new doubt is announced to the sender over the
    // WebSocket.
    const auto created = pedro->WaitForType("create_fastdoubt", p);
    ASSERT_TRUE(created);
    EXPECT_EQ((*created)["filetype"].toString(), "image");
    EXPECT_EQ((*created)["subjectid"].toString(), "Física");
}

// A student's valid code reaches the teacher who opened it, live.
TEST_F(WebSocketTest, RollCallCodeConfirmationIsPushedToTheTeacher) {
    auto carlos = Connect("u-carlos");
    // Fetches the code of one class, named by its start time, as the teacher. The reply is the
    // bare code and not JSON.
    auto tokenFor = [&](const char* date) {
        const HttpReply r = Get("/prod/school/level/subject/class/calendar/token",
                                {{"schoolid", "aurora"}, {"levelid", "3Ano"}, {"subjectid", "Matemática"},
                                 {"date", date}, {"userid", "u-carlos"}});
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a lambda that returns a QString.
        EXPECT_TRUE(r.Ok());
        return QString::fromStdString(r.text);
    };
    // Only the body is returned, since the accepted and refused confirmations are told apart by
    // their text.
    auto send = [&](const QString& user, const QString& token) {
        return Post("/prod/school/level/subject/class/attendance/user/token",
                    {{"levelid", "3Ano"}, {"schoolid", "aurora"}, {"userid", user}, {"token", token}})
            .text;
    };
    // Both codes are real ones. The answers below show the difference: the class of 8 May takes
    // confirmations, the class of 1 May does not.
    const QString open = tokenFor("2024-05-08 08:00:00");
    const QString closed = tokenFor("2024-05-01 08:00:00");
    EXPECT_NE(open, closed);

    struct Case {
        QString user, token;
        std::string answer;
    };
    // A code that exists but comes from a student outside the class gets the same answer as a
    // made-up one. Only the code of the closed class, sent by a student who belongs to it, is told
    // "attendance not open".
    const std::vector<Case> cases = {
        {"u-ana", "ERRADO", "token not found"},
        {"u-ana", " " + open, "token not found"},  // sent as typed: the blank counts
        {"u-ana", "", "token not found"},
        {"u-pedro", open, "token not found"},       // not in the room
        {"u-ana", closed, "attendance not open"},
    };
    for (const Case& c : cases) EXPECT_EQ(send(c.user, c.token), c.answer) << c.token.toStdString();
    carlos->Settle();
    // Must run before the valid confirmation below, which does push this type to Carlos.
    for (const std::string& t : carlos->texts) EXPECT_EQ(t.find("class_attendance_bytoken"), std::string::npos);

    const std::size_t from = carlos->texts.size();
    EXPECT_EQ(send("u-ana", open), "OK");
    const auto push = carlos->WaitForType("class_attendance_bytoken", from);
    ASSERT_TRUE(push);
    // The push names the code, the student and the teacher, so the teacher's side can tell which
    // class and which row to mark.
    EXPECT_EQ((*push)["class_attendance_token"].toString(), open);
    EXPECT_EQ((*push)["class_attendance_userid"].toString(), "u-ana");
    EXPECT_EQ((*push)["class_attendance_teacherid"].toString(), "u-carlos");

    Getdata_db::UserAttendanceList list;
    std::string error;
    ASSERT_TRUE(json::Read(Get("/prod/school/level/subject/class/attendance",
                               {{"schoolid", "aurora"}, {"levelid", "3Ano"}, {"subjectid", "Matemática"},
                                {"date", "2024-05-08 08:00:00"}})
                               .text,
                           list, &error))
        << error;
    // The attendance list carries the same code that the token route gave the teacher for this
    // class.
    EXPECT_EQ(list.schoollevelsubjectclasscalendar->attendancetoken, open.toStdString());
    ASSERT_EQ(list.userattendanceList.size(), 3u);  // Ana, João and Maria of 3A
    for (const auto& s : list.userattendanceList.Items()) {
        // The flags are the texts "true" and "false", not booleans. Only Ana sent the code, so
        // only her row has it set.
        EXPECT_EQ(s->isonlineattendance, s->userid == "u-ana" ? "true" : "false");
        ASSERT_TRUE(s->studentInfo);
        EXPECT_EQ(s->studentInfo->userid, s->userid);
    }

    // The teacher's saved list shows in the next download.
    ASSERT_EQ(Post("/prod/school/level/subject/class/attendance/user",
                   {{"levelid", "3Ano"}, {"subjectid", "Matemática"}, {"schoolid", "aurora"}, {"roomid", "3A"},
                    {"teacherid", "u-carlos"}, {"date", "2024-05-08 08:00:00"},
                    {"useridPresentList", QJsonArray{"u-joao"}}, {"useridNotPresentList", QJsonArray{"u-maria"}}})
                  .text,
              "OK");
    ASSERT_TRUE(json::Read(Get("/prod/school/level/subject/class/attendance",
                               {{"schoolid", "aurora"}, {"levelid", "3Ano"}, {"subjectid", "Matemática"},
                                {"date", "2024-05-08 08:00:00"}})
                               .text,
                           list));
    for (const auto& s : list.userattendanceList.Items()) {
        // Ana is in neither of the lists posted above and still counts as present, having
        // confirmed with the code. João is present by the teacher's list, and Maria is the one
        // marked absent.
        EXPECT_EQ(s->ispresent, s->userid == "u-maria" ? "false" : "true") << s->userid;
    }
}

TEST_F(WebSocketTest, FinishingAnAppointmentAsksBothPagesToReload) {
    auto ana = Connect("u-ana");
    auto fernanda = Connect("u-fernanda");
    List<Getdata_db::CalendlyList> list;
    ASSERT_TRUE(json::ReadList(Get("/prod/calendly/user/all/schedule", {{"userid", "u-ana"}}).text, list));
    std::string key;
    for (const auto& a : list.Items()) {
        // An appointment without a link holds the word "null" as text, so it is compared as a
        // string. With several matches the last one is kept.
        if (a->status == "Scheduled" && a->url != "null") key = a->schoolid_subjectid_date.Str();
    }
    // Without a key the request below would name no appointment, so the test stops here.
    ASSERT_FALSE(key.empty());
    const std::size_t a = ana->texts.size(), f = fernanda->texts.size();
    // No status is sent: the route takes only the user and the appointment's key, and the history
    // check below finds it as "Completed".
    ASSERT_EQ(Post("/prod/calendly/status", {{"userid", "u-fernanda"}, {"schoolid_subjectid_date", QString::fromStdString(key)}})
                  .text,
              "OK");
    EXPECT_TRUE(ana->WaitFor([](const std::string& t) { return t == "refresh_calendly"; }, a));
    EXPECT_TRUE(fernanda->WaitFor([](const std::string& t) { return t == "refresh_calendly"; }, f));
    // The list variable is used again, now for the history. The check below asks for both the key
    // and "Completed", so the entry seen earlier as "Scheduled" could not pass it.
    ASSERT_TRUE(json::ReadList(Get("/prod/calendly/user/all/historic", {{"userid", "u-ana"}}).text, list));
    bool filed = false;
    // One matching entry is enough; |= keeps the result once it is true.
    for (const auto& x : list.Items()) filed |= x->schoolid_subjectid_date == key && x->status == "Completed";
    EXPECT_TRUE(filed);
}

TEST_F(WebSocketTest, TheLatestConnectionOfAUserGetsItsPushes) {
    // The order matters: the second connection is opened while the first is still up and takes
    // over the user's pushes.
    auto first = Connect("u-ana");
    auto second = Connect("u-ana");
    EXPECT_TRUE(server->PushText("u-ana", "refresh_calendly"));
    ASSERT_TRUE(second->WaitFor([](const std::string& t) { return t == "refresh_calendly"; }));
    // The second connection has its text by now; Settle gives a stray copy time to reach the first
    // before the count is expected to be 0.
    first->Settle();
    EXPECT_EQ(first->Count("refresh_calendly"), 0);
    // PushText returns false for a user who has no connection, and true above, where one was there
    // to take the text.
    EXPECT_FALSE(server->PushText("u-ninguem", "refresh_calendly"));
    // front() on an empty container is undefined behaviour, so the test has to stop here if
    // nothing was recorded.
    ASSERT_FALSE(server->frames().empty());
    EXPECT_EQ(server->frames().front().userid, "u-ana");
}

}  // namespace
}  // namespace backendtest
