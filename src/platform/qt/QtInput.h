#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/services/Input.h"

// Feeds the app's Input from the desktop's key and mouse events (Escape is the back key).
class QtInputFilter final : public QObject {
public:
    QtInputFilter(Input& input, QWidget* window);
    ~QtInputFilter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Input& input_;
    QPointer<QWidget> window_;
};
