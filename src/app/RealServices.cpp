/*
 * Assembles the desktop implementations behind the Services interfaces into one value that the
 * caller receives. Most are independent, but the image downloader shares the HTTP service and
 * needs the device's data path, so it comes late.
 */
#include "app/RealServices.h"

#include "platform/qt/DesktopCamera.h"
#include "platform/qt/QtHttp.h"
#include "platform/qt/QtImageDownloader.h"
#include "platform/qt/QtPicker.h"
#include "platform/qt/QtVideo.h"
#include "platform/qt/QtWebSocket.h"
#include "platform/qt/SqliteSaveFile.h"
#include "platform/qt/SystemServices.h"
#include "platform/services/Device.h"
#include "platform/services/Input.h"

Services MakeRealServices(QWidget* window, const Backend& backend) {
    Services s;
    s.backend = backend;
    s.http = std::make_shared<QtHttp>();
    s.webSockets = std::make_shared<QtWebSocketFactory>();
    s.saveFile = std::make_shared<SqliteSaveFile>(SqliteSaveFile::DefaultPath());
    // Must run before the image downloader is made, because s.device is read there.
    AddSystemServices(s, window);
    auto input = std::make_shared<Input>();
    s.input = input;
    // Input is also listed as a ticker, with shared ownership, as is the downloader below.
    s.tickers.push_back(input);
    s.video = std::make_shared<QtVideoService>();
    s.picker = std::make_shared<QtGalleryPicker>();
    s.camera = std::make_shared<DesktopCamera>();
    auto pictures = std::make_shared<QtImageDownloader>(s.http, ImageFolders::ForDataPath(s.device->DataPath()));
    s.imageDownloader = pictures;
    s.tickers.push_back(pictures);
    return s;
}
