#pragma once
#include <string>
#include <string_view>

#include <QPointer>

#include "platform/services/ImageDownloader.h"
#include "platform/ui/Image.h"

class Component;
class Engine;

// A picture slot with its cache settings: the holder keeps one (as a rule named `cacheImage`)
// with the image on screen that receives the picture.
//
// Every picture is stored as one file in m_FolderName of the chosen base folder. The file is
// named after the whole address (a readable part from its last piece, then a hash of the
// address), so two addresses that end alike never share a picture and no address can name a
// file outside the folder. A slot shows the picture of the last address asked for: an older
// load that finishes later is dropped.
struct CacheImage {
    CacheDirectory m_CacheDirectoryEnum = CacheDirectory::PersistentData;
    std::string m_CacheAsFileExtension = ".png";
    bool m_UseCache = true;   // take a cached file when there is one
    bool m_Replace = true;    // download again and overwrite (only when m_UseCache is false)
    std::string m_FolderName = "Images_DB";
    QPointer<ui::Image> user;

    // Starts loading the picture at `url` into `user` through the engine's image downloader and
    // returns at once. Failures are logged; `user` keeps what it showed.
    void ImageLoader_Cache(Engine& engine, std::string url);
    void ImageLoader_Cache(const Component& holder, std::string url);

    // Any load still on its way to `user` no longer shows (a row rebound to a model without
    // a picture).
    void CancelPending();

    CacheMode Mode() const;
    std::string Extension() const;  // m_CacheAsFileExtension, or ".png" when it is not a plain one
    // The cache file's name, without extension, for an address.
    static std::string CacheFileName(std::string_view url);
    // The request ImageLoader_Cache hands to the downloader.
    ImageRequest RequestFor(std::string url) const;

private:
    ImageLoadPtr pending_;
};

// The image downloader of an engine's services (null when it has none).
ImageDownloader* PictureDownloader(Engine& engine);
