/*
 * Runs small trials of picture download and texture copying, camera capture and the in-app
 * browser, each as a separate component working through the engine's services. A download answers
 * through a callback, which shows the picture and then builds the texture copy from it. Camera
 * presses are polled in each update and start routines that wait for the camera's answer before
 * using its path. A missing browser, video player, input or downloader makes the action end
 * quietly or with a log line.
 */
#include "devtools/PictureExperiments.h"

#include <QUrl>

#include "devtools/Texture2D.h"
#include "platform/services/Browser.h"
#include "platform/services/Camera.h"
#include "platform/services/Device.h"
#include "platform/services/Input.h"
#include "platform/services/Log.h"
#include "platform/services/Pictures.h"
#include "platform/services/Video.h"
#include "platform/ui/LayoutElement.h"
#include "ui/CacheImage.h"

// ---------------------------------------------------------------------------------------------
// Compressed

void Compressed::Awake() {
    // An address set before Awake is kept; only an empty one gets the test picture. Start relies
    // on this having run, as it downloads whatever the field holds.
    if (url.empty()) url = services().backend.Api("/media/img/compressed-test.png");
}

void Compressed::Start() {
    result = DownloadImage(url);
    // The copy is made once the picture has arrived (OnPicture), never from an empty result.
}

void Compressed::OnDestroy() {
    if (load_) load_->Cancel();
}

QImage Compressed::DownloadImage(const std::string& address) {
    ImageDownloader* downloader = services().imageDownloader.get();
    if (!downloader) {
        Log("Compressed: no image downloader on this device");
        return result;
    }
    ImageRequest request;
    request.url = address;
    // Named as the picture cache names its files, so the two share "Images_DB" safely.
    m_FileName = CacheImage::CacheFileName(address);
    request.fileName = m_FileName;
    request.folder = m_FolderName;
    request.extension = m_CacheAsFileExtension;
    request.base = m_CacheDirectoryEnum;
    // m_UseCache wins over m_Replace: with both true, as they are by default, the mode is
    // UseCached. Replace needs m_UseCache false and m_Replace true; with both false it is NoCache.
    request.mode = m_UseCache ? CacheMode::UseCached : m_Replace ? CacheMode::Replace : CacheMode::NoCache;
    request.retries = 0;
    request.timeoutSeconds = 10;
    const std::string cachePath = downloader->CacheFilePath(request);
    Ref<Compressed> self(this);
    // The callback holds a Ref, not a bare pointer, so an answer that comes after the component is
    // gone finds null and is dropped. The cache path travels along only for the failure message.
    load_ = downloader->Load(request, [self, address, cachePath](const QImage& picture, int) {
        if (Compressed* c = self.get()) c->OnPicture(picture, address, cachePath);
    });
    return result;
}

void Compressed::OnPicture(const QImage& picture, const std::string& address, const std::string& cachePath) {
    load_.reset();
    // A failed load leaves `result` and both images as they were.
    if (picture.isNull()) {
        Log("Fail loading, file not exist? Load Path/Url: " + address + "\nCache Path: " + cachePath);
        return;
    }
    result = picture;
    if (imgNew) imgNew->SetPicture(picture);
    compressedTexture = Texture2D::FromImage(picture, true, CacheImage::CacheFileName(address));
    CompressTexture(compressedTexture);
}

QImage Compressed::CompressTexture(const std::shared_ptr<Texture2D>& texture) {
    if (!texture) {
        Log("Compressed: no texture to compress");
        return {};
    }
    if (imgDft) imgDft->SetPicture(texture->Picture());
    auto copy = std::make_shared<Texture2D>(texture->width(), texture->height(), Texture2D::Format::RGBA32, true,
                                            texture->name());
    // Levels are copied one by one, and a level that is refused abandons the whole copy with an
    // empty picture. All levels must be in place before Compress and Apply run.
    for (int level = 0; level < copy->mipmapCount(); ++level) {
        if (!copy->SetPixels(texture->GetPixels(level), level)) {
            Log("Compressed: the source has no mip level " + std::to_string(level) + " of that size");
            return {};
        }
    }
    copy->Compress(false);
    copy->Apply(true);
    return copy->Picture();
}

// ---------------------------------------------------------------------------------------------
// FitImageTest

void FitImageTest::Update() {
    if (services().input && services().input->GetKeyDown(Key::C)) FitImageToBox(texture);
}

void FitImageTest::FitImageToBox(const std::shared_ptr<Texture2D>& tex) {
    if (!tex) {
        Log("FitImageTest: no texture");
        return;
    }
    tex->Apply(true);
    // With the default divide of 3.333, a texture 1000 pixels wide gives about 300 pixels per
    // unit.
    pixelsPerUnit = float(tex->width()) / divide;
    if (sprite) sprite->SetPicture(tex->Picture());
}

// ---------------------------------------------------------------------------------------------
// Camera_Viewer

