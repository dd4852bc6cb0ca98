#pragma once
// Small rules the course page and the recorded-classes page share: a remembered option found
// by its text, the trimmed test of an exercise message, and walks over the school tree.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/Dropdown.h"
#include "records/Getdata_db.h"

namespace pagechoices {

// The option whose text equals `remembered`, else the first.
inline int OptionFor(const ui::Dropdown& drop, const std::string& remembered) {
    const std::vector<std::string> options = drop.Options();
    const auto it = std::find(options.begin(), options.end(), remembered);
    return it == options.end() ? 0 : static_cast<int>(it - options.begin());
}

// A message with more than blanks in it: the card shows its task panel.
inline bool HasText(const std::string& s) { return s.find_first_not_of(" \t\r\n") != std::string::npos; }

// Every class of every season of the subjects, in tree order, with its subject.
template <class Fn>
void ForEachClass(const List<Getdata_db::SchoolLevelSubjects>& subjects, Fn&& fn) {
    for (const auto& subject : subjects) {
        if (!subject) continue;
        for (const auto& season : subject->schoollevelsubjectseasons) {
            if (!season) continue;
            for (const auto& c : season->schoollevelsubjectseasonclasses)
                if (c) fn(*subject, c);
        }
    }
}

// Every video of the seasons, in order.
template <class Fn>
void ForEachVideo(const List<Getdata_db::CoursesSeasons>& seasons, Fn&& fn) {
    for (const auto& season : seasons) {
        if (!season) continue;
        for (const auto& v : season->courseseasonmovies)
            if (v) fn(v);
    }
}

}  // namespace pagechoices
