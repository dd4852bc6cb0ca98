/*
 * Starts the desktop app and runs it until the Qt event loop ends. Options and environment
 * variables settle the back end addresses, from which the services are made; these go into the
 * engine together with the window. The order matters: the log is installed before the first
 * message, and the scenes are registered before one is loaded. The callbacks hold references to
 * the engine and the window, which are locals here and so live until the loop has returned.
 */
#include "app/App.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include "app/RealServices.h"
#include "app/Scenes.h"
#include "platform/qt/AppLog.h"
#include "platform/qt/DesktopDevice.h"
#include "platform/qt/QtInput.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/Device.h"
#include "platform/services/Log.h"

namespace {
// Saves a picture of the window, replacing the old one only once the new one is complete.
void SaveSnapshot(QWidget* window, const QString& path) {
    const QString tmp = path + ".tmp.png";
    if (window->grab().save(tmp, "PNG")) {
        // QFile::rename does not overwrite an existing file, so the old picture has to go first.
        QFile::remove(path);
        QFile::rename(tmp, path);
    } else {
        Log("snapshot could not be written: " + path.toStdString());
    }
}

// The option wins over the environment variable, and that over the default. An empty variable
// counts as unset, but an option given with an empty value is taken as it is.
std::string Setting(const QCommandLineParser& args, const QString& flag, const char* env, const std::string& def) {
    if (args.isSet(flag)) return args.value(flag).toStdString();
    const QByteArray v = qgetenv(env);
    return v.isEmpty() ? def : v.toStdString();
}
}  // namespace

int RunApp(QApplication& qapp, const BrowserFactory& browser) {
    QApplication::setApplicationName("EscolaApp");
    QApplication::setApplicationVersion("1.0.0");

    QCommandLineParser args;
    args.addHelpOption();
    args.addOption({"rest", "Address of the REST back end.", "url"});
    args.addOption({"ws", "Address of the WebSocket back end.", "url"});
    args.addOption({"booking", "Address of the booking page (default: the local back end's stand-in).", "url"});
    args.addOption({"snapshot", "Save a picture of the window to this file every 3 s.", "file"});
    args.addOption({"devtools", "Open the developer scene instead of the login scene."});
    args.process(qapp);

    const std::string logPath = InstallAppLog();
    Backend backend;
    backend.restBase = Setting(args, "rest", "ESCOLA_REST_URL", backend.restBase);
    backend.webSocketUrl = Setting(args, "ws", "ESCOLA_WS_URL", backend.webSocketUrl);
    backend.bookingBase = Setting(args, "booking", "ESCOLA_BOOKING_URL", backend.bookingBase);
    Log("REST back end: " + backend.restBase + ", WebSocket back end: " + backend.webSocketUrl +
        ", booking page: " + backend.Booking());
    Log("debug log: " + logPath);

    QWidget window;
    window.setObjectName("AppWindow");
    window.setWindowTitle(QStringLiteral("Escola"));
    window.resize(390, 844);

    Services services = MakeRealServices(&window, backend);
    // Both an empty factory and one that returns null leave the browser from MakeRealServices in
    // place.
    if (browser)
        if (auto inApp = browser(&window)) services.browser = std::move(inApp);
    auto input = services.input;
    Engine engine(services, Engine::Clock::Real, &window);
    QtInputFilter inputFilter(*input, &window);
    if (auto* device = dynamic_cast<DesktopDevice*>(engine.services().device.get()))
        device->onTargetFrameRate = [&engine](int fps) { engine.SetTargetFrameRate(fps); };
    // The zero timer puts the quit off to the event loop, so the engine code that called onQuit
    // returns first.
    engine.onQuit = [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); };
    QObject::connect(&qapp, &QGuiApplication::applicationStateChanged, [&engine](Qt::ApplicationState s) {
        // A window that has merely lost focus is inactive, not hidden, and keeps running.
        engine.SetPaused(s == Qt::ApplicationSuspended || s == Qt::ApplicationHidden);
    });

    RegisterAppScenes(engine);
    if (args.isSet("devtools")) engine.LoadScene("Developer");
    else engine.LoadScene(0);
    window.show();
    engine.Start();

    QTimer snapshots;
    if (args.isSet("snapshot")) {
        const QString path = QFileInfo(args.value("snapshot")).absoluteFilePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QObject::connect(&snapshots, &QTimer::timeout, [&window, path] { SaveSnapshot(&window, path); });
        snapshots.start(3000);
        // Gives a first picture after half a second; the repeating timer's first one comes only at
        // 3 s.
        QTimer::singleShot(500, [&window, path] { SaveSnapshot(&window, path); });
    }
    const int rc = qapp.exec();
    engine.Quit();
    return rc;
}
