#include "backend/LocalBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <QAbstractHttpServer>
#include <QBuffer>
#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QImage>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QWebSocket>

namespace backend {

namespace {

// served_ and frames_ each shed their oldest 10000 entries when they reach this size, just before
// the next append. The cost of shifting a vector is then paid once per 10000 entries, not on every
// one.
constexpr std::size_t kKeepLines = 20000;  // served requests and frames kept for inspection

QString MethodName(QHttpServerRequest::Method m) {
    switch (m) {
    case QHttpServerRequest::Method::Get: return QStringLiteral("GET");
    case QHttpServerRequest::Method::Post: return QStringLiteral("POST");
    case QHttpServerRequest::Method::Put: return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete: return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Head: return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options: return QStringLiteral("OPTIONS");
    default: return QStringLiteral("OTHER");
    }
}

// A picture for any name: a calm two-tone gradient whose hue follows the name, so that every
// course, class and person gets its own colour without shipping image files.
QByteArray MakePicture(const QString& name) {
    const bool avatar = name.startsWith(QLatin1String("avatar-"));
    const int w = avatar ? 128 : 320, h = avatar ? 128 : 180;
    // The hue depends on the name alone, so a name gets the same colours each time it is drawn.
    // The bottom hue is turned 40 degrees further and wraps, for example from 340 to 20.
    const int hue = static_cast<int>(qHash(name) % 360);
    const QColor top = QColor::fromHsv(hue, 120, 230), bottom = QColor::fromHsv((hue + 40) % 360, 170, 150);
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Dividing by h - 1 makes t exactly 0 on the first row and 1 on the last, which needs
            // a height above 1.
            const double t = double(y) / (h - 1);
            // Lightens diagonal stripes: remainders 40 to 50 pass the test, so each stripe spans
            // 11 pixels along a row and repeats every 90.
            const bool band = std::abs((x + y) % 90 - 45) < 6;
            // The HSV values 230 and 150 limit each channel, so the extra 18 gives about 248 at
            // most. The cap at 255 starts to matter only if these colours are made brighter.
            auto mix = [&](int a, int b) { return int(a + (b - a) * t) + (band ? 18 : 0); };
            image.setPixel(x, y, qRgb(std::min(255, mix(top.red(), bottom.red())),
                                      std::min(255, mix(top.green(), bottom.green())),
                                      std::min(255, mix(top.blue(), bottom.blue()))));
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Used for log lines, so that a push is logged by its type and not with its whole content. Text
// that is not a JSON object is logged by its first 40 characters.
QString TypeOf(const QString& text) {
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (doc.isObject()) return doc.object().value(QLatin1String("type")).toString(QStringLiteral("(sem tipo)"));
    return text.left(40);
}

}  // namespace

// The HTTP side: every request goes to LocalBackend::Handle.
class LocalBackend::Server final : public QAbstractHttpServer {
public:
    explicit Server(LocalBackend* owner) : owner_(owner) {}
    // makeResponder is a protected member of QAbstractHttpServer; this forwards to it so that
    // LocalBackend's own methods can answer a request.
    static QHttpServerResponder Responder(const QHttpServerRequest& r, QTcpSocket* s) { return makeResponder(r, s); }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
        return owner_->Handle(request, socket);
    }
    // Qt calls this when handleRequest returns false. Handle returns true on all its paths and
    // writes its own 404 answers.
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override {
        makeResponder(request, socket).write("caminho desconhecido", "text/plain; charset=utf-8",
                                             QHttpServerResponder::StatusCode::NotFound);
    }

private:
    LocalBackend* owner_;
};

// An answer held back by a stall.
struct LocalBackend::Held {
    // Made while the request is still at hand, because Handle's request reference cannot be kept
    // until the delay ends.
    std::unique_ptr<QHttpServerResponder> responder;
    // Turns null when the socket is destroyed, which tells ReleaseHeld that nobody is left to
    // answer.
    QPointer<QTcpSocket> socket;
    Reply reply;
    QDeadlineTimer due;
};

LocalBackend::LocalBackend(BackendOptions options) : options_(std::move(options)) {
    saveTimer_.setSingleShot(true);
    // Changes within 300 ms share one write. Changed does not restart a running timer, so a steady
    // stream of changes cannot put the save off for ever.
    saveTimer_.setInterval(300);
    QObject::connect(&saveTimer_, &QTimer::timeout, &context_, [this] { SaveNow(); });
}

LocalBackend::~LocalBackend() {
    // The timer may still be pending here, and without this the changes of the last 300 ms would
    // be lost.
    if (dirty_) SaveNow();
    held_.clear();
    for (QWebSocket* s : sockets_) {
        // abort emits disconnected, which would run OnGone: it would erase from sockets_ during
        // this loop and schedule a second deletion of the socket. The signals must therefore be
        // cut first.
        QObject::disconnect(s, nullptr, &context_, nullptr);
        s->abort();
        delete s;
    }
    sockets_.clear();
}

// Loads the demo data, lays the saved state over it, reads the clip, and only then listens, so no
// request meets an empty store. On false, error_ holds the reason.
bool LocalBackend::Start(quint16 port) {
    QString err;
    if (!store_.Load(options_.demoDir, options_.today, &err)) {
        error_ = QStringLiteral("dados de demonstração ilegíveis: ") + err;
        Log(error_);
        return false;
    }
    // Needs the loaded store. An unreadable state file does not make Start fail; the demo data
    // then stays in use.
    LoadState();
    QFile clip(options_.clipPath);
    // A missing clip is not fatal: clip_ stays empty and Media answers 404 for it.
    if (clip.open(QIODevice::ReadOnly)) clip_ = clip.readAll();
    else Log(QStringLiteral("vídeo de demonstração ausente: ") + options_.clipPath + QStringLiteral(" (os vídeos darão 404)"));

    server_ = std::make_unique<Server>(this);
    QObject::connect(server_.get(), &QAbstractHttpServer::newWebSocketConnection, &context_, [this] { OnNewSockets(); });
    // listen returns the port really bound, or 0 on failure. Keeping the result and not the
    // argument lets a caller pass 0 to get any free port.
    port_ = server_->listen(QHostAddress::LocalHost, port);
    if (port_ == 0) {
        error_ = QStringLiteral("não consegui escutar em 127.0.0.1:") + QString::number(port);
        Log(error_);
        server_.reset();
        return false;
    }
    Log(QStringLiteral("REST em ") + restBase() + QStringLiteral("/prod, WebSocket em ") + webSocketUrl());
    return true;
}

QString LocalBackend::restBase() const {
    return QStringLiteral("http://127.0.0.1:") + QString::number(port_);
}

QString LocalBackend::webSocketUrl() const {
    return QStringLiteral("ws://127.0.0.1:") + QString::number(port_) + QStringLiteral("/prod");
}

void LocalBackend::Log(const QString& line) const {
    if (options_.log) options_.log(line);
    else std::fprintf(stderr, "[backend] %s\n", line.toLocal8Bit().constData());
}

QString LocalBackend::WithBase(const QString& text) const {
    QString out = text;
    return out.replace(QLatin1String("{base}"), restBase());
}

QByteArray LocalBackend::WithBase(const QByteArray& body) const {
    QByteArray out = body;
    return out.replace("{base}", restBase().toUtf8());
}

void LocalBackend::Record(const Served& line) {
    if (served_.size() >= kKeepLines) served_.erase(served_.begin(), served_.begin() + kKeepLines / 2);
    served_.push_back(line);
}

// ---- HTTP -----------------------------------------------------------------------------------

bool LocalBackend::Handle(const QHttpServerRequest& request, QTcpSocket* socket) {
    const QUrl url = request.url();
    const QString path = url.path();
    // The status is a placeholder; the branches below set the real one before the line is
    // recorded. A recorded status of 0 means that the connection was cut without an answer.
    Served line{MethodName(request.method()), path, url.query(QUrl::FullyDecoded), 200};

    const bool upgrade = request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
    if (upgrade) {
        // Qt hands the socket over to its WebSocket server once this returns without writing.
        if (path != QLatin1String("/prod")) {
            line.status = 404;
            Respond(request, socket, line, Reply::Text(QStringLiteral("WebSocket só em /prod"), 404));
            return true;
        }
        ++wsAttempts_;
        // No timer ends a refusal. It is cleared by the first connection attempt after the
        // deadline, or earlier by ClearFaults or RefuseWebSockets(0).
        if (refusing_ && refuseUntil_.hasExpired()) refusing_ = false;
        if (refusing_) {
            line.status = 503;
            Respond(request, socket, line, Reply::Text(QStringLiteral("conexões recusadas por ora"), 503));
        } else {
            Log(QStringLiteral("WS conexão nova em /prod"));
        }
        return true;
    }

    // Neither admin calls nor the upgrades above go through Record, so reading /admin/served does
    // not add to the list it returns.
    if (path.startsWith(QLatin1String("/admin/"))) {
        Reply reply = Admin(line.method, path, request.body());
        line.status = reply.status;
        Respond(request, socket, line, std::move(reply));
        return true;
    }
    if (path.startsWith(QLatin1String("/media/"))) {
        Reply reply = line.method == QLatin1String("GET") ? Media(path)
                                                          : Reply::Text(QStringLiteral("só GET"), 405);
        line.status = reply.status;
        // RespondVideo records the line itself, because the range decides whether the status is
        // 200, 206 or 416.
        if (reply.status == 200 && reply.contentType.startsWith("video/")) {
            RespondVideo(request, socket, line, reply);
            return true;
        }
        Record(line);
        Respond(request, socket, line, std::move(reply));
        return true;
    }
    // mid(9) skips "/agendar" and the slash after it: "/agendar/abc" hands on "abc", and plain
    // "/agendar" hands on an empty string.
    if (path == QLatin1String("/agendar") || path.startsWith(QLatin1String("/agendar/"))) {
        // The stand-in for the scheduling service's booking page.
        Reply reply = store_.BookingPage(line.method, path.mid(9), QUrlQuery(url), request.body());
        line.status = reply.status;
        Record(line);
        if (reply.changed) Changed();
        // An HTTP request has no WebSocket sender, so with nullptr even pushes marked toSender go
        // to the connection registered for their userid.
        DeliverAll(reply.pushes, nullptr);
        Respond(request, socket, line, std::move(reply));
        return true;
    }
    if (!path.startsWith(QLatin1String("/prod/"))) {
        line.status = 404;
        Record(line);
        Respond(request, socket, line, Reply::Text(QStringLiteral("caminho desconhecido: ") + path, 404));
        return true;
    }

    // Simulated failures come before Rest, so the store never sees the request. The match is on
    // the exact path, without the query and whatever the method.
    auto failure = failures_.find(path);
    if (failure != failures_.end()) {
        // Copied first, because the erase below invalidates the iterator.
        const int status = failure->status;
        // A positive count is used up: with times = 2 the first request leaves 1 and the second
        // reaches 0 and removes the entry. A negative count is never decremented and lasts until
        // ClearFaults.
        if (failure->times > 0 && --failure->times == 0) failures_.erase(failure);
        line.status = status;
        Record(line);
        // Status 0 stands for a cut connection instead of an HTTP answer.
        if (status == 0) {
            Log(line.method + QLatin1Char(' ') + path + QStringLiteral(" -> conexão derrubada (teste)"));
            // Not from inside the server's own read of this socket.
            QPointer<QTcpSocket> s(socket);
            // The abort waits for the next turn of the event loop. The QPointer covers the case
            // that the socket is destroyed before then.
            QTimer::singleShot(0, &context_, [s] {
                if (s) s->abort();
            });
            return true;
        }
        Respond(request, socket, line, Reply::Text(QStringLiteral("falha simulada"), status));
        return true;
    }

    Reply reply = Rest(request, path);
    line.status = reply.status;
    // Unlike a failure, a loss is applied after the store has done the work: the change is saved
    // and the pushes go out, and just the answer goes missing. This imitates a client that cannot
    // tell whether its request was carried out.
    auto loss = losses_.find(path);
    if (loss != losses_.end()) {
        if (*loss > 0 && --*loss == 0) losses_.erase(loss);
        line.status = 0;
    }
    Record(line);
    if (reply.changed) Changed();
    DeliverAll(reply.pushes, nullptr);
    if (line.status == 0) {
        Log(line.method + QLatin1Char(' ') + path + QStringLiteral(" -> feita, resposta perdida (teste)"));
        QPointer<QTcpSocket> s(socket);
        QTimer::singleShot(0, &context_, [s] {
            if (s) s->abort();
        });
        return true;
    }

    // Only the answer is delayed; the store has already acted and the pushes are sent. A path that
    // is also in losses_ returned above, so a loss wins over a stall. Stalls are not counted down
    // and stay until ClearFaults.
    auto stall = stalls_.find(path);
    if (stall != stalls_.end()) {
        Log(line.method + QLatin1Char(' ') + path + QStringLiteral(" retida por ") + QString::number(*stall) +
            QStringLiteral(" s (teste)"));
        auto held = std::make_unique<Held>();
        held->responder = std::make_unique<QHttpServerResponder>(Server::Responder(request, socket));
        held->socket = socket;
        held->reply = std::move(reply);
        held->due = QDeadlineTimer(static_cast<qint64>(*stall * 1000));
        held_.push_back(std::move(held));
        QTimer::singleShot(static_cast<int>(*stall * 1000) + 1, &context_, [this] { ReleaseHeld(false); });
        return true;
    }
    Respond(request, socket, line, std::move(reply));
    return true;
}

// Takes the reply by value so that the body can be rewritten here. It does not call Record;
// callers that want the line kept do that themselves.
void LocalBackend::Respond(const QHttpServerRequest& request, QTcpSocket* socket, const Served& line, Reply reply) {
    // The request line only: bodies may carry passwords and push tokens.
    Log(line.method + QLatin1Char(' ') + line.path + (line.query.isEmpty() ? QString() : QLatin1Char('?') + line.query) +
        QStringLiteral(" -> ") + QString::number(reply.status));
    // Image and video bytes are left alone, since replacing a chance match of the placeholder
    // would corrupt them.
    if (!reply.contentType.startsWith("image/") && !reply.contentType.startsWith("video/")) {
        reply.body = WithBase(reply.body);
    }
    Server::Responder(request, socket)
        .write(reply.body, reply.contentType, static_cast<QHttpServerResponder::StatusCode>(reply.status));
}

// Videos answer byte ranges, so that a player can seek in them (resume, skips).
void LocalBackend::RespondVideo(const QHttpServerRequest& request, QTcpSocket* socket, Served line, const Reply& reply) {
    const qsizetype total = reply.body.size();
    qsizetype from = 0, to = total - 1;
    // Accepts a single range. A missing header, a list of ranges or a bare "bytes=-" does not
    // count as partial and gets the whole body with 200.
    static const QRegularExpression kRange(QStringLiteral("^bytes=(\\d*)-(\\d*)$"));
    const QRegularExpressionMatch range = kRange.match(QString::fromLatin1(request.value("Range")).trimmed());
    const bool partial = range.hasMatch() && !(range.captured(1).isEmpty() && range.captured(2).isEmpty());
    if (partial) {
        // With a total of 1000, "bytes=-100" asks for the last 100 bytes and gives 900 to 999;
        // asking for more than the total starts at 0.
        if (range.captured(1).isEmpty()) {
            from = std::max<qsizetype>(0, total - range.captured(2).toLongLong());
        } else {
            // With a total of 1000, "bytes=200-" gives 200 to 999, and "bytes=200-4999" is cut to
            // the same end.
            from = range.captured(1).toLongLong();
            if (!range.captured(2).isEmpty()) to = std::min<qsizetype>(to, range.captured(2).toLongLong());
        }
        if (from > to || from >= total) {
            line.status = 416;
            Record(line);
            Server::Responder(request, socket)
                .write(QByteArray(), {{"Content-Range", "bytes */" + QByteArray::number(total)}},
                       QHttpServerResponder::StatusCode::RequestRangeNotSatisfiable);
            return;
        }
    }
    line.status = partial ? 206 : 200;
    Record(line);
    Log(line.method + QLatin1Char(' ') + line.path + QStringLiteral(" -> ") + QString::number(line.status));
    // Both ends are inclusive, hence the + 1: 200 to 299 is 100 bytes.
    const QByteArray body = reply.body.mid(from, to - from + 1);
    const QByteArray contentRange =
        "bytes " + QByteArray::number(from) + "-" + QByteArray::number(to) + "/" + QByteArray::number(total);
    if (partial) {
        Server::Responder(request, socket)
            .write(body, {{"Content-Type", reply.contentType}, {"Accept-Ranges", "bytes"}, {"Content-Range", contentRange}},
                   QHttpServerResponder::StatusCode::PartialContent);
    } else {
        // Accept-Ranges goes out with the full body too, since that is how a player learns that it
        // may seek.
        Server::Responder(request, socket)
            .write(body, {{"Content-Type", reply.contentType}, {"Accept-Ranges", "bytes"}},
                   QHttpServerResponder::StatusCode::Ok);
    }
}

// Sends each held answer whose time is up, or all of them when asked. Every stall starts its own
// timer, but the scan goes by the deadlines, so one call may release several.
void LocalBackend::ReleaseHeld(bool all) {
    for (auto it = held_.begin(); it != held_.end();) {
        Held& h = **it;
        if (!all && !h.due.hasExpired()) {
            ++it;
            continue;
        }
        // If the client has gone, the entry is dropped without writing.
        if (h.socket) {
            // Held answers bypass Respond, so the address has to be filled in here.
            h.reply.body = WithBase(h.reply.body);
            h.responder->write(h.reply.body, h.reply.contentType,
                               static_cast<QHttpServerResponder::StatusCode>(h.reply.status));
        }
        it = held_.erase(it);
    }
}

// Finds the route and checks the input it declares before calling the store, so a handler can
// count on its listed query keys being present and, for POST, on its listed fields having the
// right type.
Reply LocalBackend::Rest(const QHttpServerRequest& request, const QString& path) {
    // The route table leaves the prefix out: "/prod/x" is looked up as "/x".
    const QString sub = path.mid(5);  // after "/prod"
    const QString method = MethodName(request.method());
    const Route* route = nullptr;
    bool otherMethod = false;
    // The loop runs on after a match on the path, because the same path may be listed again with
    // another method. A known path with the wrong method gives 405, an unknown path 404.
    for (const Route& r : Routes()) {
        if (sub != QLatin1String(r.path)) continue;
        if (method == QLatin1String(r.method)) route = &r;
        else otherMethod = true;
    }
    if (!route) {
        if (otherMethod) return Reply::Text(QStringLiteral("método não aceito neste caminho"), 405);
        return Reply::Text(QStringLiteral("caminho desconhecido: ") + path, 404);
    }
    Request req;
    req.method = method;
    req.path = sub;
    req.query = QUrlQuery(request.url());
    for (const char* key : route->query) {
        // Only presence is checked; a key with an empty value passes.
        if (!req.query.hasQueryItem(QLatin1String(key))) {
            return Reply::Text(QStringLiteral("falta a chave de consulta: ") + QLatin1String(key), 400);
        }
    }
    // A body is read for POST only; with other methods req.body stays an empty object.
    if (method == QLatin1String("POST")) {
        QJsonParseError parse;
        const QJsonDocument doc = QJsonDocument::fromJson(request.body(), &parse);
        if (parse.error != QJsonParseError::NoError || !doc.isObject()) {
            return Reply::Text(QStringLiteral("o corpo não é um objeto JSON"), 400);
        }
        req.body = doc.object();
        for (const char* key : route->body) {
            // An empty string passes, while a number or null is refused like a missing field. The
            // lists below are treated the same way: empty is accepted, another type is not.
            if (!req.body.value(QLatin1String(key)).isString()) {
                return Reply::Text(QStringLiteral("falta o campo de texto: ") + QLatin1String(key), 400);
            }
        }
        for (const char* key : route->arrays) {
            if (!req.body.value(QLatin1String(key)).isArray()) {
                return Reply::Text(QStringLiteral("falta a lista: ") + QLatin1String(key), 400);
            }
        }
    }
    // The route holds a pointer to a member function, which is called on store_.
    return (store_.*(route->handler))(req);
}

Reply LocalBackend::Media(const QString& path) {
    if (path == QLatin1String("/media/clip.mp4")) {
        if (clip_.isEmpty()) return Reply::Text(QStringLiteral("vídeo ausente: ") + options_.clipPath, 404);
        return Reply::Bytes(clip_, "video/mp4");
    }
    static const QRegularExpression kName(QStringLiteral("^[A-Za-z0-9._-]{1,120}$"));
    if (path.startsWith(QLatin1String("/media/img/")) && path.endsWith(QLatin1String(".png"))) {
        // "/media/img/" has 11 characters and ".png" has 4, together 15. "/media/img/abc.png" has
        // 18, so 3 are taken from position 11: "abc".
        const QString name = path.mid(11, path.size() - 15);
        if (!kName.match(name).hasMatch()) return Reply::Text(QStringLiteral("nome de imagem inválido"), 400);
        auto it = pictures_.find(name);
        // Drawn on first request and then kept by name, so repeated requests skip the drawing and
        // encoding.
        if (it == pictures_.end()) it = pictures_.insert(name, MakePicture(name));
        return Reply::Bytes(it.value(), "image/png");
    }
    if (path.startsWith(QLatin1String("/media/upload/"))) {
        QByteArray bytes;
        // An upload the store does not know falls through to the 404 below.
        if (store_.Upload(path.mid(14), &bytes)) return Reply::Bytes(bytes, "image/jpeg");
    }
    return Reply::Text(QStringLiteral("mídia desconhecida: ") + path, 404);
}

// Three GET paths read out what was recorded; everything else must be a POST whose arguments, if
// any, form a JSON object.
Reply LocalBackend::Admin(const QString& method, const QString& path, const QByteArray& body) {
    if (method == QLatin1String("GET") && path == QLatin1String("/admin/served")) {
        QJsonArray out;
        for (const Served& s : served_) {
            out.append(QJsonObject{{"method", s.method}, {"path", s.path}, {"query", s.query}, {"status", s.status}});
        }
        return Reply::Json(out);
    }
    if (method == QLatin1String("GET") && path == QLatin1String("/admin/frames")) {
        QJsonArray out;
        for (const Frame& f : frames_) out.append(QJsonObject{{"userid", f.userid}, {"text", f.text}});
        return Reply::Json(out);
    }
    if (method == QLatin1String("GET") && path == QLatin1String("/admin/ws/attempts")) {
        return Reply::Json(QJsonObject{{"attempts", wsAttempts_}});
    }
    if (method != QLatin1String("POST")) return Reply::Text(QStringLiteral("só POST"), 405);
    QJsonObject args;
    // Hooks without arguments may be posted with an empty body; args then stays empty.
    if (!body.trimmed().isEmpty()) {
        const QJsonDocument doc = QJsonDocument::fromJson(body);
        if (!doc.isObject()) return Reply::Text(QStringLiteral("o corpo não é um objeto JSON"), 400);
        args = doc.object();
    }
    // A missing key or a value that is not a string reads as empty, which the checks below treat
    // as missing.
    auto text = [&](const char* k) { return args.value(QLatin1String(k)).toString(); };
    auto number = [&](const char* k, double fallback) { return args.value(QLatin1String(k)).toDouble(fallback); };
    if (path == QLatin1String("/admin/ws/drop")) DropWebSockets();
    else if (path == QLatin1String("/admin/ws/refuse")) RefuseWebSockets(number("seconds", 30));
    else if (path == QLatin1String("/admin/clear")) ClearFaults();
    else if (path == QLatin1String("/admin/reset")) {
        if (!Reset()) return Reply::Text(error_, 500);
    } else if (path == QLatin1String("/admin/lose")) {
        // Handle consults the fault tables only for paths under /prod/, so a fault set on another
        // path would never take effect.
        if (!text("path").startsWith(QLatin1String("/prod/"))) {
            return Reply::Text(QStringLiteral("path deve começar com /prod/"), 400);
        }
        // Without "times" the fault lasts until it is cleared.
        LoseAnswer(text("path"), static_cast<int>(number("times", -1)));
    } else if (path == QLatin1String("/admin/fail") || path == QLatin1String("/admin/stall")) {
        if (!text("path").startsWith(QLatin1String("/prod/"))) {
            return Reply::Text(QStringLiteral("path deve começar com /prod/"), 400);
        }
        if (path == QLatin1String("/admin/fail")) {
            FailPath(text("path"), static_cast<int>(number("status", 500)), static_cast<int>(number("times", -1)));
        } else {
            StallPath(text("path"), number("seconds", 30));
        }
    } else if (path == QLatin1String("/admin/push")) {
        if (text("userid").isEmpty()) return Reply::Text(QStringLiteral("falta userid"), 400);
        if (!PushText(text("userid"), text("text"))) return Reply::Text(QStringLiteral("usuário sem conexão"), 404);
    } else if (path == QLatin1String("/admin/ws/as")) {
        if (text("userid").isEmpty()) return Reply::Text(QStringLiteral("falta userid"), 400);
        if (!ActAs(text("userid"), text("text"))) return Reply::Text(QStringLiteral("text não é um objeto JSON"), 400);
    } else if (path == QLatin1String("/admin/remoteconfig")) {
        if (text("name").isEmpty()) return Reply::Text(QStringLiteral("falta name"), 400);
        store_.SetRemoteConfig(text("name"), text("value"), text("schoolid"));
    } else if (path == QLatin1String("/admin/rollcall/close")) {
        if (!store_.CloseRollCall(text("key"))) return Reply::Text(QStringLiteral("aula desconhecida: ") + text("key"), 404);
        // Store calls made from here return no Reply with a changed flag, so the save has to be
        // requested explicitly.
        Changed();
    } else if (path == QLatin1String("/admin/teacherstatus")) {
        if (text("userid").isEmpty() || text("subjectid").isEmpty()) return Reply::Text(QStringLiteral("falta userid ou subjectid"), 400);
        store_.SetTeacherStatus(text("userid"), text("subjectid"), text("status"));
        Changed();
    } else {
        return Reply::Text(QStringLiteral("gancho desconhecido: ") + path, 404);
    }
    return Reply::Text(QStringLiteral("OK"));
}

// ---- Test hooks -----------------------------------------------------------------------------

void LocalBackend::DropWebSockets() {
    Log(QStringLiteral("WS derrubando ") + QString::number(sockets_.size()) + QStringLiteral(" conexões (teste)"));
    // Works on a copy, because abort can run OnGone, which erases from sockets_ during the loop.
    const auto sockets = sockets_;
    for (QWebSocket* s : sockets) s->abort();
}

void LocalBackend::RefuseWebSockets(double seconds) {
    // Zero or negative seconds ends a refusal at once. Connections already open are not touched.
    refusing_ = seconds > 0;
    refuseUntil_ = QDeadlineTimer(static_cast<qint64>(std::max(0.0, seconds) * 1000));
    Log(refusing_ ? QStringLiteral("WS recusando conexões por ") + QString::number(seconds) + QStringLiteral(" s (teste)")
                  : QStringLiteral("WS aceitando conexões"));
}

void LocalBackend::FailPath(const QString& path, int status, int times) {
    // Handle counts down only values above 0, so a stored 0 would act as endless. Setting a path
    // again replaces its earlier fault, but a call with 0 leaves that fault in place.
    if (times == 0) return;
    failures_.insert(path, Fault{status, times});
}

void LocalBackend::LoseAnswer(const QString& path, int times) {
    if (times == 0) return;
    losses_.insert(path, times);
}

void LocalBackend::StallPath(const QString& path, double seconds) {
    // Negative seconds become 0. Setting the same path again changes the delay for later requests,
    // while answers already held keep their own deadline.
    stalls_.insert(path, std::max(0.0, seconds));
}

void LocalBackend::ClearFaults() {
    failures_.clear();
    losses_.clear();
    stalls_.clear();
    refusing_ = false;
    // Also sends the held answers now, so that clients do not go on waiting for a stall that no
    // longer exists.
    ReleaseHeld(true);
}

// Reloads the demo data and lets Changed write it over the saved state. Simulated faults and open
// connections stay as they are. On failure error_ is set, which Admin returns with status 500.
bool LocalBackend::Reset() {
    QString err;
    if (!store_.Load(options_.demoDir, options_.today, &err)) {
        error_ = QStringLiteral("dados de demonstração ilegíveis: ") + err;
        Log(error_);
        return false;
    }
    Log(QStringLiteral("estado de volta aos dados de demonstração"));
    Changed();
    return true;
}

// ---- WebSocket ------------------------------------------------------------------------------

void LocalBackend::OnNewSockets() {
    while (server_ && server_->hasPendingWebSocketConnections()) {
        // release takes the socket out of its unique_ptr, so from here this class must delete it:
        // below when refused, in OnGone when it closes, or in the destructor.
        QWebSocket* s = server_->nextPendingWebSocketConnection().release();
        if (!s) break;
        if (refusing_ || s->requestUrl().path() != QLatin1String("/prod")) {
            // The handshake was already answered with an error; the client sees no open.
            s->abort();
            s->deleteLater();
            continue;
        }
        sockets_.push_back(s);
        // The connections use context_ as receiver, which lets OnGone and the destructor cut them
        // all with one disconnect call.
        QObject::connect(s, &QWebSocket::textMessageReceived, &context_, [this, s](const QString& t) { OnText(s, t); });
        QObject::connect(s, &QWebSocket::binaryMessageReceived, &context_,
                         [this](const QByteArray&) { Log(QStringLiteral("WS mensagem binária ignorada")); });
        QObject::connect(s, &QWebSocket::disconnected, &context_, [this, s] { OnGone(s); });
    }
}

void LocalBackend::OnGone(QWebSocket* socket) {
    auto it = std::find(sockets_.begin(), sockets_.end(), socket);
    // A socket that is no longer listed has already been dealt with, so a repeated call does
    // nothing.
    if (it == sockets_.end()) return;
    sockets_.erase(it);
    const QString user = userOf_.take(socket);
    // The user may have registered again on a newer socket. Removing the entry without this check
    // would cut that newer connection off from its pushes.
    if (!user.isEmpty() && byUser_.value(user) == socket) byUser_.remove(user);
    Log(QStringLiteral("WS conexão encerrada") + (user.isEmpty() ? QString() : QStringLiteral(": ") + user));
    QObject::disconnect(socket, nullptr, &context_, nullptr);
    // This runs inside the socket's own signal, so the deletion is left to the event loop.
    socket->deleteLater();
}

// True only after updateconnectionid has tied a socket to the user; an open socket that has not
// sent it does not count.
bool LocalBackend::IsConnected(const QString& userid) const {
    return byUser_.contains(userid);
}

// The third argument only labels the log line; an empty one is shown as "(remetente)".
void LocalBackend::Send(QWebSocket* socket, const QString& text, const QString& to) {
    Log(QStringLiteral("WS -> ") + (to.isEmpty() ? QStringLiteral("(remetente)") : to) + QStringLiteral(": ") + TypeOf(text));
    socket->sendTextMessage(WithBase(text));
}

bool LocalBackend::Deliver(const QString& userid, const QString& text) {
    QWebSocket* s = byUser_.value(userid);
    if (!s) {
        Log(QStringLiteral("WS sem conexão para ") + userid + QStringLiteral(": ") + TypeOf(text));
        return false;
    }
    Send(s, text, userid);
    return true;
}

void LocalBackend::DeliverAll(const std::vector<Push>& pushes, QWebSocket* sender) {
    for (const Push& p : pushes) {
        // A toSender push answers on the very socket that asked, even if it is not registered or
        // is not the user's latest one. Other pushes are looked up by userid, and Deliver logs and
        // drops them when there is no connection.
        if (p.toSender && sender) Send(sender, p.text, p.userid);
        else Deliver(p.userid, p.text);
    }
}

bool LocalBackend::PushText(const QString& userid, const QString& text) {
    return Deliver(userid, text);
}

void LocalBackend::OnText(QWebSocket* socket, const QString& text) {
    if (frames_.size() >= kKeepLines) frames_.erase(frames_.begin(), frames_.begin() + kKeepLines / 2);
    // Recorded before parsing, so text that turns out to be invalid can be inspected too. The
    // userid is the one registered for the socket, and is empty before that.
    frames_.push_back({userOf_.value(socket), text});
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject()) {
        Log(QStringLiteral("WS texto que não é JSON ignorado"));
        Send(socket, QStringLiteral(R"({"type":"error","message":"a mensagem não é um objeto JSON"})"), QString());
        return;
    }
    const QJsonObject message = doc.object();
    const QString type = message.value(QLatin1String("type")).toString();
    const QString user = message.value(QLatin1String("userid")).toString();
    Log(QStringLiteral("WS <- ") + (user.isEmpty() ? QStringLiteral("?") : user) + QStringLiteral(": ") + type);
    OnMessage(socket, user, type, message);
}

