#pragma once
#include <memory>
#include <vector>

#include "platform/services/Backend.h"

class Http;
class WebSocketFactory;
class Prefs;
class SaveFile;
class Credentials;
class Device;
class DeviceClock;
class Input;
class UrlOpener;
class InAppBrowser;
class Notifications;
class Clipboard;
class Sound;
class PushClient;
class VideoService;
class GalleryPicker;
class Camera;
class ImageDownloader;
class Ticker;

// Every platform service the app uses. The real app fills it with the Qt implementations
// (platform/qt), tests with the fakes (tests/support). Components reach it through the engine.
struct Services {
    Backend backend;
    std::shared_ptr<Http> http;
    std::shared_ptr<WebSocketFactory> webSockets;
    std::shared_ptr<Prefs> prefs;
    std::shared_ptr<SaveFile> saveFile;
    std::shared_ptr<Credentials> credentials;
    std::shared_ptr<Device> device;
    std::shared_ptr<DeviceClock> clock;
    std::shared_ptr<Input> input;
    std::shared_ptr<UrlOpener> urlOpener;
    std::shared_ptr<InAppBrowser> browser;
    std::shared_ptr<Notifications> notifications;
    std::shared_ptr<Clipboard> clipboard;
    std::shared_ptr<Sound> sound;
    std::shared_ptr<PushClient> push;
    std::shared_ptr<VideoService> video;
    std::shared_ptr<GalleryPicker> picker;
    std::shared_ptr<Camera> camera;
    std::shared_ptr<ImageDownloader> imageDownloader;

    // Services that follow the engine's clock; the engine ticks them at the start of each frame.
    std::vector<std::shared_ptr<Ticker>> tickers;
};
