/*
 * Reads and writes the size a widget asks its layout for. The setters store a preference and
 * DeclaredSize looks there first, so a value set here is what the next measurement returns,
 * rounded to whole pixels.
 */
#include "ui/RectSize.h"

#include <algorithm>
#include <cmath>

#include <QWidget>

#include "platform/runtime/Runtime.h"
#include "platform/runtime/WidgetContainer.h"
#include "platform/ui/LayoutElement.h"

QSizeF DeclaredSize(const QWidget* w) {
    if (!w) return {0, 0};
    // A widget that was never resized only has Qt's default geometry, so its hint counts instead.
    const bool given = w->testAttribute(Qt::WA_Resized);
    // Qt reports a missing hint as -1 by -1; this turns it into 0.
    const QSize hint = w->sizeHint().expandedTo(QSize(0, 0));
    const int pw = ui::PreferredWidth(w);
    const int ph = ui::PreferredHeight(w);
    const qreal width = pw >= 0 ? pw : (given ? w->width() : hint.width());
    const qreal height = ph >= 0 ? ph : (given ? w->height() : hint.height());
    return {width, height};
}

namespace {
// Negative and non-finite sizes become 0.
int Whole(float v) { return std::isfinite(v) ? std::max(0, int(std::lround(v))) : 0; }
}  // namespace

void SetDeclaredWidth(QWidget* w, float width) {
    if (!w) return;
    const int px = Whole(width);
    if (ui::PreferredWidth(w) != px) ui::SetPreferredWidth(w, px);
    if (w->width() != px) w->resize(px, w->height());
}

void SetDeclaredHeight(QWidget* w, float height) {
    if (!w) return;
    const int px = Whole(height);
    if (ui::PreferredHeight(w) != px) ui::SetPreferredHeight(w, px);
    if (w->height() != px) w->resize(w->width(), px);
}

QWidget* ContentWidget(const Object& object) {
    QWidget* w = object.widget();
    if (auto* container = dynamic_cast<WidgetContainer*>(w))
        if (QWidget* inner = container->ChildContainer()) return inner;
    return w;
}