void Camera_Viewer::Update() {
    const Input* input = services().input.get();
    Camera* camera = services().camera.get();
    // The Busy test ignores presses while the camera is occupied. The null test also covers the
    // routines started below, which use the camera service unchecked.
    if (!input || !camera || camera->Busy()) return;
    std::optional<QPointF> press;
    if (input->GetMouseButtonDown(0)) press = input->MousePosition();
    // A mouse press takes precedence; otherwise the first touch that began in this frame counts,
    // and later ones are ignored.
    for (const Input::Touch& t : input->Touches())
        if (!press && t.phase == Input::Touch::Phase::Began) press = t.position;
    if (!press) return;
    const int width = services().device ? services().device->ScreenSize().width() : Device::kDefaultScreen.width();
    // On a screen 1080 wide, x = 539 takes a photo and x = 540 records a video: the exact middle
    // belongs to the right half.
    if (press->x() < width / 2.0) StartRoutine(TakePicture(512));
    else StartRoutine(RecordVideo());
}

Routine Camera_Viewer::TakePicture(int maxSize) {
    PhotoOptions options;
    options.maxSize = maxSize;
    const PathRequestPtr request = services().camera->TakePicture(options);
    Log("Permission result: " + std::string(PermissionName(request->GetPermission())));
    // The wait polls through a bare pointer, which stays valid because `request` lives in the
    // routine's frame until the routine ends.
    PathRequest* r = request.get();
    co_await Until([r] { return r->Done(); });
    if (!request->Path() || request->Path()->empty()) co_return;
    const std::string path = *request->Path();
    Log("Image path: " + path);
    const QImage picture = pictures::LoadFile(path, maxSize);
    if (picture.isNull()) {
        Log("Couldn't load texture from " + path);
        co_return;
    }
    ShowQuad(picture);
}

void Camera_Viewer::ShowQuad(const QImage& picture) {
    // The photo in front of the camera: a picture over the view, its height / width kept.
    Object* quad = gameObject()->CreateChild("CameraQuad");
    auto* image = quad->SetWidget(new ui::Image);
    image->SetPicture(picture);
    // The geometry is set by hand below, so the parent's layout must leave this picture alone.
    ui::SetIgnoreLayout(image, true);
    if (QWidget* host = image->parentWidget()) {
        // The picture takes 80% of the host's width and is centred. A 4000 x 3000 photo in a 1000
        // x 2000 host becomes 800 x 600 at (100, 700). The width test avoids a division by zero.
        const int w = host->width() * 8 / 10;
        const int h = picture.width() > 0 ? w * picture.height() / picture.width() : w;
        image->setGeometry((host->width() - w) / 2, (host->height() - h) / 2, w, h);
    }
    image->raise();
    Ref<Object> handle(quad);
    // The component and the handle are passed as parameters, not captured: a coroutine copies its
    // parameters into its frame, while captures would die with the temporary lambda at the end of
    // this statement. The Ref is tested after the wait because the quad may have been destroyed by
    // then.
    StartRoutine([](Camera_Viewer* self, Ref<Object> q) -> Routine {
        co_await Seconds{kQuadSeconds};
        if (q) self->engine().Destroy(q.get());
    }(this, handle));
}

Routine Camera_Viewer::RecordVideo() {
    const PathRequestPtr request = services().camera->RecordVideo(VideoOptions{});
    Log("Permission result: " + std::string(PermissionName(request->GetPermission())));
    PathRequest* r = request.get();
    co_await Until([r] { return r->Done(); });
    // A request that ends without a path is logged as an empty one and plays nothing.
    const std::string path = request->Path().value_or("");
    Log("Video path: " + path);
    if (!path.empty() && services().video) services().video->PlayFullScreen("file://" + path);
}

// ---------------------------------------------------------------------------------------------
// OpenVideo and Page_Video

void OpenVideo::Awake() {
    if (services().device) services().device->SetFullScreen(false);
}

void OpenVideo::Start() { StartRoutine(OpenSoon()); }

Routine OpenVideo::OpenSoon() {
    co_await RealSeconds{0.5};
    OnButtonClicked();
}

void OpenVideo::OnButtonClicked() {
    pageToOpen = services().backend.Api("/media/clip.mp4");
    // Percent-encodes what a URL can't hold as it stands, so a space in the address becomes %20.
    pageToOpen = QString::fromUtf8(QUrl(QString::fromStdString(pageToOpen), QUrl::TolerantMode).toEncoded()).toStdString();
    if (services().browser) services().browser->OpenUrl(pageToOpen, {.title = "Aulas ao vivo", .backButtonText = " Voltar"});
}

void OpenVideo::ReturnToBase() { engine().LoadScene("Main"); }

void OpenVideo::OnClearCacheClicked() {
    if (services().browser) services().browser->ClearCache();
}

// Start sets pathToFile again, so only a value assigned after Start changes the page opened here.
void Page_Video::OnButtonClicked() {
    if (services().browser) services().browser->OpenLocalFile(pathToFile, {.title = "Watch lives", .backButtonText = ""});
}

void Page_Video::OnHTMLClicked() {
    if (services().browser) services().browser->ShowHtml(htmlToLoad, {.title = "HTML Example", .backButtonText = ""});
}
