#pragma once
// The app's drawn pictures. Glyphs are white on transparent, so the image or button that shows
// one tints it to its own colour.
#include <QColor>
#include <QImage>

namespace icons {

enum class Glyph {
    // the login form
    Person, Lock, Eye, Slash,
    // the tab bar
    Home, Classes, Doubts, Activity, Messages,
    // the user header and the school chooser
    Swap, Exit, School,
    // the video page and its cards
    Play, Pause, FullScreenOn, FullScreenOff, Check, Note,
};

// A transparent picture to paint on.
QImage Blank(QSize size);

// A glyph, `size` pixels square. Slash, drawn over Eye, crosses it out.
QImage Icon(Glyph glyph, int size = 64);

// A three-quarter ring (open at the top right) for spinners; `diameter` and `width` are shares
// of the picture's side.
QImage Spinner(int size, const QColor& color = Qt::white, double diameter = 0.8, double width = 0.12);

// The app's emblem: a graduation cap on a yellow rounded square.
QImage Emblem(int size);

// The picture shown where a user or a child has none. Drawn once per size: every card and row
// shares the one picture, so a card set back to it is recognised as unchanged.
QImage DefaultProfileIcon(int size = 128);

}  // namespace icons
