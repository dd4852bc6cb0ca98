/*
 * Loads pictures in steps driven by OnFrame: StartLoad only queues a job, the next frame runs
 * Begin, and later frames run Poll until a picture or an error goes to the load's Finish. A job
 * can go from the cached file to the network, through its retries, and at last to whatever file is
 * on disk. Begin, Poll and FinishFromDisk return true when the job is over, and OnFrame then drops
 * it. Problems with a request are found in StartLoad but reported by Begin, so Finish is not
 * called inside StartLoad.
 */
#include "platform/qt/QtImageDownloader.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "platform/qt/PrivateFiles.h"
#include "platform/services/Log.h"
#include "platform/services/Pictures.h"

namespace {

// A missing, empty or undecodable file gives a null image, so callers need only test isNull().
QImage ReadCached(const std::string& path) {
    const auto bytes = pictures::ReadFile(path);
    if (!bytes || bytes->isEmpty()) return {};
    return pictures::Decode(*bytes);
}

}  // namespace

// Call this after the QCoreApplication exists: without one applicationDirPath() is empty, and the
// two folders derived from it would be wrong.
ImageFolders ImageFolders::ForDataPath(std::string dataPath) {
    ImageFolders f;
    f.persistentData = std::move(dataPath);
    f.temporaryCache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation).toStdString();
    const QString appDir = QCoreApplication::applicationDirPath();
    f.packagedAssets = QDir(appDir).filePath("assets").toStdString();
    f.installData = appDir.toStdString();
    return f;
}

QtImageDownloader::QtImageDownloader(std::shared_ptr<Http> http, ImageFolders folders)
    : http_(std::move(http)), folders_(std::move(folders)) {}

QtImageDownloader::~QtImageDownloader() {
    for (auto* list : {&jobs_, &added_})
        for (Job& j : *list) {
            j.load->completion = nullptr;  // nobody is left to hear of it
            // The HTTP service is shared and may live on, so open downloads have to be stopped
            // here.
            if (j.call && !j.call->Done()) j.call->Abort();
        }
}

std::string QtImageDownloader::BaseFolder(CacheDirectory base) const {
    switch (base) {
        case CacheDirectory::PersistentData: return folders_.persistentData;
        case CacheDirectory::TemporaryCache: return folders_.temporaryCache;
        case CacheDirectory::PackagedAssets: return folders_.packagedAssets;
        case CacheDirectory::InstallData: return folders_.installData;
    }
    return {};
}

ImageLoadPtr QtImageDownloader::StartLoad(ImageRequest request, ImageLoad::Completion completion) {
    auto load = std::make_shared<ImageLoad>(std::move(request));
    load->completion = std::move(completion);
    load->SetCachePath(CacheFilePath(load->Request()));
    Job job;
    job.load = load;
    // Retries come on top of the first download: 2 allows three downloads in all, and a negative
    // number counts as 0.
    job.attemptsLeft = std::max(0, load->Request().retries);
    // The first reason that applies is kept; Begin reports it before looking at the cache or the
    // network.
    if (!IsWebAddress(load->Request().url)) job.failure = "only http(s) addresses are loaded";
    else if (load->CachePath().empty()) job.failure = "the cache folder or file name is not a plain name";
    else if (!http_) job.failure = "no HTTP service";
    (draining_ ? added_ : jobs_).push_back(std::move(job));
    return load;
}

void QtImageDownloader::OnFrame(const FrameTime&) {
    // While this is set, StartLoad appends to added_. Code run by Finish may start another load,
    // and growing jobs_ then would invalidate the Job reference that Begin or Poll is using.
    draining_ = true;
    for (size_t i = 0; i < jobs_.size();) {
        bool over = false;
        {
            Job& j = jobs_[i];
            // A cancelled job is dropped without a call to Finish.
            if (j.load->Cancelled()) {
                if (j.call && !j.call->Done()) j.call->Abort();
                over = true;
            } else {
                over = j.begun ? Poll(j) : Begin(j);
            }
        }
        // Erasing moves the next job into position i, so the index advances only when the job
        // stays. The order of the jobs is kept.
        if (over) jobs_.erase(jobs_.begin() + static_cast<long>(i));
        else ++i;
    }
    draining_ = false;
    // Loads started during this frame begin on the next one.
    for (Job& j : added_) jobs_.push_back(std::move(j));
    added_.clear();
}

bool QtImageDownloader::Begin(Job& job) {
    job.begun = true;
    const ImageRequest& r = job.load->Request();
    if (!job.failure.empty()) {
        Log("Picture cache: " + job.failure + ", refused \"" + r.url + "\"");
        job.load->Finish({}, false, job.failure);
        return true;
    }
    const std::string& path = job.load->CachePath();
    // Only UseCached is answered from disk before any download; the other modes go to the network
    // first.
    if (r.mode == CacheMode::UseCached && QFileInfo::exists(QString::fromStdString(path))) {
        QImage cached = ReadCached(path);
        if (!cached.isNull()) {
            job.load->Finish(std::move(cached), true);
            return true;
        }
        // A broken file would be trusted forever; fetch the picture again instead.
        Log("Picture cache: unreadable cached file removed: " + path);
        QFile::remove(QString::fromStdString(path));
    }
    StartDownload(job);
    return false;
}

