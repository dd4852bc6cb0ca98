/*
 * Loads pictures so that requests for the same one share a download. Load joins the entry running
 * under the picture's key or starts one through StartLoad, and gives each caller a separate
 * handle. When the download ends, Settle removes the entry and passes the result to the waiting
 * handles. When a handle is cancelled, Leave drops it and stops the download once no handle is
 * left. Nothing here locks, so loads, cancels and completions must stay on one thread.
 */
#include "platform/services/ImageDownloader.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <unordered_map>
#include <vector>

#include "platform/services/Pictures.h"

void ImageLoad::Cancel() {
    if (done_ || cancelled_) return;
    // Set before onCancel runs, because Leave finds the loads to drop by this flag.
    cancelled_ = true;
    completion = nullptr;
    if (auto cancel = std::move(onCancel)) cancel();
    onCancel = nullptr;
}

void ImageLoad::Finish(QImage picture, bool fromCache, std::string error) {
    if (done_ || cancelled_) return;
    done_ = true;
    picture_ = std::move(picture);
    fromCache_ = fromCache && !picture_.isNull();
    error_ = std::move(error);
    onCancel = nullptr;
    // Moving the completion out releases what it captured once it has run.
    if (auto done = std::move(completion)) done(picture_, request_.index);
}

bool IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    return true;
}

bool IsWebAddress(std::string_view url) {
    const QUrl u(QString::fromUtf8(url.data(), qsizetype(url.size())));
    const QString scheme = u.scheme().toLower();
    return u.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !u.host().isEmpty();
}

std::string ImageDownloader::CacheFilePath(const ImageRequest& r) const {
    // The extension is joined before the check, so a separator in it is refused as well.
    const std::string file = r.fileName + r.extension;
    if (!IsPlainName(r.folder) || !IsPlainName(file)) return {};
    const std::string base = BaseFolder(r.base);
    if (base.empty()) return {};
    const QString path = QDir(QString::fromStdString(base)).filePath(QString::fromStdString(r.folder) + "/" +
                                                                      QString::fromStdString(file));
    return QDir::toNativeSeparators(QDir::cleanPath(path)).toStdString();
}

std::optional<QByteArray> ImageDownloader::StoredBytes(const ImageRequest& request) const {
    const std::string path = CacheFilePath(request);
    if (path.empty() || !QFileInfo::exists(QString::fromStdString(path))) return std::nullopt;
    return pictures::ReadFile(path);
}

namespace {

// One download and the loads that wait for it.
struct SharedDownload {
    // Null until StartLoad returns, hence the null checks before it is used.
    ImageLoadPtr download;
    std::vector<ImageLoadPtr> loads;
};

}  // namespace

// Held by the downloader and only watched by its loads, so a load cancelled after the downloader
// is gone touches nothing.
struct ImageDownloader::Running {
    std::unordered_map<std::string, std::shared_ptr<SharedDownload>> byKey;

    void Forget(const std::string& key, const std::shared_ptr<SharedDownload>& shared) {
        // The key may already belong to a newer download of the same picture; comparing the
        // pointers keeps that entry in place.
        if (auto it = byKey.find(key); it != byKey.end() && it->second == shared) byKey.erase(it);
    }
    void Settle(const std::string& key, const std::shared_ptr<SharedDownload>& shared) {
        // Removed before any completion runs, so a load started from one finds no finished entry
        // to join.
        Forget(key, shared);
        const ImageLoad& d = *shared->download;
        // Completions may load the same picture again: that starts a new download.
        const std::vector<ImageLoadPtr> loads = std::move(shared->loads);
        shared->loads.clear();
        for (const ImageLoadPtr& load : loads) {
            load->onCancel = nullptr;
            // A completion run earlier in this loop may have cancelled this load; Finish then does
            // nothing.
            load->Finish(d.Picture(), d.FromCache(), d.Error());
        }
    }
    void Leave(const std::string& key, const std::shared_ptr<SharedDownload>& shared) {
        std::erase_if(shared->loads, [](const ImageLoadPtr& l) { return l->Cancelled(); });
        if (!shared->loads.empty()) return;
        Forget(key, shared);
        if (shared->download) shared->download->Cancel();
    }
};

ImageLoadPtr ImageDownloader::Load(ImageRequest request, ImageLoad::Completion completion) {
    if (!running_) running_ = std::make_shared<Running>();
    auto load = std::make_shared<ImageLoad>(request);
    load->completion = std::move(completion);
    load->SetCachePath(CacheFilePath(request));
    // Index, retries and time-out are not part of the key: a load that joins a running download
    // gets the first request's retries and time-out, but its own index back.
    const std::string key = request.url + '\n' + load->CachePath() + '\n' + std::to_string(int(request.mode));

    std::shared_ptr<SharedDownload> shared;
    const std::weak_ptr<Running> running = running_;
    if (auto it = running_->byKey.find(key); it != running_->byKey.end()) {
        shared = it->second;
    } else {
        shared = std::make_shared<SharedDownload>();
        running_->byKey[key] = shared;
        // The download's completion holds this weak pointer; a shared one would form a cycle,
        // since the entry owns the download.
        std::weak_ptr<SharedDownload> weak = shared;
        shared->download = StartLoad(std::move(request), [running, key, weak](const QImage&, int) {
            auto r = running.lock();
            auto s = weak.lock();
            if (r && s) r->Settle(key, s);
        });
    }
    // The load joins after StartLoad, so a download that ended inside it has settled an empty
    // list; the last check in this method settles again for this load.
    shared->loads.push_back(load);
    std::weak_ptr<SharedDownload> weak = shared;
    load->onCancel = [running, key, weak] {
        auto r = running.lock();
        auto s = weak.lock();
        if (r && s) r->Leave(key, s);
    };
    // An implementation that ended the download at once (a refused request) already settled.
    if (shared->download && shared->download->Done()) running_->Settle(key, shared);
    return load;
}
