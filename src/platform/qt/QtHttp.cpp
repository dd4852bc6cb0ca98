/*
 * Turns each request into a QNetworkReply and reports the outcome through the HttpCall that Send
 * returns. An entry in pending_ means the call is still open: OnFinished, OnAbort or the
 * destructor takes it out, and a later signal that finds no entry returns at once. The timers and
 * OnRedirect do not complete a call themselves; they leave a mark in the entry and abort the
 * reply, and OnFinished turns the mark into an error. pending_ has no lock, so all of this must
 * run on the manager's thread.
 */
#include "platform/qt/QtHttp.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "platform/services/Log.h"

namespace {

// An exact comparison is enough because QUrl stores schemes in lower case.
bool IsWebScheme(const QString& scheme) {
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Header names are case-insensitive in HTTP, so a caller's "content-type" counts as
// "Content-Type".
bool HasHeader(const HttpHeaders& headers, std::string_view name) {
    for (const auto& [key, value] : headers) {
        if (QString::fromStdString(key).compare(QLatin1String(name.data(), qsizetype(name.size())),
                                                Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Two decimals with the trailing zeros cut: 2.5 gives "2.50", then "2.5"; 30 gives "30.00", "30.",
// then "30". The dot ends the loop, so the zero of 30 itself survives.
std::string SecondsText(double seconds) {
    QString s = QString::number(seconds, 'f', 2);
    while (s.endsWith('0')) s.chop(1);
    if (s.endsWith('.')) s.chop(1);
    return s.toStdString();
}

}  // namespace

QtHttp::QtHttp() : nam_(std::make_unique<QNetworkAccessManager>()) {
    // Redirects are judged one by one in OnRedirect.
    nam_->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

QtHttp::~QtHttp() {
    // Nobody would ever complete these calls otherwise.
    auto pending = std::move(pending_);
    // A moved-from map has no guaranteed content. It must be empty here, so that the finished
    // signals sent by abort() below find no entry in OnFinished.
    pending_.clear();
    for (auto& [reply, p] : pending) {
        if (p.timer) p.timer->stop();
        if (p.silence) p.silence->stop();
        if (auto call = p.call.lock()) {
            HttpReply r;
            r.transportError = true;
            r.error = "the HTTP client was closed";
            call->Complete(std::move(r));
        }
        reply->abort();
    }
}

// Calls refused here never enter pending_. The timer holds a weak reference, so it does not keep
// alive a call that its owner has dropped.
void QtHttp::FailLater(const HttpCallPtr& call, std::string error) {
    Log("HTTP: " + error);
    // Never complete inside Send: callers expect the answer on a later turn of the loop.
    QTimer::singleShot(0, nam_.get(), [weak = std::weak_ptr<HttpCall>(call), error = std::move(error)] {
        if (auto c = weak.lock()) {
            HttpReply r;
            r.transportError = true;
            r.error = error;
            c->Complete(std::move(r));
        }
    });
}

// The client keeps only a weak reference to the call, so the caller must hold the returned pointer
// to receive the answer.
HttpCallPtr QtHttp::Send(HttpRequest request) {
    auto call = std::make_shared<HttpCall>(std::move(request));
    const HttpRequest& r = call->Request();

    if (QThread::currentThread() != nam_->thread()) {
        // A reply's signals arrive on the manager's thread; anything else would race.
        Log("HTTP: request sent from a thread other than the main thread, refused");
        // Unlike the refusals below, this one is already complete when Send returns; no request is
        // started and pending_ is not touched.
        HttpReply reply;
        reply.transportError = true;
        reply.error = "request sent from a thread other than the main thread";
        call->Complete(std::move(reply));
        return call;
    }

    const QUrl url(QString::fromStdString(r.url));
    if (!url.isValid() || !IsWebScheme(url.scheme()) || url.host().isEmpty()) {
        // Only the scheme goes into the message, which is also logged; the rest of the address
        // stays out.
        FailLater(call, "only http(s) addresses are opened, refused \"" + url.scheme().toStdString() + ":\" address");
        return call;
    }
    // The comparison is case-sensitive, so "get" is refused too. Past this point anything other
    // than GET is a POST.
    if (r.method != "GET" && r.method != "POST") {
        FailLater(call, "unsupported method " + r.method);
        return call;
    }

    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    for (const auto& [key, value] : r.headers) req.setRawHeader(QByteArray::fromStdString(key), QByteArray::fromStdString(value));

    QNetworkReply* reply = nullptr;
    if (r.method == "GET") {
        reply = nam_->get(req);
    } else {
        // setHeader would replace a type that the caller passed among the raw headers, so the
        // default is set only when there is none.
        if (!HasHeader(r.headers, "Content-Type"))
            req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/plain; charset=utf-8"));
        reply = nam_->post(req, QByteArray::fromStdString(r.body));
    }

    // The entry must exist before control returns to the event loop, since every handler connected
    // below looks its reply up here.
    Pending& p = pending_[reply];
    p.call = call;
    p.current = url;
    p.timeout = r.timeoutSeconds;
    // Zero or a negative value means no overall deadline.
    if (r.timeoutSeconds > 0) {
        p.timer = new QTimer(reply);
        p.timer->setSingleShot(true);
        QObject::connect(p.timer, &QTimer::timeout, reply, [this, reply] {
            auto it = pending_.find(reply);
            if (it == pending_.end()) return;
            // The mark has to be set before abort(): OnFinished runs inside that call and erases
            // the entry, which leaves `it` invalid.
            it->second.timedOut = true;
            reply->abort();  // finishes at once, OnFinished reports the time-out
        });
        // 2.5 s becomes 2500 ms; 0.0002 s rounds to 0 and is raised to 1 ms.
        p.timer->start(std::max(1, int(std::lround(r.timeoutSeconds * 1000))));
    }
    if (r.silenceTimeoutSeconds > 0) {
        p.silenceSeconds = r.silenceTimeoutSeconds;
        p.silence = new QTimer(reply);
        p.silence->setSingleShot(true);
        p.silence->setInterval(std::max(1, int(std::lround(r.silenceTimeoutSeconds * 1000))));
        QObject::connect(p.silence, &QTimer::timeout, reply, [this, reply] {
            auto it = pending_.find(reply);
            if (it == pending_.end()) return;
            it->second.silent = true;
            reply->abort();
        });
        QTimer* silence = p.silence;
        // start() on a running timer begins the full interval again: with a limit of 10 s, bytes
        // arriving at 8 s move the deadline to 18 s.
        const auto moved = [silence] { silence->start(); };
        QObject::connect(reply, &QNetworkReply::uploadProgress, silence, moved);
        QObject::connect(reply, &QNetworkReply::downloadProgress, silence, moved);
        QObject::connect(reply, &QNetworkReply::metaDataChanged, silence, moved);
        // Started before anything has moved, so a server that never answers runs into the deadline
        // as well.
        silence->start();
    }

    QObject::connect(reply, &QNetworkReply::redirected, reply, [this, reply](const QUrl& to) { OnRedirect(reply, to); });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] { OnFinished(reply); });
    // The call may outlive the reply and this client. The pointer becomes null when the reply is
    // deleted, and the manager deletes its replies with itself, so a late abort does nothing.
    call->onAbort = [this, guard = QPointer<QNetworkReply>(reply)] {
        if (guard) OnAbort(guard.data());
    };
    return call;
}

void QtHttp::OnRedirect(QNetworkReply* reply, const QUrl& to) {
    auto it = pending_.find(reply);
    if (it == pending_.end()) return;
    Pending& p = it->second;
    // Relative targets are resolved against the last hop, not the first address: after a hop to
    // /b/c, "d" means /b/d.
    const QUrl target = p.current.resolved(to);
    const bool downgrade = p.current.scheme() == QLatin1String("https") && target.scheme() == QLatin1String("http");
    if (!IsWebScheme(target.scheme()) || downgrade) {
        p.refused = "redirect refused from " + p.current.scheme().toStdString() + " to \"" +
                    target.scheme().toStdString() + ":\" address";
        Log("HTTP: " + p.refused);
        reply->abort();
        return;
    }
    // The next hop is judged from here, so a chain from http to https cannot drop back to http.
    p.current = target;
    // Under the user-verified policy Qt follows the redirect only after this signal.
    emit reply->redirectAllowed();
}

void QtHttp::OnFinished(QNetworkReply* reply) {
    auto it = pending_.find(reply);
    if (it == pending_.end()) return;  // aborted by the caller
    // Moved out and erased before the call completes, because code run by Complete may call Send,
    // and an insertion can invalidate the iterator.
    Pending p = std::move(it->second);
    pending_.erase(it);
    if (p.timer) p.timer->stop();
    if (p.silence) p.silence->stop();
    // The reply is still emitting its signal and is read below, so it cannot be deleted directly.
    reply->deleteLater();

    HttpReply out;
    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    out.status = statusAttr.isValid() ? statusAttr.toInt() : 0;
    out.text = reply->readAll().toStdString();
    const auto error = reply->error();
    // Codes below 100 are the transport's own (refused, reset, DNS, TLS, cancelled).
    const bool transport = error != QNetworkReply::NoError && int(error) < 100;

    // Our own marks come first: abort() leaves a plain "cancelled" error on the reply, perhaps
    // with a 200 status already received, and that would hide the real cause.
    if (p.timedOut) {
        out.transportError = true;
        out.timedOut = true;
        out.error = "Request timed out after " + SecondsText(p.timeout) + " s";
    } else if (p.silent) {
        out.transportError = true;
        out.timedOut = true;
        out.error = SilenceTimeoutError(p.silenceSeconds);
    } else if (!p.refused.empty()) {
        out.transportError = true;
        out.error = p.refused;
    } else if (out.status == 0 || (transport && out.status >= 200 && out.status < 300)) {
        // No answer, or an answer cut short.
        out.transportError = true;
        out.error = error != QNetworkReply::NoError ? reply->errorString().toStdString() : "no answer";
    } else if (out.status < 200 || out.status >= 300) {
        // A 404 arrives here, as Qt's code for it (203) is not a transport error; so does a 304.
        // The body stays in out.text.
        out.httpError = true;
        const QString phrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        out.error = "HTTP " + std::to_string(out.status);
        if (!phrase.isEmpty()) out.error.append(" ").append(phrase.toStdString());
    }

    if (auto call = p.call.lock()) call->Complete(std::move(out));
}

void QtHttp::OnAbort(QNetworkReply* reply) {
    auto it = pending_.find(reply);
    if (it == pending_.end()) return;
    if (it->second.timer) it->second.timer->stop();
    if (it->second.silence) it->second.silence->stop();
    pending_.erase(it);  // so the finished signal that abort() sends is ignored
    reply->abort();
    // OnFinished returns early for this reply, so its deletion has to be scheduled here.
    reply->deleteLater();
}
