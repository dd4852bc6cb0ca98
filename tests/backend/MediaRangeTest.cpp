// The demo video answers byte ranges, so that a player can seek in it.
#include <gtest/gtest.h>

#include <QFile>

#include "BackendTestUtil.h"

using namespace backendtest;

namespace {

// Uses a server of its own instead of the fixture, with a log function that discards its lines.
TEST(MediaRange, TheClipAnswersWholeOrByTheRangeAsked) {
    backend::BackendOptions options;
    options.today = kToday;
    options.log = [](const QString&) {};
    backend::LocalBackend server(options);
    ASSERT_TRUE(server.Start(0)) << server.error().toStdString();
    QFile file(options.clipPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray clip = file.readAll();
    // The cases below start at byte 100 and take the last 30 bytes, so a shorter clip would make
    // them meaningless.
    ASSERT_GT(clip.size(), 100);
    QtHttp http;
    const std::string url = server.restBase().toStdString() + "/media/clip.mp4";

    struct Case {
        const char* range;   // "" for none
        int status;
        // The slice of the file expected as the body. Both ends of a range are included, so
        // "bytes=10-19" is 10 bytes from offset 10, and "bytes=-30" means the last 30 bytes. A
        // start beyond the end has no slice and gives 416.
        qsizetype from, size;
    };
    for (const Case& c : {Case{"", 200, 0, clip.size()}, Case{"bytes=10-19", 206, 10, 10},
                          Case{"bytes=100-", 206, 100, clip.size() - 100}, Case{"bytes=-30", 206, clip.size() - 30, 30},
                          Case{"bytes=999999999-", 416, 0, 0}}) {
        SCOPED_TRACE(c.range);
        HttpHeaders headers;
        // The whole-file case sends no Range header at all, rather than an empty one.
        if (*c.range) headers.push_back({"Range", c.range});
        HttpCallPtr call = http.Get(url, headers);
        ASSERT_TRUE(PumpUntil([&] { return call->Done(); }));
        EXPECT_EQ(call->Reply().status, c.status);
        if (c.status != 416) {
            EXPECT_EQ(QByteArray::fromStdString(call->Reply().text), clip.mid(c.from, c.size));
        }
    }
}

}  // namespace
