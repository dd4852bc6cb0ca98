// The stand-in for the scheduling service's booking page: the form, the checks of a booking,
// and what a booking changes in the appointment lists, the pushes and the saved state.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QUrlQuery>

#include "BackendTestUtil.h"
#include "records/Getdata_db.h"

namespace backendtest {
namespace {

// Unlike Get and Post of the base fixture, these helpers append the text to the server's address
// as given and send no JSON headers, so a test decides exactly how the query is escaped.
class BookingPageTest : public BackendTest {
protected:
    HttpReply Form(const std::string& pathAndQuery) {
        return Wait(http.Get(server->restBase().toStdString() + pathAndQuery));
    }
    // A form post as a browser sends it.
    HttpReply Book(const std::string& path, const std::vector<std::pair<QString, QString>>& fields) {
        QUrlQuery q;
        // Values are escaped before they go in because QUrlQuery leaves a plain "+" alone, and a
        // form decoder reads "+" as a space. Here "&" becomes %26 and "+" becomes %2B, so "vírgula
        // & ponto + 1" reaches the server as typed.
        for (const auto& [k, v] : fields) q.addQueryItem(k, QString(QUrl::toPercentEncoding(v)));
        std::string body = q.toString(QUrl::FullyEncoded).toStdString();
        return Wait(http.Post(server->restBase().toStdString() + path, body,
                              {{"Content-Type", "application/x-www-form-urlencoded"}}));
    }
    // A free time the form offers, "yyyy-MM-dd HH:mm".
    QString FreeTime(const std::string& html, int which = 0) {
        const QString page = QString::fromStdString(html);
        qsizetype at = 0;
        // Each round searches from just after the previous hit, so which = 0 gives the first time
        // on the page and which = 1 the second.
        for (int i = 0; i <= which; ++i) at = page.indexOf(QRegularExpression("value=\"\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d\""), at + 1);
        // The match starts at value=", which is 7 characters long, and the time after it is 16
        // characters, as in "2024-05-08 10:00".
        return at < 0 ? QString() : page.mid(at + 7, 16);
    }
    QJsonArray StudentList(const char* user = "u-ana") {
        return GetJson("/prod/calendly/user", {{"userid", user}}).toObject().value("calendlyList").toArray();
    }
    // An empty list gives an empty object, so a caller's comparison fails normally instead of
    // reading past the end.
    QJsonObject Last(const QJsonArray& list) { return list.isEmpty() ? QJsonObject() : list.last().toObject(); }
};

TEST_F(BookingPageTest, TheFormCarriesTheQueryEscapedAndTheSubjectsFreeTimes) {
    // Decoded, the name is <b>Ana</b> "Souza": markup and quotes together, so both text and
    // attribute escaping are put to the test.
    const HttpReply r = Form("/agendar/portugues?name=%3Cb%3EAna%3C%2Fb%3E%20%22Souza%22&email=ana%40x.br&a1=u-ana");
    ASSERT_TRUE(r.Ok()) << r.status << " " << r.text;
    EXPECT_THAT(r.text, ::testing::HasSubstr("&lt;b&gt;Ana&lt;/b&gt; &quot;Souza&quot;"));
    // Finding the escaped text is not enough, since the page could also hold the raw name
    // somewhere else.
    EXPECT_THAT(r.text, ::testing::Not(::testing::HasSubstr("<b>Ana")));
    EXPECT_THAT(r.text, ::testing::HasSubstr("value=\"ana@x.br\""));
    EXPECT_THAT(r.text, ::testing::HasSubstr("<option value=\"Português\" selected>Português</option>"));
    EXPECT_THAT(r.text, ::testing::Not(::testing::HasSubstr("Física"))) << "Ana's year takes no physics";
    EXPECT_THAT(r.text, ::testing::HasSubstr("<option>Videochamada</option><option>Presencial</option>"));
    EXPECT_FALSE(FreeTime(r.text).isEmpty());
}

TEST_F(BookingPageTest, RefusesWhatTheServiceWouldNotBookAndStoresNothing) {
    const std::string form = Form("/agendar/portugues?name=Ana&email=a%40x.br&a1=u-ana").text;
    // A time the page really offers, so that the cases below other than TimeNotFree cannot be
    // refused because of the time.
    const QString time = FreeTime(form);
    const int before = StudentList().size();
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QString>> fields;
    };
    // Each case spoils one field and keeps the usual values in the others, so a wrong status
    // points at the check for that field. The two spaces in NoQuestion show that a blank question
    // counts as none.
    const Case cases[] = {
        {"UnknownStudent", {{"a1", "u-ninguem"}, {"subject", "Português"}, {"time", time}, {"question", "q"}, {"kind", "Videochamada"}}},
        {"SubjectNotOffered", {{"a1", "u-ana"}, {"subject", "Física"}, {"time", time}, {"question", "q"}, {"kind", "Videochamada"}}},
        {"TimeNotFree", {{"a1", "u-ana"}, {"subject", "Português"}, {"time", "2024-05-08 03:00"}, {"question", "q"}, {"kind", "Videochamada"}}},
        {"OtherKind", {{"a1", "u-ana"}, {"subject", "Português"}, {"time", time}, {"question", "q"}, {"kind", "Telepatia"}}},
        {"NoQuestion", {{"a1", "u-ana"}, {"subject", "Português"}, {"time", time}, {"question", "  "}, {"kind", "Videochamada"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpReply r = Book("/agendar/portugues?name=Ana&email=a%40x.br&a1=u-ana", c.fields);
        EXPECT_EQ(r.status, 400);
        EXPECT_THAT(r.text, ::testing::HasSubstr("<form")) << "the form again, with what is wrong";
    }
    // The count is compared after all the refusals, so a booking stored by one of them would show
    // here even though its answer was 400.
    EXPECT_EQ(StudentList().size(), before);
}

TEST_F(BookingPageTest, ABookingIsListedForStudentAndTeacherPushedAndGetsItsRoomLater) {
    QDateTime clock(kToday, QTime(9, 0));
    // The server's clock reads this local variable by reference, so assigning to it later moves
    // the server's time without waiting.
    server->store().now = [&clock] { return clock; };
    // Student and teacher connect before the booking is sent, because the pushes checked below go
    // out as a result of it.
    auto ana = Connect("u-ana");
    auto fernanda = Connect("u-fernanda");
    const std::string form = Form("/agendar/portugues?name=ana.souza&email=a%40x.br&a1=u-ana").text;
    const QString time = FreeTime(form, 1);
    const HttpReply r = Book("/agendar/portugues?name=ana.souza&email=a%40x.br&a1=u-ana",
                             {{"a1", "u-ana"}, {"name", "Ana, a Clara"}, {"subject", "Português"}, {"time", time},
                              {"question", "Crase, vírgula & ponto + 1"}, {"kind", "Presencial"}});
    ASSERT_EQ(r.status, 200) << r.text;
    EXPECT_THAT(r.text, ::testing::HasSubstr("Agendamento confirmado"));
    EXPECT_TRUE(ana->WaitFor([](const std::string& t) { return t == "refresh_calendly"; }));
    EXPECT_TRUE(fernanda->WaitFor([](const std::string& t) { return t == "refresh_calendly"; }));

    // The form works in minutes while stored dates carry seconds, so "2024-05-08 10:00" is looked
    // up as "2024-05-08 10:00:00".
    const QString date = time + ":00";
    QJsonObject mine;
    for (const QJsonValue& v : StudentList())
        if (v.toObject().value("date").toString() == date) mine = v.toObject();
    // The object stays empty when no entry has the date; stopping here avoids a row of misleading
    // failures below.
    ASSERT_FALSE(mine.isEmpty());
    EXPECT_EQ(mine.value("status").toString(), "Scheduled");
    // While there is no room yet the address is the four-letter text "null", not a JSON null.
    EXPECT_EQ(mine.value("url").toString(), "null");
    // The field holds name, question and kind joined by commas. The comma in "Ana, a Clara" turns
    // into a space, which gives two spaces in a row, while the question keeps its own comma.
    EXPECT_EQ(mine.value("userid").toString(), "Ana  a Clara,Crase, vírgula & ponto + 1,Presencial")
        << "the name brings no comma into the booking text";
    EXPECT_EQ(mine.value("schoolid_subjectid_date").toString(), "aurora_Português_" + date);
    EXPECT_EQ(mine.value("studentinfo").toObject().value("userid").toString(), "u-ana");
    EXPECT_TRUE(ShapeOf<Getdata_db::CalendlyList>(mine).isEmpty()) << ShapeOf<Getdata_db::CalendlyList>(mine).join("; ").toStdString();

    // The teacher's side is found by school and subject rather than by user, so this reads the
    // same booking through another path.
    const QJsonArray teacher =
        GetJson("/prod/calendly/subject", {{"schoolid", "aurora"}, {"subjectid", "Português"}}).toArray();
    EXPECT_TRUE(std::any_of(teacher.begin(), teacher.end(),
                            [&](const QJsonValue& v) { return v.toObject().value("date").toString() == date; }));
    EXPECT_FALSE(QString::fromStdString(Form("/agendar/portugues?a1=u-ana").text).contains("value=\"" + time + "\""))
        << "the time is taken now";

    // Moving the clock by exactly the delay is enough: the room is due at that moment, not a
    // second after it.
    clock = clock.addSecs(server->store().roomDelaySeconds);
    // The list is downloaded again, since the address appears in a later answer. That the entry
    // exists was established above, so the loop has something to check.
    for (const QJsonValue& v : StudentList()) {
        if (v.toObject().value("date").toString() == date) {
            EXPECT_THAT(v.toObject().value("url").toString().toStdString(), ::testing::StartsWith("https://meet.jit.si/"));
        }
    }
}

TEST_F(BookingPageTest, BookingsAreKeptInTheStateFile) {
    QTemporaryDir dir;
    backend::BackendOptions options = Options();
    options.statePath = dir.filePath("state.json");
    // Replaces the server that SetUp started, which had no state path from this test.
    StartWith(options);
    const std::string form = Form("/agendar/portugues?a1=u-ana").text;
    const QString time = FreeTime(form);
    ASSERT_EQ(Book("/agendar/portugues", {{"a1", "u-ana"}, {"name", "Ana"}, {"subject", "Português"}, {"time", time},
                                          {"question", "Guardada?"}, {"kind", "Videochamada"}})
                  .status,
              200);
    // Saving is asked for explicitly and its result checked, so a failed write is told apart from
    // a failed read after the restart.
    ASSERT_TRUE(server->SaveNow());
    server.reset();
    // The same options name the same file, so the new server loads what the old one wrote. Its
    // port may differ, which the helpers take care of.
    StartWith(options);
    EXPECT_EQ(Last(StudentList()).value("userid").toString(), "Ana,Guardada?,Videochamada");
}

}  // namespace
}  // namespace backendtest
