#include "platform/services/ImageDownloader.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "platform/services/Pictures.h"

void ImageLoad::Cancel() {
    if (done_ || cancelled_) return;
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

// One download and the loads that wait for it.
struct ImageDownloader::Shared {
    ImageLoadPtr download;
    std::vector<ImageLoadPtr> loads;
};

ImageLoadPtr ImageDownloader::Load(ImageRequest request, ImageLoad::Completion completion) {
    auto load = std::make_shared<ImageLoad>(request);
    load->completion = std::move(completion);
    load->SetCachePath(CacheFilePath(request));
    const std::string key = request.url + '\n' + load->CachePath() + '\n' + std::to_string(int(request.mode));

    std::shared_ptr<Shared> shared;
    if (auto it = running_.find(key); it != running_.end()) {
        shared = it->second;
    } else {
        shared = std::make_shared<Shared>();
        running_[key] = shared;
        std::weak_ptr<Shared> weak = shared;
        shared->download = StartLoad(std::move(request), [this, key, weak](const QImage&, int) {
            if (auto s = weak.lock()) Settle(key, s);
        });
    }
    shared->loads.push_back(load);
    std::weak_ptr<Shared> weak = shared;
    load->onCancel = [this, key, weak] {
        if (auto s = weak.lock()) Leave(key, s);
    };
    // An implementation that ended the download at once (a refused request) already settled.
    if (shared->download && shared->download->Done()) Settle(key, shared);
    return load;
}

void ImageDownloader::Settle(const std::string& key, const std::shared_ptr<Shared>& shared) {
    if (auto it = running_.find(key); it != running_.end() && it->second == shared) running_.erase(it);
    const ImageLoad& d = *shared->download;
    // Completions may load the same picture again: that starts a new download.
    const std::vector<ImageLoadPtr> loads = std::move(shared->loads);
    shared->loads.clear();
    for (const ImageLoadPtr& load : loads) {
        load->onCancel = nullptr;
        load->Finish(d.Picture(), d.FromCache(), d.Error());
    }
}

void ImageDownloader::Leave(const std::string& key, const std::shared_ptr<Shared>& shared) {
    std::erase_if(shared->loads, [](const ImageLoadPtr& l) { return l->Cancelled(); });
    if (!shared->loads.empty()) return;
    if (auto it = running_.find(key); it != running_.end() && it->second == shared) running_.erase(it);
    if (shared->download) shared->download->Cancel();
}
