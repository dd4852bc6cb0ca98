/*
 * Watches the whole application's events and turns key and mouse ones into calls on the shared
 * Input object. The constructor installs the filter and passes on the on-screen keyboard's state,
 * which a signal then keeps current. Each event passes through eventFilter, where the helpers
 * below translate Qt's key and button codes. Events are only observed, so widgets still receive
 * them as usual.
 */
#include "platform/qt/QtInput.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {
// Leaves out untouched when it returns false, so the result must be checked before the key is
// used.
bool MapKey(int qtKey, Key& out) {
    switch (qtKey) {
        case Qt::Key_Escape: out = Key::Escape; return true;
        case Qt::Key_Back: out = Key::Back; return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: out = Key::Enter; return true;
        case Qt::Key_Space: out = Key::Space; return true;
        case Qt::Key_Tab: out = Key::Tab; return true;
        case Qt::Key_Backspace: out = Key::Backspace; return true;
        case Qt::Key_Left: out = Key::Left; return true;
        case Qt::Key_Right: out = Key::Right; return true;
        case Qt::Key_Up: out = Key::Up; return true;
        case Qt::Key_Down: out = Key::Down; return true;
        case Qt::Key_C: out = Key::C; return true;
        case Qt::Key_I: out = Key::I; return true;
        case Qt::Key_O: out = Key::O; return true;
        case Qt::Key_P: out = Key::P; return true;
        case Qt::Key_L: out = Key::L; return true;
        case Qt::Key_R: out = Key::R; return true;
        default: return false;
    }
}

// Numbers the buttons 0 left, 1 right, 2 middle; another one, such as a side button, gives -1.
int MapButton(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton: return 0;
        case Qt::RightButton: return 1;
        case Qt::MiddleButton: return 2;
        default: return -1;
    }
}
}  // namespace

bool QtInputFilter::PlatformHasOnScreenKeyboard() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("android") || platform == QLatin1String("ios")) return true;
    // An unset variable reads as empty text and gives false; "qtvirtualkeyboard" gives true,
    // "ibus" false.
    return qEnvironmentVariable("QT_IM_MODULE").contains(QLatin1String("virtualkeyboard"));
}

QtInputFilter::QtInputFilter(Input& input, QWidget* window) : input_(input), window_(window) {
    qApp->installEventFilter(this);
    input_.SetHasOnScreenKeyboard(PlatformHasOnScreenKeyboard());
    QInputMethod* keyboard = QGuiApplication::inputMethod();
    // The signal below reports changes only, so a keyboard that is already up has to be read here.
    input_.SetOnScreenKeyboardShown(keyboard && keyboard->isVisible());
    if (keyboard)
        connect(keyboard, &QInputMethod::visibleChanged, this,
                [this, keyboard] { input_.SetOnScreenKeyboardShown(keyboard->isVisible()); });
}

QtInputFilter::~QtInputFilter() {
    // qApp is null once the application object has been destroyed.
    if (qApp) qApp->removeEventFilter(this);
}

bool QtInputFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            // A key event travels through several widgets; count it once, at the window.
            if (!watched->isWindowType()) break;
            auto* ke = static_cast<QKeyEvent*>(event);
            // A held key repeats its events; skipping the repeats leaves one press and one
            // release.
            if (ke->isAutoRepeat()) break;
            Key k;
            if (!MapKey(ke->key(), k)) break;
            if (event->type() == QEvent::KeyPress) input_.PressKey(k);
            else input_.ReleaseKey(k);
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove: {
            // Qt delivers a mouse event to the native window first and then to widgets inside it.
            // Taking only the window's copy counts it once and keeps the position in window
            // coordinates.
            if (!window_ || watched != window_->windowHandle()) break;
            auto* me = static_cast<QMouseEvent*>(event);
            const QPointF at = me->position();
            if (event->type() == QEvent::MouseMove) input_.MoveMouse(at);
            else if (event->type() == QEvent::MouseButtonPress) input_.PressMouse(MapButton(me->button()), at);
            else input_.ReleaseMouse(MapButton(me->button()), at);
            break;
        }
        default: break;
    }
    // False lets the event carry on to its receiver.
    return false;
}
