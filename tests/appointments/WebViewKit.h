#pragma once
// Waiting on the real web view: whether it has drawn a page yet.
#include <QImage>

namespace webtest {

// Something other than a blank page: the booking form's header is dark.
inline bool HasInk(const QImage& image) {
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            if (qGray(image.pixel(x, y)) < 128) return true;
    return false;
}

}  // namespace webtest
