#pragma once
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <memory>
#include <string>

#include "platform/runtime/Runtime.h"
#include "platform/services/ImageDownloader.h"
#include "platform/ui/Image.h"

class Texture2D;

// Downloads a test picture through the picture cache's folder, shows it, and makes a mip-mapped
// 8-bit RGBA copy of it that it "compresses".
class Compressed final : public Component {
public:
    std::shared_ptr<Texture2D> compressedTexture;
    std::string url;   // empty at creation: a test picture of the back end
    CacheDirectory m_CacheDirectoryEnum = CacheDirectory::PersistentData;
    std::string m_CacheAsFileExtension = ".png";
    bool m_UseCache = true;
    bool m_Replace = true;
    std::string m_FileName;
    std::string m_FolderName = "Images_DB";
    QPointer<ui::Image> imgDft;
    QPointer<ui::Image> imgNew;
    QImage result;     // the downloaded picture, once it is there

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Starts the download and returns what `result` holds now (empty until the picture arrives).
    QImage DownloadImage(const std::string& address);
    // The compressed copy's picture; empty on failure.
    QImage CompressTexture(const std::shared_ptr<Texture2D>& texture);

private:
    void OnPicture(const QImage& picture, const std::string& address, const std::string& cachePath);
    ImageLoadPtr load_;
};

// Shows a texture on key "c", at pixels-per-unit = its width / divide.
class FitImageTest final : public Component {
public:
    std::shared_ptr<Texture2D> texture;
    QPointer<ui::Image> sprite;
    float divide = 3.333f;
    QPointF vec2;                 // the picture's pivot
    float pixelsPerUnit = 0;      // of the picture last shown

    void Update() override;
    void FitImageToBox(const std::shared_ptr<Texture2D>& tex);
};

// A press on the left half of the screen takes a photo and shows it over the view for 5 s;
// a press on the right half records a video and plays it full screen.
class Camera_Viewer final : public Component {
public:
    static constexpr double kQuadSeconds = 5.0;

    void Update() override;
    Routine TakePicture(int maxSize);
    Routine RecordVideo();

private:
    void ShowQuad(const QImage& picture);
};

// Opens a test video address in the in-app browser half a second after it starts.
class OpenVideo final : public Component {
public:
    std::string pageToOpen;

    void Awake() override;
    void Start() override;
    void OnButtonClicked();
    void ReturnToBase();
    void OnClearCacheClicked();

private:
    Routine OpenSoon();
};

// Opens a packaged page or an HTML text in the in-app browser.
class Page_Video final : public Component {
public:
    std::string pathToFile = "/StreamingAssets/LocalSite/index.html";
    std::string htmlToLoad = "<p>Hello HTML!</p>";

    void Start() override { pathToFile = "/StreamingAssets/LocalSite/index.html"; }
    void OnButtonClicked();
    void OnHTMLClicked();
};
