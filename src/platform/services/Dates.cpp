/*
 * Turns date-times into fixed texts and reads such texts back. Both parsers trim the text and walk
 * a Scanner over it. ParseServerDateTime reads the date itself and leaves time and zone to
 * ParseTail, while ParseDashedDateTime fills a Tail by hand. Both end in Build, which rejects
 * impossible dates and yields local time. Invalid input gives an empty string when formatting and
 * nullopt when parsing.
 */
#include "platform/services/Dates.h"

#include <QLocale>
#include <QTimeZone>
#include <array>

namespace {
std::string Format(const QDateTime& t, const char* format) {
    if (!t.isValid()) return {};
    return QLocale::c().toString(t, QString::fromLatin1(format)).toStdString();
}

// Qt's dayOfWeek: 1 = Monday ... 7 = Sunday.
constexpr std::array<const char*, 7> kWeekdays = {"dom", "seg", "ter", "qua", "qui", "sex", "s\xc3\xa1" "b"};

// A cursor over text it does not own, so the text must outlive it. A Take or Number that fails
// leaves the position alone, which lets a caller try another form at the same place.
class Scanner {
public:
    explicit Scanner(std::string_view s) : s_(s) {}
    bool AtEnd() const { return i_ >= s_.size(); }
    char Peek() const { return AtEnd() ? '\0' : s_[i_]; }
    bool Take(char c) {
        // Peek also returns '\0' at the end, so without the AtEnd test Take('\0') would step past
        // the text.
        if (Peek() != c || AtEnd()) return false;
        ++i_;
        return true;
    }
    int SkipSpaces() {
        int n = 0;
        while (!AtEnd() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_, ++n;
        return n;
    }
    // minDigits..maxDigits decimal digits; false (and nothing taken) otherwise.
    bool Number(int minDigits, int maxDigits, int& out) {
        std::size_t j = i_;
        int value = 0;
        while (j < s_.size() && j - i_ < static_cast<std::size_t>(maxDigits) && s_[j] >= '0' && s_[j] <= '9')
            value = value * 10 + (s_[j++] - '0');
        const int n = static_cast<int>(j - i_);
        if (n < minDigits) return false;
        // A longer run of digits is refused, not split: Number(1, 2) on "2024" reads 20, sees
        // another digit and takes nothing.
        if (j < s_.size() && s_[j] >= '0' && s_[j] <= '9') return false;  // too many digits
        i_ = j;
        out = value;
        return true;
    }
    std::size_t pos() const { return i_; }
    void Reset(std::size_t pos) { i_ = pos; }

private:
    std::string_view s_;
    std::size_t i_ = 0;
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// The defaults stand for a date alone: midnight, with no zone. An empty offset means local time,
// which differs from an offset of 0, UTC.
struct Tail {
    QTime time{0, 0};
    std::optional<int> offsetSeconds;
};

// After the date: nothing, or a separator ("T", blanks, or " - ") and a time, then a zone.
std::optional<Tail> ParseTail(Scanner& in) {
    Tail tail;
    if (in.AtEnd()) return tail;
    const bool t = in.Take('T') || in.Take('t');
    if (!t) {
        const int spaces = in.SkipSpaces();
        if (in.Take('-')) {
            // A dash needs a blank after it, though none before it; without a dash at least one
            // blank must part date and time.
            if (in.SkipSpaces() == 0) return std::nullopt;
        } else if (spaces == 0) {
            return std::nullopt;
        }
    }
    int h = 0, m = 0, s = 0, ms = 0;
    if (!in.Number(1, 2, h) || !in.Take(':') || !in.Number(1, 2, m)) return std::nullopt;
    if (in.Take(':')) {
        if (!in.Number(1, 2, s)) return std::nullopt;
        if (in.Take('.') || in.Take(',')) {
            int digits = 0;
            while (in.Peek() >= '0' && in.Peek() <= '9') {
                const int d = in.Peek() - '0';
                in.Take(in.Peek());
                // Digits past the third are read but dropped, so ".123456" gives 123 ms; the
                // padding below turns ".5" into 500 ms.
                if (digits < 3) ms = ms * 10 + d;
                ++digits;
            }
            if (digits == 0) return std::nullopt;
            for (; digits < 3; ++digits) ms *= 10;
        }
    }
    tail.time = QTime(h, m, s, ms);
    if (!tail.time.isValid()) return std::nullopt;

    in.SkipSpaces();
    if (in.Take('Z') || in.Take('z')) {
        tail.offsetSeconds = 0;
    } else if (in.Peek() == '+' || in.Peek() == '-') {
        const int sign = in.Peek() == '-' ? -1 : 1;
        in.Take(in.Peek());
        int oh = 0, om = 0;
        // Four digits are tried first, and "+03:00" fails here without moving the cursor. For
        // "-0330" oh is 330, which splits into 3 and 30 and gives an offset of -12600 seconds.
        if (in.Number(4, 4, oh)) {  // +hhmm
            om = oh % 100;
            oh /= 100;
        } else if (!in.Number(2, 2, oh) || (in.Take(':') && !in.Number(2, 2, om))) {  // +hh or +hh:mm
            return std::nullopt;
        }
        if (oh > 14 || om > 59) return std::nullopt;
        tail.offsetSeconds = sign * (oh * 3600 + om * 60);
    }
    // Leftover characters make the whole text invalid, so a valid start is not enough.
    if (!in.AtEnd()) return std::nullopt;
    return tail;
}

std::optional<QDateTime> Build(int y, int mo, int d, const Tail& tail) {
    const QDate date(y, mo, d);
    if (!date.isValid()) return std::nullopt;
    // With an offset the conversion can change the day: 23:30Z on 4 March is 01:30 on 5 March
    // where local time is two hours ahead of UTC.
    QDateTime out = tail.offsetSeconds ? QDateTime(date, tail.time, QTimeZone(*tail.offsetSeconds)).toLocalTime()
                                       : QDateTime(date, tail.time, Qt::LocalTime);
    if (!out.isValid()) return std::nullopt;
    return out;
}
}  // namespace

std::string FormatDayMonth(const QDateTime& t) { return Format(t, "dd/MM"); }
std::string FormatDayMonthYear(const QDateTime& t) { return Format(t, "dd/MM/yyyy"); }
std::string FormatHourMinute(const QDateTime& t) { return Format(t, "HH:mm"); }
// The quotes keep the middle h literal; bare, it would be read as another hour field.
std::string FormatHourH(const QDateTime& t) { return Format(t, "HH'h'mm"); }
std::string FormatDateAndTime(const QDateTime& t) { return Format(t, "dd/MM/yyyy - HH:mm"); }

std::string WeekdayShortPtBr(const QDate& d) {
    if (!d.isValid()) return {};
    // The remainder moves Qt's Sunday, 7, to index 0, where the table starts; Monday to Saturday
    // keep 1 to 6.
    return kWeekdays[static_cast<std::size_t>(d.dayOfWeek() % 7)];
}

std::string WeekdayShortPtBrCapitalized(const QDate& d) {
    QString name = QString::fromUtf8(WeekdayShortPtBr(d));
    if (!name.isEmpty()) name[0] = name[0].toUpper();
    return name.toStdString();
}

std::optional<QDateTime> ParseServerDateTime(std::string_view text) {
    text = Trim(text);
    Scanner in(text);
    int a = 0, b = 0, c = 0;
    // yyyy-MM-dd ...
    if (in.Number(4, 4, a) && in.Take('-') && in.Number(1, 2, b) && in.Take('-') && in.Number(1, 2, c)) {
        // Once the date has matched, a bad tail ends the parse; the other date form is not tried.
        const auto tail = ParseTail(in);
        return tail ? Build(a, b, c, *tail) : std::nullopt;
    }
    // dd/MM/yyyy ...
    in.Reset(0);
    if (in.Number(1, 2, a) && in.Take('/') && in.Number(1, 2, b) && in.Take('/') && in.Number(4, 4, c)) {
        const auto tail = ParseTail(in);
        // The day was read first here, so the numbers go to Build in reverse order.
        return tail ? Build(c, b, a, *tail) : std::nullopt;
    }
    return std::nullopt;
}

std::string FormatDashedDateTime(const QDateTime& t) {
    if (!t.isValid()) return {};
    const QDate d = t.date();
    const QTime h = t.time();
    return std::to_string(d.year()) + "-" + std::to_string(d.month()) + "-" + std::to_string(d.day()) + "-" +
           std::to_string(h.hour()) + "-" + std::to_string(h.minute()) + "-" + std::to_string(h.second());
}

std::optional<QDateTime> ParseDashedDateTime(std::string_view text) {
    text = Trim(text);
    Scanner in(text);
    int v[6] = {};
    if (!in.Number(1, 4, v[0])) return std::nullopt;
    for (int i = 1; i < 6; ++i)
        if (!in.Take('-') || !in.Number(1, 2, v[i])) return std::nullopt;
    // All six numbers are required: "2024-3-4-9-5-0" passes, while a missing second or trailing
    // text fails.
    if (!in.AtEnd()) return std::nullopt;
    const QTime time(v[3], v[4], v[5]);
    if (!time.isValid()) return std::nullopt;
    Tail tail;
    tail.time = time;
    return Build(v[0], v[1], v[2], tail);
}
