#pragma once
// The app's drawn pictures. Glyphs are white on transparent, so the image or button that shows
// one tints it to its own colour.
#include <QColor>
#include <QImage>

namespace icons {

enum class Glyph { Person, Lock, Eye, Slash, Home, Classes, Doubts, Activity, Messages };

// A transparent picture to paint on.
QImage Blank(QSize size);
// The app's emblem: a graduation cap on a yellow rounded square.
QImage Emblem(int size);
// A glyph, `size` pixels square. Slash, drawn over Eye, crosses it out.
QImage Icon(Glyph glyph, int size);
// A three-quarter ring, for spinners.
QImage Spinner(int size, const QColor& color);

}  // namespace icons