// Handles a text as if the user had sent it, even when the user has no connection. False means
// that the text is not a JSON object, and nothing is recorded then.
bool LocalBackend::ActAs(const QString& userid, const QString& text) {
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject()) return false;
    QJsonObject message = doc.object();
    // The connection says who sends, whatever the text claims.
    message.insert(QStringLiteral("userid"), userid);
    if (frames_.size() >= kKeepLines) frames_.erase(frames_.begin(), frames_.begin() + kKeepLines / 2);
    // Keeps the text as it was given; the forced userid goes only into the message that is handed
    // on.
    frames_.push_back({userid, text});
    const QString type = message.value(QLatin1String("type")).toString();
    Log(QStringLiteral("WS <- ") + userid + QStringLiteral(" (teste): ") + type);
    if (type == QLatin1String("updateconnectionid")) return true;  // a connection of its own only
    // The socket is null when the user is not connected. OnMessage copes with that: ping checks
    // for it, and DeliverAll falls back to the lookup by userid.
    OnMessage(byUser_.value(userid), userid, type, message);
    return true;
}

void LocalBackend::OnMessage(QWebSocket* socket, const QString& user, const QString& type, const QJsonObject& message) {
    if (type == QLatin1String("updateconnectionid")) {
        if (user.isEmpty()) {
            Send(socket, QStringLiteral(R"({"type":"error","message":"updateconnectionid sem userid"})"), QString());
            return;
        }
        // The latest connection of a user is the one that gets its pushes.
        const QString previous = userOf_.value(socket);
        // One socket can change its user. Its old entry must go, or pushes for the previous user
        // would still arrive here.
        if (!previous.isEmpty() && byUser_.value(previous) == socket) byUser_.remove(previous);
        byUser_.insert(user, socket);
        userOf_.insert(socket, user);
        // The frame was recorded before the user was known. The last entry is this very message,
        // because OnText appends it just before calling here and ActAs returns earlier for this
        // type.
        frames_.back().userid = user;
        return;
    }
    if (type == QLatin1String("ping")) {
        if (socket) Send(socket, QStringLiteral(R"({"type":"ping","message":"pong"})"), user);
        return;
    }
    const Reply reply = store_.OnSocketMessage(type, message);
    if (reply.changed) Changed();
    DeliverAll(reply.pushes, socket);
}

