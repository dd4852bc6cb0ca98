#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/services/Input.h"

// Feeds the app's Input from the desktop's key and mouse events (Escape is the back key), and
// reports the platform's on-screen keyboard: whether there is one, and whether it is up.
class QtInputFilter final : public QObject {
public:
    QtInputFilter(Input& input, QWidget* window);
    ~QtInputFilter() override;

    // Phones type through an on-screen keyboard; a desktop only when a virtual keyboard is
    // its input method.
    static bool PlatformHasOnScreenKeyboard();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Input& input_;
    QPointer<QWidget> window_;
};
