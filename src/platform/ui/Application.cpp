#include "platform/ui/Application.h"

#include <QEvent>
#include <QWidget>

namespace ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

namespace {

// Whether no part of the widget lies inside all of its ancestors, up to its window: scrolled out
// of a scroll view, or outside a parent that clips it.
bool OutOfSight(const QWidget* w) {
    QRect r = w->rect();
    for (const QWidget* p = w; !p->isWindow() && p->parentWidget(); p = p->parentWidget()) {
        r.translate(p->pos());
        r &= p->parentWidget()->rect();
        if (r.isEmpty()) return true;
    }
    return false;
}

}  // namespace

bool Application::compressEvent(QEvent* event, QObject* receiver, QPostEventList* posted) {
    // A layout posts its widget a request only when it was laid out since the last one, so
    // such requests are never many; the ones Qt posts to a widget without a layout (a scroll
    // area, when its content's size may have changed) each cost a full measure and stay merged.
    if (event->type() == QEvent::LayoutRequest && receiver->isWidgetType() &&
        static_cast<QWidget*>(receiver)->layout())
        return false;
    // Every widget shown queues itself a repaint, and each one queued makes the next paint search
    // the widget's siblings: a list of thousands of cards shown at once would have every card
    // searched against every other. A widget out of sight paints nothing, and it is repainted
    // when a move or a scroll brings it into sight, so its request is dropped.
    if (event->type() == QEvent::UpdateLater && receiver->isWidgetType() &&
        OutOfSight(static_cast<QWidget*>(receiver))) {
        delete event;
        return true;
    }
    return QApplication::compressEvent(event, receiver, posted);
}

}  // namespace ui