// ---- Saved state ----------------------------------------------------------------------------

void LocalBackend::LoadState() {
    // An empty path turns saving off; Changed and SaveNow make the same check.
    if (options_.statePath.isEmpty()) return;
    QFile file(options_.statePath);
    if (!file.exists()) return;
    QString why;
    if (file.open(QIODevice::ReadOnly)) {
        QJsonParseError parse;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parse);
        // Closed before the rename below, since Windows does not normally rename a file that is
        // open.
        file.close();
        // RestoreState is tried only on a valid JSON object. When it refuses, its reason ends up
        // in the same log line as a parse or open error.
        if (parse.error != QJsonParseError::NoError || !doc.isObject()) why = parse.errorString();
        else if (store_.RestoreState(doc.object(), &why)) {
            Log(QStringLiteral("estado retomado de ") + options_.statePath);
            return;
        }
    } else {
        why = file.errorString();
    }
    // Kept aside, not overwritten: the next save would otherwise lose it for good.
    const QString aside = options_.statePath + QStringLiteral(".ilegivel-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QFile::rename(options_.statePath, aside);
    Log(QStringLiteral("estado ilegível (") + why + QStringLiteral("), guardado em ") + aside +
        QStringLiteral("; começando dos dados de demonstração"));
}

void LocalBackend::Changed() {
    if (options_.statePath.isEmpty()) return;
    dirty_ = true;
    // A running timer is left alone, so the save comes about 300 ms after the first unsaved
    // change, not after the last.
    if (!saveTimer_.isActive()) saveTimer_.start();
}

bool LocalBackend::SaveNow() {
    // The destructor calls this directly, so a pending timer is stopped to avoid a second write.
    saveTimer_.stop();
    if (options_.statePath.isEmpty() || !store_.Loaded()) return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // interrupted write leaves the earlier state intact.
    QSaveFile file(options_.statePath);
    const QByteArray bytes = QJsonDocument(store_.SaveState()).toJson(QJsonDocument::Indented);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        Log(QStringLiteral("não consegui gravar o estado em ") + options_.statePath + QStringLiteral(": ") +
            file.errorString());
        // dirty_ stays set, so the destructor tries once more; before that, the next call to
        // Changed starts the timer again.
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace backend
