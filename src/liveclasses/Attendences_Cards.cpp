/*
 * Turns a class's raw dates into the texts of its card and opens the class on a click. SetUp reads
 * the raw date from the label and then overwrites that label with the formatted text, so the raw
 * date must be written again before each SetUp. The click packs the stored fields into an
 * OpenedClass for the roll call.
 */
#include "liveclasses/Attendences_Cards.h"

#include "liveclasses/GetStudents_Atendence.h"
#include "platform/services/Dates.h"
#include "platform/ui/Button.h"

namespace {
// A date with a time part: "2021-05-04 10:00:00", not "2021-05-04".
std::optional<QDateTime> DateWithTime(const std::string& text) {
    if (text.find(':') == std::string::npos) return std::nullopt;
    return ParseServerDateTime(text);
}
}  // namespace

ClassDateTexts FormatClassDates(const std::string& d, const std::string& e) {
    ClassDateTexts t;
    const auto start = DateWithTime(d);
    const auto end = DateWithTime(e);
    // Both ends need a time. With the start "2021-05-04" the card shows "2021-05-04 das " and the
    // hour texts stay empty.
    if (!start || !end) {
        t.dateFormated_Full = d;
        t.shown = d + " das ";
        // A date without its time still gives the notices their day.
        if (const auto day = ParseServerDateTime(d)) t.formatedStartDate = FormatDayMonthYear(*day);
        if (const auto day = ParseServerDateTime(e)) t.formatedEndDate = FormatDayMonthYear(*day);
        return t;
    }
    t.formatedStartDate = FormatDayMonthYear(*start);
    t.formatedEndDate = FormatDayMonthYear(*end);
    t.formatedHour = FormatHourMinute(*start) + " às " + FormatHourMinute(*end);
    // The day comes from the start alone, so a class ending after midnight is shown under the day
    // it began.
    t.dateFormated_Full = WeekdayShortPtBrCapitalized(start->date()) + " - " + t.formatedStartDate;
    t.hourFormated_Full = FormatHourH(*start) + " às " + FormatHourH(*end);
    t.shown = t.dateFormated_Full + " das " + t.hourFormated_Full;
    return t;
}

void Attendences_Cards::SetUp() {
    GetStudents_Atendence* roll = Lazy(getStudents_Atendence, true);
    if (!roll) return;
    if (Object* line = lineSeparator.get()) line->SetActive(!isLast);
    const std::string raw = date ? date->Text() : std::string();
    realDateString = raw;
    // Returning here keeps the loading text unformatted, and realDateString now holds it, which
    // makes the click refuse the row.
    if (raw == "Carregando...") return;  // the list's loading look
    const ClassDateTexts t = FormatClassDates(raw, enddate);
    formatedStartDate = t.formatedStartDate;
    formatedEndDate = t.formatedEndDate;
    formatedHour = t.formatedHour;
    dateFormated_Full = t.dateFormated_Full;
    hourFormated_Full = t.hourFormated_Full;
    if (date) date->SetText(t.shown);
    // Rows are rebound, so the listener is added once and reads the fields as they are at the
    // click.
    if (!bound_) {
        bound_ = true;
        if (auto* button = gameObject()->widgetAs<ui::Button>()) {
            Ref<Attendences_Cards> self(this);
            button->AddListener([self] {
                if (self) self->Open_StudentsAtendence();
            });
        }
    }
}

void Attendences_Cards::Open_StudentsAtendence() {
    GetStudents_Atendence* roll = Lazy(getStudents_Atendence, true);
    // An empty or loading date means that the row stands for no class.
    if (!roll || realDateString.empty() || realDateString == "Carregando...") return;
    GetStudents_Atendence::OpenedClass c;
    c.schoolid_levelid_subjectid_date = schoolid_levelid_subjectid_date;
    c.schoolid = schoolid;
    c.levelid = levelid;
    c.subjectid = subjectid;
    c.roomid = roomid;
    c.teacherid = teacherid;
    c.attendancetoken = attendancetoken;
    c.realDateString = realDateString;
    c.formatedStartDate = formatedStartDate;
    c.formatedEndDate = formatedEndDate;
    c.formatedHour = formatedHour;
    c.dateFormated_Full = dateFormated_Full;
    c.hourFormated_Full = hourFormated_Full;
    // An entry without a teacher record gives an empty name.
    c.teacherName = teacherinfo ? teacherinfo->fullname.Str() : std::string();
    c.isHistoric_SeeAll = isHistoric_SeeAll;
    roll->OpenClass(c);
}
