#pragma once
// The texts of the appointments pages: the booking text's pieces, the relative date of a card,
// the booking page's path and address, and the date order of the lists.
#include <QDateTime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace appointments {

// The scheduling service hands the booking form over as one text: the name, the question and
// the kind of meeting, joined by ",". The question is everything between the first and the
// last "," (it may hold commas, and the name, of its own). With fewer than two "," there is no
// question; with none, the whole text is the name.
struct BookingText {
    std::string name;
    std::string question;
    std::string kind;
};
BookingText SplitBooking(std::string_view userid);

// The date of a card as the user reads it, relative to `now`'s day: d is the number of
// calendar days from today to the appointment's day plus its time of day as a fraction of a
// day. 0 <= d <= 1 "Hoje às HH:mm", 1 < d <= 2 "Amanhã às HH:mm", -1 <= d < 0 "Ontem às HH:mm",
// else "dd/MM/yyyy - HH:mm". A date that cannot be read is shown as received.
std::string ScheduleDateText(std::string_view date, const QDateTime& now);

// The booking page's path of a subject: lower case, with the Portuguese accents of a fixed
// table made plain; every other character (blanks, other accents) stays.
std::string BookingPath(std::string_view subjectid);

// The booking page's address: base, "/" and the path (nothing when the path is empty), then
// name, email and a1, each value percent-encoded on its own so that no value adds a key.
std::string BookingAddress(std::string_view base, std::string_view path, std::string_view name,
                           std::string_view email, std::string_view userid);

// Indexes of `dates` in ascending date order; equal dates keep their order and dates that
// cannot be read come last, in the order received.
std::vector<size_t> DateOrder(const std::vector<std::string>& dates);

// Sorts records with a `date` text field in place, as DateOrder orders them.
template <class L>
void SortByDate(L& list) {
    std::vector<std::string> dates;
    for (const auto& r : list) dates.push_back(r ? r->date.Str() : std::string());
    const std::vector<size_t> order = DateOrder(dates);
    auto items = list.Items();
    for (size_t i = 0; i < order.size(); ++i) list.Items()[i] = items[order[i]];
}

}  // namespace appointments
