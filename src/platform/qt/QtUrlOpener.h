#pragma once
#include "platform/services/UrlOpener.h"

// Hands http(s) addresses to the desktop's browser (QDesktopServices).
class QtUrlOpener final : public UrlOpener {
protected:
    bool OpenWebUrl(const QUrl& url) override;
};
