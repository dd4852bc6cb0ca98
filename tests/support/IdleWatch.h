#pragma once
// Counts the work a settled screen should no longer cause: layout requests, geometry changes
// and queued calls delivered to widgets (or to helpers that live on widgets). A screen that
// keeps re-laying itself out or re-queueing a fit shows up here, whatever the wall clock does.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

class IdleWatch final : public QObject {
public:
    IdleWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~IdleWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    IdleWatch(const IdleWatch&) = delete;
    IdleWatch& operator=(const IdleWatch&) = delete;

    int total() const { return total_; }
    int count(QEvent::Type type) const {
        const auto it = byType_.find(type);
        return it == byType_.end() ? 0 : it->second;
    }
    // "LayoutRequest Card_Task_Prefab x58, ..." busiest first, for a failure message.
    std::string Busiest(size_t keep = 6) const {
        std::vector<std::pair<std::string, int>> rows(byReceiver_.begin(), byReceiver_.end());
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        std::string out;
        for (size_t i = 0; i < rows.size() && i < keep; ++i)
            out += (i ? ", " : "") + rows[i].first + " x" + std::to_string(rows[i].second);
        return out;
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* e) override {
        const QEvent::Type t = e->type();
        if (t != QEvent::LayoutRequest && t != QEvent::Resize && t != QEvent::Move && t != QEvent::MetaCall) return false;
        // Queued calls count only on widgets and on what lives on them: sockets and the
        // network deliver theirs to objects of their own.
        QObject* widgetSide = receiver->isWidgetType() ? receiver : receiver->parent();
        if (!widgetSide || !widgetSide->isWidgetType()) return false;
        ++total_;
        ++byType_[t];
        const char* kind = t == QEvent::LayoutRequest ? "LayoutRequest"
                           : t == QEvent::Resize      ? "Resize"
                           : t == QEvent::Move        ? "Move"
                                                      : "QueuedCall";
        QString name = widgetSide->objectName();
        if (name.isEmpty()) name = widgetSide->metaObject()->className();
        ++byReceiver_[std::string(kind) + " " + name.toStdString()];
        return false;
    }

private:
    int total_ = 0;
    std::map<QEvent::Type, int> byType_;
    std::map<std::string, int> byReceiver_;
};
