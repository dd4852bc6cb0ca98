// The appointments' texts: relative dates, booking-text pieces, booking path and address, and
// the date order of the lists.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QUrl>
#include <QUrlQuery>

#include "appointments/AppointmentText.h"

using appointments::BookingAddress;
using appointments::BookingPath;
using appointments::DateOrder;
using appointments::ScheduleDateText;
using appointments::SplitBooking;
using ::testing::ElementsAre;

namespace {

// ---- Relative date ---------------------------------------------------------------------------

struct DateCase {
    const char* today;  // yyyy-MM-dd
    const char* now;    // HH:mm, the device clock's time of day
    int days;           // the appointment's day, from today
    const char* time;   // the appointment's time
    const char* prefix; // "Hoje às ", "Amanhã às ", "Ontem às " or "" for the full date
};

class DateText : public ::testing::TestWithParam<DateCase> {};

// The expected text is the prefix plus the time or, without a prefix, the full date. From
// 2024-01-31, day 1 at 10:00 gives "Amanhã às 10:00", and day 2 at 00:01 gives "02/02/2024 -
// 00:01".
TEST_P(DateText, ReadsRelativeToTodayAtMidnight) {
    const DateCase& c = GetParam();
    const QDate today = QDate::fromString(c.today, "yyyy-MM-dd");
    // The time of day is passed in but must not matter: the same rows run at 00:00 and at 23:59
    // and expect the same texts.
    const QDateTime now(today, QTime::fromString(c.now, "HH:mm"));
    const QDateTime when(today.addDays(c.days), QTime::fromString(c.time, "HH:mm"));
    // The input carries seconds, which neither form of the output shows.
    const std::string text = ScheduleDateText(when.toString("yyyy-MM-dd HH:mm:ss").toStdString(), now);
    const std::string expected = *c.prefix ? std::string(c.prefix) + c.time
                                           : when.toString("dd/MM/yyyy - HH:mm").toStdString();
    EXPECT_EQ(text, expected);
}

// Four dates, two clock times and eight rows make 64 cases. The rows hold pointers to string
// literals, which live as long as the program, so they stay valid after this function returns.
std::vector<DateCase> DateCases() {
    std::vector<DateCase> out;
    // Month and year ends and the leap day, each at the first and the last minute of the day.
    for (const char* today : {"2024-01-31", "2024-02-28", "2024-02-29", "2024-12-31"}) {
        for (const char* now : {"00:00", "23:59"}) {
            // The rows sit on the edges of each range. Today reaches up to and including the next
            // midnight, tomorrow ends with the midnight after that, and yesterday begins at its
            // own midnight. One minute outside, at day 2 00:01 or day -2 23:59, the full date
            // appears.
            const DateCase rows[] = {
                {today, now, 0, "23:59", "Hoje às "},
                {today, now, 1, "00:00", "Hoje às "},  // the upper bound is inclusive
                {today, now, 1, "10:00", "Amanhã às "},
                {today, now, 2, "00:00", "Amanhã às "},
                {today, now, 2, "00:01", ""},
                {today, now, -1, "00:00", "Ontem às "},
                {today, now, -1, "10:00", "Ontem às "},
                {today, now, -2, "23:59", ""},
            };
            out.insert(out.end(), std::begin(rows), std::end(rows));
        }
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Cards, DateText, ::testing::ValuesIn(DateCases()));

// A plain test may share the fixture's name because the parameterised ones are registered as
// Cards/DateText.
TEST(DateText, ShowsAnUnreadableDateAsReceived) {
    const QDateTime now(QDate(2024, 3, 4), QTime(9, 0));
    EXPECT_EQ(ScheduleDateText("amanhã cedo", now), "amanhã cedo");
    EXPECT_EQ(ScheduleDateText("", now), "");
}

// ---- Booking text ----------------------------------------------------------------------------

struct BookingCase {
    // Becomes the end of the test's name, so it must be unique in the table and made of letters
    // and digits only.
    const char* name;
    const char* text;
    const char* person;
    const char* question;
    const char* kind;
};

class Booking : public ::testing::TestWithParam<BookingCase> {};

// The name ends at the first comma and the kind starts after the last, so commas inside the
// question survive: "Ana,um,dois,três,Presencial" keeps "um,dois,três". With a single comma both
// ends meet and the question is empty; with none, the whole text is the name.
TEST_P(Booking, TakesTheQuestionBetweenTheFirstAndTheLastComma) {
    const BookingCase& c = GetParam();
    const auto b = SplitBooking(c.text);
    EXPECT_EQ(b.name, c.person);
    EXPECT_EQ(b.question, c.question);
    EXPECT_EQ(b.kind, c.kind);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Booking,
    ::testing::Values(
        BookingCase{"ThreePieces", "Ana Souza,Como usar a crase?,Videochamada", "Ana Souza", "Como usar a crase?", "Videochamada"},
        BookingCase{"FivePieces", "Ana,um,dois,três,Presencial", "Ana", "um,dois,três", "Presencial"},
        // The name inside the question stays there.
        BookingCase{"NameInTheQuestion", "Ana,Ana pode revisar a redação de Ana?,Videochamada", "Ana",
                    "Ana pode revisar a redação de Ana?", "Videochamada"},
        BookingCase{"OneComma", "Ana,Videochamada", "Ana", "", "Videochamada"},
        BookingCase{"NoComma", "Ana Souza", "Ana Souza", "", ""},
        BookingCase{"Empty", "", "", "", ""},
        BookingCase{"EmptyPieces", ",,", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Booking path and address ------------------------------------------------------------------

TEST(BookingPath, LowerCasesAndMakesTheTableOfAccentsPlain) {
    EXPECT_EQ(BookingPath("Português"), "portugues");
    // Spaces stay as they are at this step; BookingAddress later writes them as %20, as the Blank
    // case below shows.
    EXPECT_EQ(BookingPath("EDUCAÇÃO Física e Ciências"), "educacao fisica e ciencias");
    EXPECT_EQ(BookingPath("ÁÀÂÃ ÉÊ ÍÎ ÓÔÕ ÚÛÜ"), "aaaa ee ii ooo uuu");
    // Outside the table: a grave e stays, as do other characters.
    EXPECT_EQ(BookingPath("Crème-Brûlée_2"), "crème-brulee_2");
}

struct AddressCase {
    const char* name;
    const char* path;
    const char* user;
    const char* email;
    const char* id;
    const char* expected;
};

class Address : public ::testing::TestWithParam<AddressCase> {};

// The base has no closing slash here, so a path brings its own, and an empty path adds none. The
// keys keep the order name, email, a1, and an empty value still leaves its key in place.
TEST_P(Address, PutsEachValueInEncodedInItsPlace) {
    const AddressCase& c = GetParam();
    EXPECT_EQ(BookingAddress("https://agenda.test/escola", c.path, c.user, c.email, c.id), c.expected);
}

// The comparison is by exact text, so these cases also fix the encoding: accents as UTF-8 bytes (è
// is %C3%A8), a space as %20, @ left readable, and + as %2B, since form decoding reads a bare plus
// as a space.
INSTANTIATE_TEST_SUITE_P(
    Booking, Address,
    ::testing::Values(
        AddressCase{"Plain", "portugues", "ana.souza", "ana.souza@escola.test", "u-ana",
                    "https://agenda.test/escola/portugues?name=ana.souza&email=ana.souza@escola.test&a1=u-ana"},
        AddressCase{"NoPath", "", "ana", "a@b.c", "u-1", "https://agenda.test/escola?name=ana&email=a@b.c&a1=u-1"},
        AddressCase{"Blank", "educacao fisica", "Ana Souza", "", "",
                    "https://agenda.test/escola/educacao%20fisica?name=Ana%20Souza&email=&a1="},
        AddressCase{"Accents", "crème", "João", "j@x.br", "u-2",
                    "https://agenda.test/escola/cr%C3%A8me?name=Jo%C3%A3o&email=j@x.br&a1=u-2"},
        // None of these may add a key or end the query.
        AddressCase{"Reserved", "a/b?c", "x&a1=evil", "e=1#f", "u+3",
                    "https://agenda.test/escola/a%2Fb%3Fc?name=x%26a1%3Devil&email=e%3D1%23f&a1=u%2B3"}),
    [](const auto& info) { return std::string(info.param.name); });

// Parses the address again instead of comparing text. A raw & would split a pair and a raw # would
// end the query, so either would change the count or cut a value short.
TEST(Address, ReadsBackAsExactlyThreeKeysWhateverTheValues) {
    const std::string url = BookingAddress("https://agenda.test/", "", "Zé & Cia=1", "z+e@x.br", "u#1");
    const QUrlQuery query(QUrl(QString::fromStdString(url)));
    EXPECT_EQ(query.queryItems().size(), 3);
    // Full decoding is asked for because Qt's default may leave reserved characters in their
    // percent form, and the comparison would then fail.
    EXPECT_EQ(query.queryItemValue("name", QUrl::FullyDecoded), "Zé & Cia=1");
    EXPECT_EQ(query.queryItemValue("email", QUrl::FullyDecoded), "z+e@x.br");
    EXPECT_EQ(query.queryItemValue("a1", QUrl::FullyDecoded), "u#1");
}

// ---- Date order --------------------------------------------------------------------------------

TEST(DateOrder, EarliestFirstEqualDatesInOrderUnreadableLast) {
    // The result lists positions in the input, not dates. Position 5 (1 March) leads, then 2 (5
    // March), then the equal dates at 0 and 3 in their given order; the unreadable entries 1 and 4
    // close the list, also in their given order.
    EXPECT_THAT(DateOrder({"2024-03-06 10:00:00", "sem data", "2024-03-05 09:00:00", "2024-03-06 10:00:00", "",
                           "2024-03-01 08:00:00"}),
                ElementsAre(5, 2, 0, 3, 1, 4));
    EXPECT_THAT(DateOrder({}), ElementsAre());
}

}  // namespace
