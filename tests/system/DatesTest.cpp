/*
 * Checks the date helpers, the id generator and the fake device clock against literal expected
 * values. Formatting is compared as text and server parsing as points in time, while the dashed
 * form goes out through its formatter and back through its parser. Expected times come from one
 * local-time helper, so both sides of a comparison follow the zone of the machine. The clock is
 * first moved by hand, then given to an engine that moves it.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <set>

#include "platform/runtime/Runtime.h"
#include "platform/services/Dates.h"
#include "platform/services/Guid.h"
#include "support/FakeDeviceClock.h"

namespace {
// Parts left out are zero, so Local(2024, 3, 4) is midnight of that day. The result is in the
// machine's own zone, so its epoch value differs between machines.
QDateTime Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
}

TEST(DateFormats, FixedTextsWhateverTheLocale) {
    // A default-constructed QLocale copies the current default. That default belongs to the whole
    // process and must be put back for the tests that follow.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));  // other digits, other order
    struct Case {
        QDateTime t;
        const char *dayMonth, *dayMonthYear, *hourMinute, *hourH, *dateAndTime, *dashed;
    };
    // The first row has one-digit parts, which shows who pads: 9:05:07 gives "09:05" but "9-5-7"
    // in the dashed form. The others sit on both sides of a year's end.
    const Case cases[] = {
        {Local(2024, 3, 4, 9, 5, 7), "04/03", "04/03/2024", "09:05", "09h05", "04/03/2024 - 09:05", "2024-3-4-9-5-7"},
        {Local(2024, 12, 31, 23, 59, 59), "31/12", "31/12/2024", "23:59", "23h59", "31/12/2024 - 23:59",
         "2024-12-31-23-59-59"},
        {Local(2025, 1, 1, 0, 0, 0), "01/01", "01/01/2025", "00:00", "00h00", "01/01/2025 - 00:00", "2025-1-1-0-0-0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dateAndTime);
        EXPECT_EQ(FormatDayMonth(c.t), c.dayMonth);
        EXPECT_EQ(FormatDayMonthYear(c.t), c.dayMonthYear);
        EXPECT_EQ(FormatHourMinute(c.t), c.hourMinute);
        EXPECT_EQ(FormatHourH(c.t), c.hourH);
        EXPECT_EQ(FormatDateAndTime(c.t), c.dateAndTime);
        EXPECT_EQ(FormatDashedDateTime(c.t), c.dashed);
    }
    // An invalid time formats as empty text, not as zeros or a placeholder.
    EXPECT_EQ(FormatDateAndTime(QDateTime()), "");
    // Reached even when a check above fails, because EXPECT macros do not leave the test. An
    // ASSERT in the loop could leave the Arabic locale in place.
    QLocale::setDefault(saved);
}

TEST(DateFormats, PtBrWeekdaysForEachDayOfAWeek) {
    const char* names[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
    const char* capitalized[] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sáb"};
    // 3 March 2024 is a Sunday, so i indexes the names directly: 0 is "dom" and 6, Saturday the
    // 9th, is "sáb".
    const QDate sunday(2024, 3, 3);
    for (int i = 0; i < 7; ++i) {
        const QDate d = sunday.addDays(i);
        SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(WeekdayShortPtBr(d), names[i]);
        EXPECT_EQ(WeekdayShortPtBrCapitalized(d), capitalized[i]);
        // 7 * 53 is 371 days, a whole number of weeks: Sunday 3 March 2024 becomes Sunday 9 March
        // 2025.
        EXPECT_EQ(WeekdayShortPtBr(d.addDays(7 * 53)), names[i]);  // a year on, same weekday
    }
    EXPECT_EQ(WeekdayShortPtBr(QDate()), "");
    EXPECT_EQ(WeekdayShortPtBrCapitalized(QDate()), "");
}

struct ParseCase {
    const char* text;
    QDateTime expected;  // invalid: must not parse
};

TEST(ServerDates, ParsesTheServersFormsLeniently) {
    // Slashed dates put the day first and dashed ones the year, so 04/03/2024 is 4 March. A
    // missing time means midnight, and .1234567 gives 123 ms. Text without an offset is local
    // time; otherwise the offset is subtracted, so 14:35:07 +0530 is 09:05:07 UTC.
    const ParseCase cases[] = {
        {"2024-03-04 09:05:07", Local(2024, 3, 4, 9, 5, 7)},
        {"2024-03-04T09:05:07", Local(2024, 3, 4, 9, 5, 7)},
        {"04/03/2024 09:05", Local(2024, 3, 4, 9, 5)},
        {"4/3/2024 9:05", Local(2024, 3, 4, 9, 5)},
        {"04/03/2024 09:05:30", Local(2024, 3, 4, 9, 5, 30)},
        {"04/03/2024 - 09:05", Local(2024, 3, 4, 9, 5)},
        {"  2024-03-04 09:05:07\r\n", Local(2024, 3, 4, 9, 5, 7)},
        {"2024-03-04T09:05:07.1234567", Local(2024, 3, 4, 9, 5, 7, 123)},
        {"2024-3-4 9:05", Local(2024, 3, 4, 9, 5)},
        {"2024-03-04", Local(2024, 3, 4)},
        {"04/03/2024", Local(2024, 3, 4)},
        {"2024-02-29 12:00:00", Local(2024, 2, 29, 12)},
        {"2024-03-04T12:05:07Z", QDateTime(QDate(2024, 3, 4), QTime(12, 5, 7), Qt::UTC)},
        {"2024-03-04T09:05:07-03:00", QDateTime(QDate(2024, 3, 4), QTime(12, 5, 7), Qt::UTC)},
        {"2024-03-04 14:35:07 +0530", QDateTime(QDate(2024, 3, 4), QTime(9, 5, 7), Qt::UTC)},
        {"2024-03-04T07:05:07+05", QDateTime(QDate(2024, 3, 4), QTime(2, 5, 7), Qt::UTC)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = ParseServerDateTime(c.text);
        // Must stop here on failure, since the next lines dereference the optional.
        ASSERT_TRUE(parsed.has_value());
        // Compared as epoch values because some expected times are in UTC while the parsed ones
        // are local.
        EXPECT_EQ(parsed->toMSecsSinceEpoch(), c.expected.toMSecsSinceEpoch());
        // Text that names an offset or Z is converted too, so callers get local time whatever the
        // server sent.
        EXPECT_EQ(parsed->timeSpec(), Qt::LocalTime);
    }
}

TEST(ServerDates, RefusesWhatIsNotADateAndTime) {
    // Leniency ends at values that do not exist (29 February 2023, 31 April, hour 24, second 61),
    // at trailing text and at half a time. An offset needs two hour digits, so +05 parses and +5
    // does not. Dashes with the day first and slashes with the year first are refused, not
    // guessed.
    const char* bad[] = {"",
                         "   ",
                         "hoje",
                         "null",
                         "2024-13-01 10:00:00",
                         "2023-02-29 10:00",
                         "31/04/2024 10:00",
                         "2024-03-04 24:00:00",
                         "2024-03-04 10:60",
                         "2024-03-04 10:00:61",
                         "2024-03-04 10:00:00 extra",
                         "2024-03-04 10",
                         "2024-03-04T",
                         "2024-03-04T10:00:00+25:00",
                         "2024-03-04T10:00:00+05:",
                         "2024-03-04T10:00:00+5",
                         "2024-3-4-9-5-7",
                         "04-03-2024 10:00",
                         "2024/03/04 10:00",
                         "20240304",
                         "10:00",
                         "02024-03-04 10:00",
                         "2024-03-004 10:00"};
    for (const char* text : bad) EXPECT_FALSE(ParseServerDateTime(text).has_value()) << text;
}

TEST(ChatDates, DashedFormRoundTripsAndRefusesOtherShapes) {
    // The dashed form stops at seconds and these times have no milliseconds, so the round trip can
    // be compared exactly.
    for (const QDateTime& t : {Local(2024, 3, 4, 9, 5, 7), Local(2024, 12, 31, 23, 59, 59), Local(2025, 1, 1)}) {
        const auto back = ParseDashedDateTime(FormatDashedDateTime(t));
        ASSERT_TRUE(back.has_value()) << FormatDashedDateTime(t);
        EXPECT_EQ(*back, t);
    }
    EXPECT_EQ(ParseDashedDateTime("2024-03-04-09-05-07"), Local(2024, 3, 4, 9, 5, 7));  // padded too
    // Exactly six numbers are needed. A leading, trailing or doubled dash leaves an empty part and
    // is refused, and so are impossible dates such as 30 February.
    const char* bad[] = {"",           "2024-3-4-9-5",     "2024-3-4-9-5-7-1",  "2024-13-4-9-5-7", "2024-3-4-24-0-0",
                         "a-b-c-d-e-f", "2024-3-4 9:5:7",  "2024-3-4-9-5-7-",   "-2024-3-4-9-5-7", "2024-2-30-1-1-1",
                         "2024--4-9-5-7"};
    for (const char* text : bad) EXPECT_FALSE(ParseDashedDateTime(text).has_value()) << text;
}

TEST(Guids, AreThirtyTwoLowerHexDigitsAndDistinct) {
    // Anchored at both ends, so dashes, braces and capitals fail.
    const QRegularExpression form("^[0-9a-f]{32}$");
    std::set<std::string> seen;
    for (int i = 0; i < 500; ++i) {
        const std::string g = NewGuid();
        ASSERT_TRUE(form.match(QString::fromStdString(g)).hasMatch()) << g;
        // The version digit opens the third group of a dashed GUID, after 8 and 4 digits, hence
        // index 12 without dashes.
        EXPECT_EQ(g[12], '4') << g;  // a random (version 4) id, digits in the usual order
        seen.insert(g);
    }
    // The set drops duplicates, so a smaller size means that an id came up twice.
    EXPECT_EQ(seen.size(), 500u);
}

TEST(FakeClock, StartsFixedAndCanBeSetOrAdvanced) {
    FakeDeviceClock clock;
    EXPECT_EQ(clock.Now(), Local(2024, 3, 4, 9, 0));
    EXPECT_EQ(clock.UtcNow(), clock.Now().toUTC());
    EXPECT_EQ(clock.EpochMs(), Local(2024, 3, 4, 9, 0).toMSecsSinceEpoch());
    // The argument is in seconds: 90.5 takes 9:00:00 to 9:01:30.500.
    clock.Advance(90.5);
    EXPECT_EQ(clock.Now(), Local(2024, 3, 4, 9, 1, 30, 500));
    clock.Set(Local(2025, 6, 1, 18, 30));
    EXPECT_EQ(clock.Now(), Local(2025, 6, 1, 18, 30));
}

TEST(FakeClock, FollowsTheEnginesUnscaledVirtualTime) {
    auto clock = std::make_shared<FakeDeviceClock>();
    Services services;
    services.clock = clock;
    // The same object is both the clock that is read and the ticker that the engine moves. With
    // two objects, time would advance on one and be read from the other.
    services.tickers.push_back(clock);
    Engine engine(services, Engine::Clock::Virtual);
    engine.SetTimeScale(0.25);  // the device clock is wall time: a slowed engine does not slow it
    engine.Advance(3.0);
    const qint64 moved = clock->EpochMs() - FakeDeviceClock::DefaultStart().toMSecsSinceEpoch();
    // One millisecond of slack covers rounding to whole milliseconds. Had the clock followed
    // scaled time, it would have moved only about 750 ms.
    EXPECT_NEAR(static_cast<double>(moved), engine.unscaledTime() * 1000.0, 1.0);
    // Steps have a fixed length and need not add up to exactly 3 seconds, so one step of
    // difference is allowed.
    EXPECT_NEAR(static_cast<double>(moved), 3000.0, engine.fixedStep() * 1000.0 + 1.0);
}
}  // namespace
