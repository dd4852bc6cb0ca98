#pragma once
// One user's connection to the WebSocket back end through the app's own client, and the waits
// around it: every wait pumps the Qt event loop until a condition holds, with a cap. For tests
// on real transports (the local back end on 127.0.0.1).
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "platform/services/WebSocket.h"

namespace wspeer {

inline bool PumpUntil(const std::function<bool()>& cond, int capMs = 15000) {
    QDeadlineTimer deadline(capMs);
    while (!cond()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(2);
    }
    return true;
}

inline QJsonValue Parse(const std::string& text) {
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text));
    if (doc.isArray()) return doc.array();
    if (doc.isObject()) return doc.object();
    return {};
}

inline std::string Compact(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

// One user's connection to the WebSocket back end, through the app's own client.
class Peer {
public:
    Peer(WebSocketFactory& factory, const std::string& url, std::string userid)
        : ws_(factory.Create(url)), userid_(std::move(userid)) {}

    // Connects and announces the user; false when the connection does not open.
    bool Open() {
        ws_->Connect();
        if (!Pump([&] { return opened_ || closed_; }) || !opened_) return false;
        return Send({{"action", "onMessage"}, {"type", "updateconnectionid"},
                     {"userid", QString::fromStdString(userid_)}, {"os", "PC"}});
    }
    bool Send(const QJsonObject& message) { return ws_->Send(Compact(message)); }
    bool SendText(const std::string& text) { return ws_->Send(text); }

    // The first received text, from `from` on, that satisfies `pred`.
    std::optional<std::string> WaitFor(const std::function<bool(const std::string&)>& pred, std::size_t from = 0) {
        std::optional<std::string> found;
        Pump([&] {
            for (std::size_t i = from; i < texts.size(); ++i) {
                if (pred(texts[i])) {
                    found = texts[i];
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    std::optional<QJsonObject> WaitForType(const QString& type, std::size_t from = 0) {
        const auto text = WaitFor([&](const std::string& t) { return Parse(t).toObject().value("type").toString() == type; },
                                  from);
        if (!text) return std::nullopt;
        return Parse(*text).toObject();
    }
    bool WaitClosed() { return Pump([&] { return closed_; }); }
    int Count(const std::string& text) const { return static_cast<int>(std::count(texts.begin(), texts.end(), text)); }
    // Pumps until the back end has surely seen everything sent so far: a ping's answer.
    void Settle() {
        const std::size_t from = texts.size();
        Send({{"action", "onMessage"}, {"type", "ping"}, {"userid", QString::fromStdString(userid_)}});
        WaitForType("ping", from);
    }

    bool opened() const { return opened_; }
    bool closed() const { return closed_; }
    std::vector<std::string> texts;

private:
    bool Pump(const std::function<bool()>& cond) {
        return PumpUntil([&] {
            for (const WebSocketEvent& e : ws_->Drain()) {
                if (e.kind == WebSocketEvent::Kind::Open) opened_ = true;
                if (e.kind == WebSocketEvent::Kind::Close) closed_ = true;
                if (e.kind == WebSocketEvent::Kind::Message) texts.push_back(e.text);
            }
            return cond();
        });
    }

    std::shared_ptr<WebSocket> ws_;
    std::string userid_;
    bool opened_ = false;
    bool closed_ = false;
};

}  // namespace wspeer
