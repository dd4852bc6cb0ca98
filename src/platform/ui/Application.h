#pragma once
#include <QApplication>

namespace ui {

// The Qt application of the app, its tests and benchmarks.
//
// Qt merges a layout request with one already queued for the same object by searching the whole
// queue of posted events, and every new widget has an event queued (its polish request). A frame
// that builds a list of a thousand cards queues events for each of them, so that search grew with
// every card and the build with the square of its length. Requests for a widget's own layout are
// queued as they come instead: a layout asks again only after it was laid out, and a request that
// reaches a layout already laid out returns at once. For the same reason a repaint queued by a
// widget out of sight (every widget shown queues one) is dropped: it would paint nothing.
class Application final : public QApplication {
public:
    Application(int& argc, char** argv);

protected:
    bool compressEvent(QEvent* event, QObject* receiver, QPostEventList* posted) override;
};

}  // namespace ui
