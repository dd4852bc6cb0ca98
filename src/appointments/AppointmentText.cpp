/*
 * Turns the raw strings of an appointment into what the pages show and what the booking address
 * needs, and works out the date order of lists. The functions keep no state and work only from
 * their arguments. ScheduleDateText and DateOrder both read dates through ParseServerDateTime and
 * both carry on when it yields nothing. BookingPath only simplifies a subject's letters; the
 * escaping is left to BookingAddress, which sends each part through Encode.
 */
#include "appointments/AppointmentText.h"

#include <QString>
#include <algorithm>

#include "platform/services/Dates.h"

namespace appointments {

BookingText SplitBooking(std::string_view userid) {
    BookingText out;
    const size_t first = userid.find(',');
    if (first == std::string_view::npos) {
        out.name = std::string(userid);
        return out;
    }
    const size_t last = userid.rfind(',');
    out.name = std::string(userid.substr(0, first));
    out.kind = std::string(userid.substr(last + 1));
    // For "Ana,Sets, part 2,Online" the first comma is at 3 and the last at 16, so the question is
    // the 12 characters from 4: "Sets, part 2". With "Ana,Online" both searches find the same
    // comma, the name and the kind are still filled, and this test keeps the length from wrapping
    // below zero.
    if (last > first) out.question = std::string(userid.substr(first + 1, last - first - 1));
    return out;
}

std::string ScheduleDateText(std::string_view date, const QDateTime& now) {
    const std::optional<QDateTime> when = ParseServerDateTime(date);
    if (!when) return std::string(date);
    // Calendar days and the time of day, so a clock change in between moves nothing.
    const double d = static_cast<double>(now.date().daysTo(when->date())) +
                     when->time().msecsSinceStartOfDay() / 86'400'000.0;
    const std::string time = FormatHourMinute(*when);
    // Only the day of `now` counts, not its hour. Seen from the 10th, 14:30 on the 11th gives 1 +
    // 0.604 = 1.604, "Amanhã"; 14:30 on the 9th gives -1 + 0.604 = -0.396, "Ontem"; 14:30 on the
    // 8th gives -1.396 and falls through to the full date.
    if (d >= 0 && d <= 1) return "Hoje às " + time;
    if (d > 1 && d <= 2) return "Amanhã às " + time;
    if (d >= -1 && d < 0) return "Ontem às " + time;
    return FormatDateAndTime(*when);
}

std::string BookingPath(std::string_view subjectid) {
    // Lower case comes first because the table holds small letters only: "Física Básica" becomes
    // "física básica" and then "fisica basica". The blank stays here and turns into "%20" in
    // BookingAddress.
    QString path = QString::fromUtf8(subjectid.data(), static_cast<qsizetype>(subjectid.size())).toLower();
    static const char* const kPlain[][2] = {
        {"ç", "c"}, {"à", "a"}, {"á", "a"}, {"â", "a"}, {"ã", "a"}, {"é", "e"}, {"ê", "e"}, {"í", "i"},
        {"î", "i"}, {"ô", "o"}, {"ó", "o"}, {"õ", "o"}, {"û", "u"}, {"ú", "u"}, {"ü", "u"},
    };
    for (const auto& pair : kPlain) path.replace(QString::fromUtf8(pair[0]), QString::fromUtf8(pair[1]));
    return path.toStdString();
}

namespace {
// Percent-encodes every byte but the unreserved characters and those in `keep`.
std::string Encode(std::string_view text, std::string_view keep) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        // The byte must be unsigned: where char is signed, a byte from 0x80 up would be negative
        // and the shift below would index kHex out of range. "ç" in UTF-8 is the bytes C3 and A7
        // and comes out as "%C3%A7".
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved || (c < 0x80 && keep.find(ch) != std::string_view::npos)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}
}  // namespace

std::string BookingAddress(std::string_view base, std::string_view path, std::string_view name,
                           std::string_view email, std::string_view userid) {
    std::string out(base);
    while (!out.empty() && out.back() == '/') out.pop_back();
    // With the base's trailing slashes gone, exactly one "/" joins the two. Nothing is kept
    // unescaped in the path, so a "/" inside it becomes "%2F" and the path stays a single segment.
    if (!path.empty()) out += "/" + Encode(path, "");
    // An e-mail keeps its "@"; "&", "=", "#" and "+" in any value are escaped.
    out += "?name=" + Encode(name, "@") + "&email=" + Encode(email, "@") + "&a1=" + Encode(userid, "@");
    return out;
}

std::vector<size_t> DateOrder(const std::vector<std::string>& dates) {
    std::vector<std::optional<QDateTime>> parsed;
    parsed.reserve(dates.size());
    for (const std::string& d : dates) parsed.push_back(ParseServerDateTime(d));
    std::vector<size_t> order(dates.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Two unreadable dates compare as equal both ways, which keeps this a valid strict ordering
    // and lets the stable sort leave them as received. For an unreadable date, the 12th and the
    // 10th the result is 2, 1, 0.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (!parsed[a] || !parsed[b]) return parsed[a].has_value() && !parsed[b].has_value();
        return *parsed[a] < *parsed[b];
    });
    return order;
}

}  // namespace appointments
