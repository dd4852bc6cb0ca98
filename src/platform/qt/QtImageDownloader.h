#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/services/Http.h"
#include "platform/services/ImageDownloader.h"
#include "platform/services/Ticker.h"

// The base folders of the picture caches.
struct ImageFolders {
    std::string persistentData;   // the app's data folder
    std::string temporaryCache;
    std::string packagedAssets;
    std::string installData;

    // The app's data folder as given; the others from the system's standard places.
    static ImageFolders ForDataPath(std::string dataPath);
};

// The image downloader with a disk cache. The bytes come through the app's HTTP service (so TLS
// rules and time-outs are the same as for every request, and a scripted back end can serve
// them); everything else happens in OnFrame, on the main thread: reading and decoding cached
// files, writing new ones (to a temporary file that is renamed into place, so a reader never
// sees half a picture) and running completions. Add it to the engine's tickers.
class QtImageDownloader final : public ImageDownloader, public Ticker {
public:
    QtImageDownloader(std::shared_ptr<Http> http, ImageFolders folders);
    ~QtImageDownloader() override;
    QtImageDownloader(const QtImageDownloader&) = delete;
    QtImageDownloader& operator=(const QtImageDownloader&) = delete;

    std::string BaseFolder(CacheDirectory base) const override;
    void OnFrame(const FrameTime& now) override;

    // Loads neither finished nor cancelled yet.
    std::size_t InFlight() const { return jobs_.size(); }

protected:
    ImageLoadPtr StartLoad(ImageRequest request, ImageLoad::Completion completion) override;

private:
    struct Job {
        ImageLoadPtr load;
        HttpCallPtr call;
        int attemptsLeft = 0;
        bool begun = false;
        std::string failure;  // set when the request is refused before any work
    };

    // Each returns true when the job is over.
    bool Begin(Job& job);
    bool Poll(Job& job);
    void StartDownload(Job& job);
    bool FinishFromDisk(Job& job, const std::string& why);
    void Store(const Job& job, const QByteArray& bytes);

    std::shared_ptr<Http> http_;
    ImageFolders folders_;
    std::vector<Job> jobs_;
    bool draining_ = false;
    std::vector<Job> added_;  // loads started by a completion while draining
};
