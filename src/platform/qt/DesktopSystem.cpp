/*
 * Puts text on the system clipboard and answers push token requests with a log line.
 */
#include "platform/qt/DesktopSystem.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/services/Log.h"

void QtClipboard::SetText(std::string_view text) {
    auto* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        Log("clipboard: not available");
        return;
    }
    // The length is passed because a string_view need not end in a zero byte.
    clipboard->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void DesktopPush::RequestToken() {
    // Repeated requests log once per object.
    if (told_) return;
    told_ = true;
    Log("push: no push-messaging service on this desktop; no token will arrive");
}
