#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

#include "platform/services/ImageDownloader.h"
#include "platform/services/Ticker.h"

// A scripted image downloader on virtual time, with an in-memory disk. Answers are scripted per
// address and used in order (the last one repeats); an address without answers fails as a 404.
// A load never completes inside Load: a load made during frame N completes at the earliest in
// OnFrame of frame N+1, and not before its answers' delays have passed on the unscaled clock.
// An attempt whose answer is Silent or slower than the request's time-out ends as a time-out
// after the time-out. Cache modes, retries and the fallback to a stored file on failure work
// like the real downloader's, on `files`.
class FakeImageDownloader final : public ImageDownloader, public Ticker {
public:
    struct Answer {
        enum class Kind { Picture, Failure, Silence };
        Kind kind = Kind::Picture;
        QByteArray bytes;   // Picture: what the server sends (need not decode)
        std::string error;  // Failure
        double delay = 0;

        Answer& After(double seconds) {
            delay = seconds;
            return *this;
        }
    };
    static Answer Picture(QColor color = QColor(40, 120, 200), QSize size = {48, 48});
    static Answer Bytes(QByteArray bytes);
    static Answer Fail(std::string error = "HTTP 404 Not Found");
    static Answer Silent();
    // PNG bytes of a flat picture, to put into `files` or compare with.
    static QByteArray PngOf(QColor color, QSize size = {48, 48});

    // What the fake saw for one load.
    struct Seen {
        ImageRequest request;
        std::string cachePath;
        double time = 0;  // unscaled seconds when it was made
        long frame = 0;   // OnFrame calls before it
    };

    void Serve(const std::string& url, Answer answer);
    void ClearAnswers() { answers_.clear(); }

    std::string BaseFolder(CacheDirectory base) const override;
    std::optional<QByteArray> StoredBytes(const ImageRequest& request) const override;
    void OnFrame(const FrameTime& now) override;

    const std::vector<Seen>& Requests() const { return seen_; }
    // Network attempts made so far for an address (a cache hit makes none).
    int Downloads(std::string_view url) const;
    std::size_t Pending() const { return pending_.size(); }

    // The fake disk: full cache path -> bytes.
    std::map<std::string, QByteArray> files;
    // Base folders are "<root>/data", "<root>/cache", "<root>/assets", "<root>/install".
    std::string root = "/fake";

protected:
    ImageLoadPtr StartLoad(ImageRequest request, ImageLoad::Completion completion) override;

private:
    struct PendingLoad {
        ImageLoadPtr load;
        double due = 0;
        long madeTick = 0;
        QImage picture;
        QByteArray store;  // bytes to write at completion; empty: nothing
        bool fromCache = false;
        std::string error;
    };
    Answer NextAnswer(const std::string& url);

    std::map<std::string, std::vector<Answer>> answers_;
    std::map<std::string, size_t> used_;
    std::map<std::string, int> downloads_;
    std::vector<Seen> seen_;
    std::vector<PendingLoad> pending_;
    FrameTime now_;
    long ticks_ = 0;
};
