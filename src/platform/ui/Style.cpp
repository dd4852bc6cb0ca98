/*
 * Builds the widgets' font; a pixel size of zero or less becomes Body.
 */
#include "platform/ui/Style.h"

namespace ui {

QFont AppFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize > 0 ? pixelSize : text_size::Body);
    font.setBold(bold);
    return font;
}

}  // namespace ui
