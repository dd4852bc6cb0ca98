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
