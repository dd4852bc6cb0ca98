#pragma once
// The app on the real Qt HTTP client against the local back end, both on 127.0.0.1, for
// end-to-end tests. Only test programs that link the back end include this.
#include <QDate>
#include <memory>

#include "backend/LocalBackend.h"
#include "platform/qt/QtHttp.h"
#include "support/AppHarness.h"

struct LocalBackendApp {
    std::unique_ptr<backend::LocalBackend> server;
    std::unique_ptr<AppHarness> app;

    // Starts the back end on a free port (its demo calendar laid around a fixed day) and the app
    // pointed at it; false, with the reason in `error`, when the back end cannot listen.
    bool Start(QDate today = QDate(2024, 5, 8)) {
        backend::BackendOptions options;
        options.today = today;
        options.log = [](const QString&) {};
        server = std::make_unique<backend::LocalBackend>(options);
        if (!server->Start(0)) {
            error = server->error().toStdString();
            return false;
        }
        app = std::make_unique<AppHarness>(AppHarness::RealHttp{
            std::make_shared<QtHttp>(), server->restBase().toStdString(), server->webSocketUrl().toStdString(), nullptr});
        return true;
    }

    std::string error;
};
