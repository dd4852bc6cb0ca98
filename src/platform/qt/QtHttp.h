#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include <QUrl>

#include "platform/services/Http.h"

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// The HTTP client on Qt Network: one QNetworkAccessManager, created and used on the main
// thread, which is where every call completes. TLS is always verified. Redirects are followed
// only to http(s) and never from https down to http. A request's time-out counts from Send to
// the end of the answer; its silence deadline starts again whenever bytes go up or come down.
class QtHttp final : public Http {
public:
    QtHttp();
    ~QtHttp() override;
    QtHttp(const QtHttp&) = delete;
    QtHttp& operator=(const QtHttp&) = delete;

    HttpCallPtr Send(HttpRequest request) override;

    // Requests sent and not yet answered, aborted or timed out.
    std::size_t InFlight() const { return pending_.size(); }

private:
    struct Pending {
        std::weak_ptr<HttpCall> call;
        QUrl current;             // where the last allowed redirect led
        QTimer* timer = nullptr;  // owned by the reply
        double timeout = 0;
        bool timedOut = false;
        QTimer* silence = nullptr;  // owned by the reply
        double silenceSeconds = 0;
        bool silent = false;
        std::string refused;      // why a redirect was not followed
    };

    void OnRedirect(QNetworkReply* reply, const QUrl& target);
    void OnFinished(QNetworkReply* reply);
    void OnAbort(QNetworkReply* reply);
    void FailLater(const HttpCallPtr& call, std::string error);

    std::unique_ptr<QNetworkAccessManager> nam_;
    std::unordered_map<QNetworkReply*, Pending> pending_;
};
