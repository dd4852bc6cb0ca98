#pragma once
// The app on the real Qt HTTP client against the local back end, both on 127.0.0.1, for
// end-to-end tests. Only test programs that link the back end include this.
#include <QDate>
#include <memory>

#include "backend/LocalBackend.h"
#include "platform/qt/QtHttp.h"
#include "platform/qt/QtWebSocket.h"
#include "support/AppHarness.h"

struct LocalBackendApp {
    std::unique_ptr<backend::LocalBackend> server;
    std::unique_ptr<AppHarness> app;
    std::unique_ptr<AppHarness> second;  // another device on the same back end (StartSecond)
    QString statePath;                   // set before Start: the back end keeps its state there
    QDate day;                           // the back end's today

    // Starts the back end on a free port (its demo calendar laid around a fixed day) and the app
    // pointed at it; false, with the reason in `error`, when the back end cannot listen.
    bool Start(QDate today = QDate(2024, 5, 8)) {
        backend::BackendOptions options;
        options.today = today;
        options.log = [](const QString&) {};
        options.statePath = statePath;
        day = today;
        server = std::make_unique<backend::LocalBackend>(options);
        if (!server->Start(0)) {
            error = server->error().toStdString();
            return false;
        }
        app = std::make_unique<AppHarness>(AppHarness::RealHttp{
            .http = std::make_shared<QtHttp>(),
            .restBase = server->restBase().toStdString(),
            .webSocketUrl = server->webSocketUrl().toStdString(),
            .pictures = nullptr,
            .webSockets = std::make_shared<QtWebSocketFactory>()});
        return true;
    }

    // A second app on the same back end, also on the real WebSocket client.
    void StartSecond() {
        second = std::make_unique<AppHarness>(AppHarness::RealHttp{
            .http = std::make_shared<QtHttp>(),
            .restBase = server->restBase().toStdString(),
            .webSocketUrl = server->webSocketUrl().toStdString(),
            .pictures = nullptr,
            .webSockets = std::make_shared<QtWebSocketFactory>()});
    }
    // Both apps' device clocks on the back end's day, at `time`.
    void SetClocks(QTime time) {
        for (AppHarness* a : {app.get(), second.get()})
            if (a) a->clock().Set(QDateTime(day, time));
    }

    std::string error;
};
