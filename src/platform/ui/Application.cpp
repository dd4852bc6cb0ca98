#include "platform/ui/Application.h"

#include <QEvent>
#include <QWidget>

namespace ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::compressEvent(QEvent* event, QObject* receiver, QPostEventList* posted) {
    // A layout posts its widget a request only when it was laid out since the last one, so
    // such requests are never many; the ones Qt posts to a widget without a layout (a scroll
    // area, when its content's size may have changed) each cost a full measure and stay merged.
    if (event->type() == QEvent::LayoutRequest && receiver->isWidgetType() &&
        static_cast<QWidget*>(receiver)->layout())
        return false;
    return QApplication::compressEvent(event, receiver, posted);
}

}  // namespace ui
