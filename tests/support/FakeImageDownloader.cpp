/*
 * Works out the whole course of a load when it starts and reports it on a later frame. StartLoad
 * checks the address and the cache path, tries the stored file, then plays through the scripted
 * attempts and adds their times into one due moment. OnFrame picks the loads that are due, stores
 * their bytes and finishes them. Download counts and used answers therefore move on when a load
 * starts, while the files change when it ends.
 */
#include "support/FakeImageDownloader.h"

#include <algorithm>

#include <QBuffer>

#include "platform/services/Log.h"
#include "platform/services/Pictures.h"

// PNG is lossless and this format keeps alpha, so decoding the bytes gives back the same colour.
QByteArray FakeImageDownloader::PngOf(QColor color, QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

FakeImageDownloader::Answer FakeImageDownloader::Picture(QColor color, QSize size) {
    Answer a;
    a.bytes = PngOf(color, size);
    return a;
}

FakeImageDownloader::Answer FakeImageDownloader::Bytes(QByteArray bytes) {
    Answer a;
    a.bytes = std::move(bytes);
    return a;
}

FakeImageDownloader::Answer FakeImageDownloader::Fail(std::string error) {
    Answer a;
    a.kind = Answer::Kind::Failure;
    a.error = std::move(error);
    return a;
}

FakeImageDownloader::Answer FakeImageDownloader::Silent() {
    Answer a;
    a.kind = Answer::Kind::Silence;
    return a;
}

void FakeImageDownloader::Serve(const std::string& url, Answer answer) { answers_[url].push_back(std::move(answer)); }

FakeImageDownloader::Answer FakeImageDownloader::NextAnswer(const std::string& url) {
    auto it = answers_.find(url);
    // An address without answers fails without touching its used_ count, so answers served
    // afterwards still begin at the first.
    if (it == answers_.end() || it->second.empty()) return Fail();
    size_t& used = used_[url];
    // With two answers, successive attempts get the first, the second and the second again.
    const Answer a = it->second[std::min(used, it->second.size() - 1)];
    ++used;
    return a;
}

int FakeImageDownloader::Downloads(std::string_view url) const {
    auto it = downloads_.find(std::string(url));
    return it == downloads_.end() ? 0 : it->second;
}

std::string FakeImageDownloader::BaseFolder(CacheDirectory base) const {
    switch (base) {
        case CacheDirectory::PersistentData: return root + "/data";
        case CacheDirectory::TemporaryCache: return root + "/cache";
        case CacheDirectory::PackagedAssets: return root + "/assets";
        case CacheDirectory::InstallData: return root + "/install";
    }
    return {};
}

std::optional<QByteArray> FakeImageDownloader::StoredBytes(const ImageRequest& request) const {
    auto f = files.find(CacheFilePath(request));
    if (f == files.end()) return std::nullopt;
    // The bytes are returned as stored, without a check that they decode.
    return f->second;
}

ImageLoadPtr FakeImageDownloader::StartLoad(ImageRequest request, ImageLoad::Completion completion) {
    auto load = std::make_shared<ImageLoad>(std::move(request));
    load->completion = std::move(completion);
    load->SetCachePath(CacheFilePath(load->Request()));
    // These references point into the load, since the request parameter has been moved from;
    // p.load keeps them valid.
    const ImageRequest& r = load->Request();
    const std::string& path = load->CachePath();
    seen_.push_back(Seen{r, path, now_.unscaledTime, ticks_});

    PendingLoad p;
    p.load = load;
    p.madeTick = ticks_;
    p.due = now_.unscaledTime;
    // A refused load is queued like the others, so its error comes through Finish on a later
    // frame, with no download counted.
    if (!IsWebAddress(r.url)) {
        p.error = "only http(s) addresses are loaded";
    } else if (path.empty()) {
        p.error = "the cache folder or file name is not a plain name";
    } else if (auto f = files.find(path); r.mode == CacheMode::UseCached && f != files.end() &&
                                          !(p.picture = pictures::Decode(f->second)).isNull()) {
        // Reached once the stored bytes have decoded; a file that does not decode goes on to the
        // download branch instead. The due time is still the present, so the next frame completes
        // it.
        p.fromCache = true;
    } else {
        // Each attempt takes its answer's delay, cut short by the time-out.
        const int attempts = 1 + std::max(0, r.retries);
        // Example: one retry, a time-out of 10 and no silence deadline, with answers Silent and
        // then a picture after 2 s. The load is due 10 + 2 = 12 s after its start and counts two
        // downloads.
        for (int i = 0; i < attempts; ++i) {
            ++downloads_[r.url];
            const Answer a = NextAnswer(r.url);
            // A delay equal to the time-out is still in time. A Silent answer with neither
            // deadline adds 1e9 s, which in practice leaves the load pending until it is
            // cancelled.
            const bool late = a.kind == Answer::Kind::Silence || (r.timeoutSeconds > 0 && a.delay > r.timeoutSeconds);
            if (late) {
                // A silent server meets the silence deadline first; a slow one only the whole one.
                double cut = r.timeoutSeconds > 0 ? r.timeoutSeconds : 1e9;
                if (a.kind == Answer::Kind::Silence && r.silenceTimeoutSeconds > 0)
                    cut = std::min(cut, r.silenceTimeoutSeconds);
                p.due += cut;
                p.error = "timed out";
                continue;
            }
            p.due += a.delay;
            if (a.kind == Answer::Kind::Failure) {
                p.error = a.error;
                continue;
            }
            p.picture = pictures::Decode(a.bytes);
            if (p.picture.isNull()) {
                p.error = "the answer is not a picture";
                continue;
            }
            // Clears what an earlier failed attempt left, or Finish would get an error along with
            // a good picture.
            p.error.clear();
            // Held back until completion, so a cancelled load writes nothing and a load made
            // meanwhile does not see these bytes.
            if (r.mode != CacheMode::NoCache) p.store = a.bytes;
            break;
        }
        if (p.picture.isNull() && r.mode != CacheMode::NoCache)
            if (auto f = files.find(path); f != files.end()) {
                // The error stays set, so Finish gets the stored picture together with the reason
                // the download failed.
                p.picture = pictures::Decode(f->second);
                p.fromCache = !p.picture.isNull();
            }
    }
    pending_.push_back(std::move(p));
    return load;
}

void FakeImageDownloader::OnFrame(const FrameTime& now) {
    now_ = now;
    ++ticks_;
    constexpr double kEps = 1e-9;
    // Completions may start new loads; those wait for a later frame.
    std::vector<PendingLoad> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // Cancelled loads are dropped without a Finish.
        if (it->load->Cancelled()) {
            it = pending_.erase(it);
        } else if (it->madeTick < ticks_ && now.unscaledTime + kEps >= it->due) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (PendingLoad& p : due) {
        // Checked again because a completion earlier in this loop may have cancelled this load.
        if (p.load->Cancelled()) continue;
        // Stored before Finish, so a completion that looks at the files already finds the new
        // bytes.
        if (!p.store.isEmpty()) files[p.load->CachePath()] = p.store;
        if (p.picture.isNull()) Log("Fake picture download failed (" + p.error + "): " + p.load->Request().url);
        p.load->Finish(p.picture, p.fromCache, p.error);
    }
}
