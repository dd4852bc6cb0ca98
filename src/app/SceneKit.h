#pragma once
// Pieces the scene builders share: the field and tab pictures, a host that stacks pages, and the
// loading page of both the login and the main scene. The drawn icons are in ui/Icons.h.
#include <QImage>
#include <QPointer>
#include <QSize>
#include <QString>
#include <string>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "ui/Icons.h"

class Page;

namespace scenekit {

// The look of an input field: empty, or holding text (an accent edge).
QImage FieldSprite(QSize size, bool holdsText);
// A tab of the tab bar: its glyph over its caption, white on transparent.
QImage TabPicture(icons::Glyph glyph, const QString& caption, QSize size);

// A panel whose children all fill it: the pages of a scene lie on top of each other and each
// shows or hides itself.
class PageHost final : public ui::Panel {
public:
    explicit PageHost(const ui::Color& color);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillChildren();
};

// Keeps a widget of this size centred in its parent, whatever size the parent takes.
void KeepCentered(QWidget* child, QSize size);

// Turns an image at a steady speed while it is drawn.
class LoadingSpinner final : public Component {
public:
    QPointer<ui::Image> image;
    float degreesPerSecond = -180;
    void Update() override;
};

// A full-window page with the emblem, a turning spinner and a caption. It is a root of the
// scene (so it covers everything, the tab bar included) and starts shown.
Page* BuildLoadingPage(Engine& engine, const std::string& objectName, const std::string& pageName,
                       const std::string& caption);

// Every scene lays its roots on this background.
inline constexpr ui::Color32 kBackground = ui::palette::PageBackground;

}  // namespace scenekit

void BuildLoginScene(Engine& engine);
void BuildMainScene(Engine& engine);
