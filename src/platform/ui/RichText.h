#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <QColor>
#include <QString>

namespace ui {

// The app composes some of its texts with the engine's rich-text tags: <b>, <i>, <color=...>
// (a name such as Red or a #RRGGBB / #RRGGBBAA value) and <size=N>, with their closing tags;
// tag and colour names are case-insensitive. Anything else, including unknown or unbalanced
// tags, is shown literally. The only other syntax are the escapes &lt; &gt; and &amp;.

// Escapes a server or user text so that a rich template shows it literally:
//   label.SetText("<b>" + ui::EscapeRich(name) + "</b>");
std::string EscapeRich(std::string_view text);

// Converts a rich text to the Qt rich text (HTML subset) that draws it.
QString RichToHtml(std::string_view rich);

// The colour of a <color=...> value ("red", "#FF000080", "\"lime\""); empty when unknown.
std::optional<QColor> ParseRichColor(std::string_view value);

}  // namespace ui
