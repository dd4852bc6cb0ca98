/*
 * Runs a LocalBackend inside the test and gives the tests helpers to talk to it and to judge its
 * answers. The fixture's SetUp starts a server through StartWith; a subclass that overrides SetUp
 * has to call StartWith itself before the first request. A request goes from a path through Url to
 * the HTTP client and then to Wait, which returns the finished reply, and GetJson also parses it.
 * Parsed answers can be compared with a record type through ShapeOf and ShapeOfList, which gather
 * readable problems from ShapeProblems instead of stopping at the first. Sockets come from
 * Connect, which hands back a peer ready to receive pushes.
 */
#pragma once
// The local back end on 127.0.0.1 in this process, reached through the app's real Qt HTTP and
// WebSocket clients. Every wait pumps the Qt event loop until a condition holds, with a cap.
#include <gtest/gtest.h>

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
#include <QStringList>
#include <QTest>

#include "backend/LocalBackend.h"
#include "platform/json/Json.h"
#include "platform/qt/QtHttp.h"
#include "platform/qt/QtWebSocket.h"
#include "support/WebSocketPeer.h"

namespace backendtest {

using namespace wspeer;

// The demo network is laid out around this day (a Wednesday) in every test.
inline const QDate kToday(2024, 5, 8);

// What does not fit a record type: keys the record lacks, fields the answer lacks (a nested
// record may be left out), values of the wrong JSON type. Empty when the answer fits exactly.
inline void ShapeProblems(const json::RecordInfo& info, const QJsonValue& value, const QString& at, QStringList& out) {
    // Without an object there are no keys to compare, so one problem is reported and the field
    // checks are skipped.
    if (!value.isObject()) {
        out << at + ": not an object";
        return;
    }
    const QJsonObject o = value.toObject();
    QStringList names;
    for (const json::FieldInfo& f : info.fields) {
        const QString key = QString::fromUtf8(f.name.data(), static_cast<qsizetype>(f.name.size()));
        names << key;
        const QString here = at + "." + key;
        if (!o.contains(key)) {
            // Absence is tolerated for a nested record, but an explicit null counts as present and
            // is reported further down as not an object.
            if (f.kind != json::Kind::Record) out << here + ": missing";
            continue;
        }
        const QJsonValue v = o.value(key);
        switch (f.kind) {
        case json::Kind::Text:
            if (!v.isString()) out << here + ": not a string";
            break;
        case json::Kind::Int:
        case json::Kind::Long:
            // JSON numbers arrive as doubles. toInteger gives 0 for a value that is not whole, so
            // 2.5 is compared with 0 and reported, while 3.0 compares equal to 3 and passes.
            if (!v.isDouble() || v.toDouble() != double(v.toInteger())) out << here + ": not an integer";
            break;
        case json::Kind::Float:
        case json::Kind::Double:
            if (!v.isDouble()) out << here + ": not a number";
            break;
        case json::Kind::Bool:
            if (!v.isBool()) out << here + ": not a flag";
            break;
        case json::Kind::Record:
            // The path grows with each level, so a problem deep inside reads like
            // "$.studentinfo.userid: missing".
            ShapeProblems(f.record(), v, here, out);
            break;
        case json::Kind::List: {
            if (!v.isArray()) {
                out << here + ": not a list";
                break;
            }
            const QJsonArray items = v.toArray();
            for (qsizetype i = 0; i < items.size(); ++i) {
                const QString item = here + "[" + QString::number(i) + "]";
                if (f.list->elem == json::Kind::Record) ShapeProblems(f.list->record(), items[i], item, out);
                else if (f.list->elem == json::Kind::Text && !items[i].isString()) out << item + ": not a string";
            }
            break;
        }
        }
    }
    // The loop above visits declared fields, so it cannot notice extra keys; this second pass
    // looks from the answer's side, using the names gathered there.
    for (const QString& key : o.keys()) {
        if (!names.contains(key)) out << at + "." + key + ": not a field of " + QString::fromUtf8(info.name.data(), info.name.size());
    }
}

// The root is written "$". An empty result means a match, and tests print the list when it is not
// empty.
template <json::Record T>
QStringList ShapeOf(const QJsonValue& v) {
    QStringList out;
    ShapeProblems(json::InfoOf<T>(), v, "$", out);
    return out;
}

// The lower bound matters because an empty array has no items to fail the shape check and would
// otherwise pass for any record type.
template <json::Record T>
QStringList ShapeOfList(const QJsonValue& v, int atLeast) {
    QStringList out;
    if (!v.isArray()) return {"$: not a list"};
    const QJsonArray items = v.toArray();
    if (items.size() < atLeast) out << QString("$: %1 items, expected at least %2").arg(items.size()).arg(atLeast);
    for (qsizetype i = 0; i < items.size(); ++i) ShapeProblems(json::InfoOf<T>(), items[i], QString("$[%1]").arg(i), out);
    return out;
}

class BackendTest : public ::testing::Test {
protected:
    backend::BackendOptions Options() {
        backend::BackendOptions o;
        o.today = kToday;
        o.log = [this](const QString& line) { logLines << line; };
        return o;
    }
    void SetUp() override { StartWith(Options()); }
    // May be called again in a test to restart with other options; the server held before is
    // destroyed. A failed ASSERT leaves just this function: from SetUp that keeps the test body
    // from running, from inside a test the body goes on.
    void StartWith(backend::BackendOptions options) {
        server = std::make_unique<backend::LocalBackend>(std::move(options));
        // Port 0 lets the system choose a free port, so addresses have to be read from the server
        // after each start.
        ASSERT_TRUE(server->Start(0)) << server->error().toStdString();
    }

    // A timeout is recorded as a failure with the address, and the reply is returned as it stands,
    // so the caller's own checks still run.
    HttpReply Wait(const HttpCallPtr& call) {
        EXPECT_TRUE(PumpUntil([&] { return call->Done(); })) << call->Request().url;
        return call->Reply();
    }
    // The base is read from the server at each call, so addresses follow a restart. The server
    // must exist by then.
    std::string Url(const std::string& path, const QueryParams& query = {}) {
        return BuildUrl(server->restBase().toStdString(), path, query);
    }
    HttpReply Get(const std::string& path, const QueryParams& query = {}) {
        return Wait(http.Get(Url(path, query), JsonHeaders()));
    }
    // Takes the body as raw text so that a test can also send something that is not JSON.
    HttpReply PostText(const std::string& path, const std::string& body) {
        return Wait(http.Post(Url(path), body, JsonHeaders()));
    }
    HttpReply Post(const std::string& path, const QJsonObject& body) { return PostText(path, Compact(body)); }
    QJsonValue GetJson(const std::string& path, const QueryParams& query = {}) {
        const HttpReply r = Get(path, query);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(r.Ok()) << path << ": " << r.status << " " << r.text;
        return Parse(r.text);
    }
    std::unique_ptr<Peer> Connect(const std::string& userid) {
        auto peer = std::make_unique<Peer>(sockets, server->webSocketUrl().toStdString(), userid);
        EXPECT_TRUE(peer->Open()) << userid;
        // The announcement must have arrived before anything is pushed to the user.
        peer->Settle();
        return peer;
    }

    std::unique_ptr<backend::LocalBackend> server;
    QtHttp http;
    QtWebSocketFactory sockets;
    QStringList logLines;
};

}  // namespace backendtest