void QtImageDownloader::StartDownload(Job& job) {
    const ImageRequest& r = job.load->Request();
    // Negative limits become 0, which QtHttp takes as no deadline.
    job.call = http_->Send(HttpRequest{"GET", r.url, {}, {}, std::max(0.0, r.timeoutSeconds),
                                       std::max(0.0, r.silenceTimeoutSeconds)});
}

bool QtImageDownloader::Poll(Job& job) {
    if (!job.call || !job.call->Done()) return false;
    // A copy, because the next line gives up the job's hold on the call that owns the reply.
    const HttpReply reply = job.call->Reply();
    job.call.reset();
    std::string why;
    if (reply.Ok()) {
        const QByteArray bytes = QByteArray::fromStdString(reply.text);
        QImage picture = bytes.isEmpty() ? QImage() : pictures::Decode(bytes);
        if (!picture.isNull()) {
            // Stored only after decoding has succeeded, so a bad answer cannot replace a good
            // cached file. The received bytes are written as they came, before Finish, so the file
            // is normally there when the caller hears of the picture.
            if (job.load->Request().mode != CacheMode::NoCache) Store(job, bytes);
            job.load->Finish(std::move(picture), false);
            return true;
        }
        // A successful status with an undecodable body, such as an HTML page, counts as a failure
        // and uses up retries like one.
        why = "the answer is not a picture";
    } else {
        why = reply.error.empty() ? "no answer" : reply.error;
    }
    // With 2 left, the first failure leaves 1, the second leaves 0, and the third goes to the
    // disk. The new request is sent at once, without a pause, and polled from the next frame on.
    if (job.attemptsLeft > 0) {
        --job.attemptsLeft;
        Log("Picture download failed (" + why + "), trying again: " + job.load->Request().url);
        StartDownload(job);
        return false;
    }
    return FinishFromDisk(job, why);
}

// Last resort once the retries are used up: an older cached file is better than no picture, except
// under NoCache. Returns true either way, since nothing is left to try.
bool QtImageDownloader::FinishFromDisk(Job& job, const std::string& why) {
    const ImageRequest& r = job.load->Request();
    Log("Picture download failed (" + why + "): " + r.url);
    if (r.mode != CacheMode::NoCache && QFileInfo::exists(QString::fromStdString(job.load->CachePath()))) {
        QImage cached = ReadCached(job.load->CachePath());
        if (!cached.isNull()) {
            // The load ends with a picture, so the download error appears only in the log.
            job.load->Finish(std::move(cached), true);
            return true;
        }
    }
    job.load->Finish({}, false, why);
    return true;
}

// A failure here is only logged: Poll still delivers the picture it has in memory.
void QtImageDownloader::Store(const Job& job, const QByteArray& bytes) {
    const QString path = QString::fromStdString(job.load->CachePath());
    const QFileInfo info(path);
    if (!MakePrivateFolder(info.absolutePath().toStdString())) {
        Log("Picture cache: cannot create the folder " + info.absolutePath().toStdString());
        return;
    }
    // Written beside the final name and renamed over it: a reader sees the old file or the
    // whole new one, never a part.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        Log("Picture cache: cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
        return;
    }
    // Set on the temporary file before the bytes go in; the rename carries the permissions over to
    // the final name.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size()) {
        Log("Picture cache: cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
        file.cancelWriting();
        // After cancelWriting(), commit() discards the temporary file and leaves any earlier
        // picture in place.
        file.commit();
        return;
    }
    if (!file.commit()) {
        Log("Picture cache: cannot store " + path.toStdString() + ": " + file.errorString().toStdString());
        return;
    }

    const int limit = job.load->Request().maxFilesPerFolder;
    // Zero or less means the folder may grow without limit.
    if (limit <= 0) return;
    const QString ext = QString::fromStdString(job.load->Request().extension);
    // QDir::Time lists the newest files first, so the loop keeps the recent ones and removes from
    // the old end.
    const QFileInfoList files = info.absoluteDir().entryInfoList(QDir::Files | QDir::Hidden, QDir::Time);
    // With a limit of 3 and four older pictures, kept goes from 1 to 3 over the two newest, and
    // the other two are removed. The new file is counted here and skipped in the loop, so equal
    // time stamps cannot push it out.
    int kept = 1;  // the file just written
    for (const QFileInfo& f : files) {
        // Files with another extension are neither counted nor removed.
        if (f.absoluteFilePath() == info.absoluteFilePath() || !f.fileName().endsWith(ext)) continue;
        if (kept < limit) {
            ++kept;
            continue;
        }
        if (!QFile::remove(f.absoluteFilePath()))
            Log("Picture cache: cannot remove the old file " + f.absoluteFilePath().toStdString());
    }
}
