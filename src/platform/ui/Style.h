#pragma once
#include <QFont>

namespace ui {

// Text sizes in logical pixels, chosen for a 390-wide phone window.
namespace text_size {
inline constexpr int Small = 13;
inline constexpr int Body = 15;
inline constexpr int Button = 16;
inline constexpr int Title = 20;
inline constexpr int Header = 24;
}  // namespace text_size

// The app's font (DejaVu Sans: it carries every accent of Portuguese) at a pixel size.
QFont AppFont(int pixelSize = text_size::Body, bool bold = false);

}  // namespace ui
