#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QImage>

// Where a picture cache folder lies.
enum class CacheDirectory {
    PersistentData = 0,  // the app's own data folder (kept across runs)
    TemporaryCache = 1,  // the system's cache folder for the app (may be emptied by the system)
    PackagedAssets = 2,  // the assets packaged with the app (read-only on a phone)
    InstallData = 3,     // the folder the app is installed in
};

enum class CacheMode {
    NoCache = 0,    // always download, store nothing
    UseCached = 1,  // take the stored file when it exists, else download and store it
    Replace = 2,    // always download and overwrite the stored file
};

// One picture to load. The cache file is base folder / folder / fileName + extension; folder and
// fileName must be single plain names (no separators, no "..") or the load fails at once.
struct ImageRequest {
    int index = 0;                 // handed back with the result, for the caller's own use
    std::string url;               // only http(s) addresses are loaded
    std::string fileName;          // without extension
    std::string folder = "Images_DB";
    std::string extension = ".png";
    CacheDirectory base = CacheDirectory::PersistentData;
    int maxFilesPerFolder = 0;     // > 0: the oldest files beyond this many are removed
    CacheMode mode = CacheMode::UseCached;
    int retries = 0;               // further attempts after a failed download
    double timeoutSeconds = 10;    // per attempt, on the whole transfer; <= 0: none of our own
    double silenceTimeoutSeconds = 0;  // per attempt, once no byte has moved for this long; <= 0: none
};

// One load in flight. The completion runs once, on the main thread, from the engine's frame
// (the downloader drains finished loads in Ticker::OnFrame), never from inside Load or from a
// network signal. It gets the picture, or a null image when there is none.
class ImageLoad {
public:
    using Completion = std::function<void(const QImage& picture, int index)>;

    explicit ImageLoad(ImageRequest request) : request_(std::move(request)) {}

    const ImageRequest& Request() const { return request_; }
    bool Done() const { return done_; }
    bool Cancelled() const { return cancelled_; }
    bool HasPicture() const { return !picture_.isNull(); }
    const QImage& Picture() const { return picture_; }
    bool FromCache() const { return fromCache_; }        // the picture came from the disk
    const std::string& Error() const { return error_; }  // why there is no picture, for the log
    const std::string& CachePath() const { return cachePath_; }

    // The completion will not run, and the download stops. No-op once done.
    void Cancel();

    // For implementations.
    Completion completion;
    std::function<void()> onCancel;
    void SetCachePath(std::string path) { cachePath_ = std::move(path); }
    // Records the outcome and runs the completion (once; never after Cancel).
    void Finish(QImage picture, bool fromCache, std::string error = {});

private:
    ImageRequest request_;
    QImage picture_;
    std::string error_;
    std::string cachePath_;
    bool done_ = false;
    bool cancelled_ = false;
    bool fromCache_ = false;
};

using ImageLoadPtr = std::shared_ptr<ImageLoad>;

// The image downloader with a disk cache. Loads of different pictures are independent: several
// run at once, nothing orders their completions. Loads of one picture (the same address, cache
// file and mode) share one download: while it runs, every later load of that picture waits for
// it and ends with its result.
class ImageDownloader {
public:
    virtual ~ImageDownloader() = default;

    // Starts a load and returns at once. The completion, when given, runs from a later frame.
    // Cancelling one of the loads that share a download stops only that one; the download stops
    // when every one of them is cancelled.
    ImageLoadPtr Load(ImageRequest request, ImageLoad::Completion completion = {});

    // The base folder's path ("" when this downloader has none of that kind).
    virtual std::string BaseFolder(CacheDirectory base) const = 0;

    // The full path of a request's cache file, joined with the platform's separator; "" when
    // its folder or file name is not a plain single name.
    std::string CacheFilePath(const ImageRequest& request) const;

    // The bytes of a request's cache file as they were downloaded; none when it is not stored.
    virtual std::optional<QByteArray> StoredBytes(const ImageRequest& request) const;

protected:
    // One load of the implementation, whatever else runs.
    virtual ImageLoadPtr StartLoad(ImageRequest request, ImageLoad::Completion completion) = 0;

private:
    struct Running;  // the shared downloads under way, by picture
    std::shared_ptr<Running> running_;
};

// A folder or file name that stays where it is put: not empty, not "." or "..", no "/" or "\",
// no control characters.
bool IsPlainName(std::string_view name);
// Whether a URL is an http(s) address with a host.
bool IsWebAddress(std::string_view url);
