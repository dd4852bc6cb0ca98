// escola_backend: the local back end with the demo school network, for running the app here.
//   escola_backend [--port N] [--port-file PATH] [--state FILE] [--demo DIR] [--clip FILE] [--today yyyy-MM-dd]
#include <atomic>
#include <csignal>
#include <cstdio>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSaveFile>
#include <QTimer>

#include "backend/LocalBackend.h"

namespace {

// Runs the demo back end as a console program. It reads the options, starts a LocalBackend, writes
// the port to a file if asked, prints the addresses and demo logins, and then stays in the Qt
// event loop. A signal sets g_stop, and a timer in that loop polls it and quits. The program
// returns 2 for an invalid port or date and 1 when the server cannot start or the port file cannot
// be written.
std::atomic<bool> g_stop{false};

// A signal can interrupt any code, even a memory allocation, so the handler only sets an atomic
// flag; calling Qt from here could deadlock.
void OnSignal(int) {
    g_stop = true;
}

void Print(const QString& line) {
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    // Output to a pipe is buffered in blocks; without the flush a program that launched this one
    // would see the lines late.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("escola_backend"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Back end local com a rede de escolas de demonstração."));
    parser.addHelpOption();
    const QCommandLineOption port({QStringLiteral("port")}, QStringLiteral("Porta em 127.0.0.1 (0: qualquer livre)."),
                                  QStringLiteral("N"), QStringLiteral("8080"));
    const QCommandLineOption portFile({QStringLiteral("port-file")},
                                      QStringLiteral("Arquivo onde gravar a porta quando estiver escutando."),
                                      QStringLiteral("PATH"));
    const QCommandLineOption state({QStringLiteral("state")},
                                   QStringLiteral("Arquivo JSON que guarda o estado entre execuções."), QStringLiteral("FILE"));
    const QCommandLineOption demo({QStringLiteral("demo")}, QStringLiteral("Pasta dos dados de demonstração."),
                                  QStringLiteral("DIR"), QStringLiteral(ESCOLA_BACKEND_DIR "/demo"));
    const QCommandLineOption clip({QStringLiteral("clip")}, QStringLiteral("Vídeo servido em /media/clip.mp4."),
                                  QStringLiteral("FILE"), QStringLiteral(ESCOLA_BACKEND_DIR "/../tests/data/clip.mp4"));
    const QCommandLineOption today({QStringLiteral("today")},
                                   QStringLiteral("Dia em torno do qual as datas são geradas (yyyy-MM-dd)."),
                                   QStringLiteral("DATE"));
    parser.addOptions({port, portFile, state, demo, clip, today});
    // Ends the process by itself for --help or an unknown option, so the code below runs only with
    // options that parsed.
    parser.process(app);

    bool ok = false;
    const uint portNumber = parser.value(port).toUInt(&ok);
    // Text such as "abc" or "-1" fails to parse. The upper limit matters because of the cast to
    // quint16 below: 70000 would wrap to 4464.
    if (!ok || portNumber > 65535) {
        std::fprintf(stderr, "porta inválida: %s\n", parser.value(port).toLocal8Bit().constData());
        return 2;
    }
    backend::BackendOptions options;
    options.demoDir = parser.value(demo);
    options.clipPath = parser.value(clip);
    options.statePath = parser.value(state);
    // Without the option, the default day of BackendOptions stays in force. An impossible date
    // such as 2023-02-30 is refused.
    if (parser.isSet(today)) {
        options.today = QDate::fromString(parser.value(today), QStringLiteral("yyyy-MM-dd"));
        if (!options.today.isValid()) {
            std::fprintf(stderr, "data inválida: %s\n", parser.value(today).toLocal8Bit().constData());
            return 2;
        }
    }

    backend::LocalBackend server(options);
    if (!server.Start(static_cast<quint16>(portNumber))) {
        std::fprintf(stderr, "%s\n", server.error().toLocal8Bit().constData());
        return 1;
    }
    // Written only after Start has succeeded, so the file's appearance means the server is
    // listening. It holds the port actually in use, which matters when 0 was requested.
    if (parser.isSet(portFile)) {
        // QSaveFile writes to a temporary file and renames it on commit, so a process waiting for
        // the file does not read a half-written number.
        QSaveFile file(parser.value(portFile));
        const QByteArray text = QByteArray::number(server.port()) + '\n';
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
            std::fprintf(stderr, "não consegui gravar %s\n", parser.value(portFile).toLocal8Bit().constData());
            return 1;
        }
    }

    Print(QStringLiteral("REST:      ") + server.restBase() + QStringLiteral("/prod"));
    Print(QStringLiteral("WebSocket: ") + server.webSocketUrl());
    Print(QStringLiteral("App:       escola_app --rest ") + server.restBase() + QStringLiteral(" --ws ") + server.webSocketUrl());
    Print(QStringLiteral("\nUsuários de demonstração (entre com o usuário ou o e-mail):"));
    // Negative widths align to the left, and the rows below use the same ones to stay under these
    // headings. Longer values are not cut; they push the rest of the row to the right.
    Print(QStringLiteral("  %1 %2 %3 %4 %5")
              .arg(QStringLiteral("perfil"), -28)
              .arg(QStringLiteral("usuário"), -17)
              .arg(QStringLiteral("e-mail"), -35)
              .arg(QStringLiteral("senha"), -12)
              .arg(QStringLiteral("nome")));
    for (const backend::DemoLogin& l : server.store().Logins()) {
        Print(QStringLiteral("  %1 %2 %3 %4 %5")
                  .arg(l.profile, -28)
                  .arg(l.username, -17)
                  .arg(l.email, -35)
                  .arg(l.password, -12)
                  .arg(l.fullname));
    }
    Print(QString());

    // A stop by signal still saves the state: the loop ends and the server's destructor writes it.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &app, [] {
        if (g_stop) QCoreApplication::quit();
    });
    // A stop request is noticed at the next tick, about 200 ms later at most while the loop is
    // free.
    watch.start(200);
    return app.exec();
}
