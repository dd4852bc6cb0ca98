// The real picture cache over the real HTTP client, against a server on 127.0.0.1.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QTemporaryDir>

#include "platform/qt/QtHttp.h"
#include "platform/qt/QtImageDownloader.h"
#include "support/FakeImageDownloader.h"
#include "ui/CacheImage.h"

namespace {

TEST(QtImageDownloaderSmoke, DownloadsStoresAndThenReadsFromTheDisk) {
    const QByteArray png = FakeImageDownloader::PngOf(QColor(200, 60, 40), QSize(20, 10));
    // Counts the requests that reach the server. The counter and the PNG are declared before the
    // server because its route refers to both.
    int served = 0;
    QHttpServer server;
    server.route("/img/course12.png", [&] {
        ++served;
        return QHttpServerResponse(QByteArrayLiteral("image/png"), png);
    });
    // Port 0 lets the system pick a free port, so parallel runs do not collide. A result of 0
    // means that listening failed.
    const quint16 port = server.listen(QHostAddress::LocalHost, 0);
    ASSERT_NE(port, 0);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QtImageDownloader downloader(std::make_shared<QtHttp>(), ImageFolders::ForDataPath(dir.path().toStdString()));

    // What the engine does: a frame's tick, then the Qt events, until the load is over.
    FrameTime now;
    // The server and the client share this thread, so waiting without processing events would
    // block both. The cap of 15 seconds lies beyond the 10 second request time-out, so a stalled
    // request ends with its own error before the loop gives up.
    auto run = [&](const ImageLoadPtr& load) {
        QDeadlineTimer cap(15000);
        while (!load->Done() && !cap.hasExpired()) {
            ++now.frame;
            downloader.OnFrame(now);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return load->Done();
    };

    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/img/course12.png";
    const ImageLoadPtr first = downloader.Load(CacheImage().RequestFor(url));
    ASSERT_TRUE(run(first));
    ASSERT_TRUE(first->HasPicture()) << first->Error();
    EXPECT_EQ(first->Picture().size(), QSize(20, 10));
    QFile stored(QString::fromStdString(first->CachePath()));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), png);
    EXPECT_TRUE(first->CachePath().rfind(dir.path().toStdString() + "/Images_DB/course12_", 0) == 0) << first->CachePath();

    const ImageLoadPtr second = downloader.Load(CacheImage().RequestFor(url));
    ASSERT_TRUE(run(second));
    EXPECT_TRUE(second->FromCache());
    // The count is still one after two loads, so the second never reached the server.
    EXPECT_EQ(served, 1);
}

}  // namespace
