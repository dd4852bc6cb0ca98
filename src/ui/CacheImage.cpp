#include "ui/CacheImage.h"

#include <atomic>
#include <exception>

#include <QCryptographicHash>
#include <QVariant>

#include "platform/runtime/Runtime.h"
#include "platform/services/Http.h"
#include "platform/services/Log.h"

namespace {

// The ticket of the last load asked for, kept on the image itself so that every holder that
// targets one image agrees on which load may still show.
constexpr const char* kTicket = "cacheImage_ticket";

// Counting starts at 1, because an image without the property reads as 0 and must match no load.
// One counter serves all slots, so two holders of one image cannot draw the same ticket.
qulonglong NextTicket() {
    static std::atomic<qulonglong> next{0};
    return ++next;
}

constexpr size_t kReadableChars = 40;

bool Readable(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
}

}  // namespace

ImageDownloader* PictureDownloader(Engine& engine) { return engine.services().imageDownloader.get(); }

CacheMode CacheImage::Mode() const {
    if (m_UseCache) return CacheMode::UseCached;
    if (m_Replace) return CacheMode::Replace;
    return CacheMode::NoCache;
}

std::string CacheImage::Extension() const {
    const std::string& e = m_CacheAsFileExtension;
    // A dot and one to nine ASCII letters or digits: ".jpeg" passes, while "jpg", "." and
    // ".tar.gz" fall back to ".png".
    bool ok = e.size() >= 2 && e.size() <= 10 && e[0] == '.';
    for (size_t i = 1; ok && i < e.size(); ++i)
        ok = (e[i] >= 'a' && e[i] <= 'z') || (e[i] >= 'A' && e[i] <= 'Z') || (e[i] >= '0' && e[i] <= '9');
    return ok ? e : std::string(".png");
}

std::string CacheImage::CacheFileName(std::string_view url) {
    // The last piece of the address, without ".png", kept only for a person reading the folder.
    std::string_view last = url;
    if (const auto slash = url.rfind('/'); slash != std::string_view::npos) last = url.substr(slash + 1);
    std::string stem(last);
    // The search starts over after each removal, so a ".png" that forms from the remains goes too:
    // ".p.pngng" becomes ".png" and then empty.
    for (size_t at; (at = stem.find(".png")) != std::string::npos;) stem.erase(at, 4);
    std::string readable;
    // Works on bytes, so a letter that takes two bytes in UTF-8 becomes two underscores.
    for (char c : stem) {
        if (readable.size() >= kReadableChars) break;
        readable.push_back(Readable(c) ? c : '_');
    }
    while (!readable.empty() && readable.front() == '.') readable.erase(readable.begin());
    while (!readable.empty() && readable.back() == '.') readable.pop_back();

    // The name itself comes from the whole address.
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray(url.data(), qsizetype(url.size())), QCryptographicHash::Sha256).toHex();
    // 32 hex digits are the first 128 bits of the hash. An address ending in "/a b.png" gives
    // "a_b_" and the digits; one ending in a slash gives the digits alone.
    const std::string digest = hash.left(32).toStdString();
    return readable.empty() ? digest : readable + "_" + digest;
}

ImageRequest CacheImage::RequestFor(std::string url) const {
    ImageRequest r;
    r.index = 0;
    r.fileName = CacheFileName(url);
    r.url = std::move(url);
    r.folder = m_FolderName;
    r.extension = Extension();
    r.base = m_CacheDirectoryEnum;
    r.maxFilesPerFolder = 0;
    r.mode = Mode();
    r.retries = 0;
    // A picture on a weak link may take long; only one that stops coming fails.
    r.timeoutSeconds = 0;
    r.silenceTimeoutSeconds = kAnswerSilenceSeconds;
    return r;
}

void CacheImage::ImageLoader_Cache(const Component& holder, std::string url) {
    ImageLoader_Cache(holder.engine(), std::move(url));
}

void CacheImage::CancelPending() {
    // Even a callback that Cancel comes too late for then fails the ticket check.
    if (user) user->setProperty(kTicket, QVariant::fromValue(NextTicket()));
    if (pending_) pending_->Cancel();
    pending_.reset();
}

void CacheImage::ImageLoader_Cache(Engine& engine, std::string url) {
    try {
        // Returns before a ticket is drawn, so an earlier load goes on and may still show;
        // CancelPending is the call that stops it.
        if (url.empty()) {
            Log("CacheImage: no address to load");
            return;
        }
        ImageDownloader* downloader = PictureDownloader(engine);
        if (!downloader) {
            Log("CacheImage: no image downloader, not loaded: " + url);
            return;
        }
        const qulonglong ticket = NextTicket();
        if (user) user->setProperty(kTicket, QVariant::fromValue(ticket));
        // This slot's earlier load can no longer show; stop it.
        if (pending_) pending_->Cancel();

        ImageRequest request = RequestFor(url);
        // Asked for before the request is moved away; the path serves only the failure message.
        const std::string cachePath = downloader->CacheFilePath(request);
        // The callback captures copies and this QPointer, which turns null when the image is
        // deleted, so it does not depend on the slot still existing.
        QPointer<ui::Image> target = user;
        pending_ = downloader->Load(std::move(request), [target, ticket, url, cachePath](const QImage& picture, int) {
            if (picture.isNull()) {
                Log("Fail loading, file not exist? Load Path/Url: " + url + "\nCache Path: " + cachePath);
                return;
            }
            if (!target) return;
            if (target->property(kTicket).toULongLong() != ticket) return;  // a newer load owns the slot
            target->SetPicture(picture);
        });
    } catch (const std::exception& e) {
        Log(std::string("CacheImage: ") + e.what());
    }
}
