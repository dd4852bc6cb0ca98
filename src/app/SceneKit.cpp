/*
 * Draws the field and tab pictures, stacks pages in one panel, keeps a widget centred and builds
 * the loading page. The pictures are plain images with no state behind them. The two layout
 * helpers react to Qt events: the page host refits its children when it gains one or is resized,
 * and the centring helper watches the child's parent. The loading page hands its spinner image to
 * a component that turns it frame by frame.
 */
#include "app/SceneKit.h"

#include <QChildEvent>
#include <QEvent>
#include <QPainter>
#include <cmath>

#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Style.h"
#include "platform/ui/VerticalLayout.h"
#include "shell/Page.h"
#include "ui/ColorBG.h"

namespace scenekit {

using icons::Blank;

QImage FieldSprite(QSize size, bool holdsText) {
    QImage img = Blank(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor edge = holdsText ? ui::Color32(255, 211, 92, 190).ToQColor() : ui::palette::Divider.ToQColor();
    p.setPen(QPen(edge, 1.5));
    p.setBrush(ui::palette::FieldBackground.ToQColor());
    // The 1.5 wide pen is centred on its path, so the rectangle is pulled in by half of that,
    // 0.75, on each side; otherwise the outer half of the edge would be cut off.
    p.drawRoundedRect(QRectF(img.rect()).adjusted(0.75, 0.75, -0.75, -0.75), 14, 14);
    return img;
}

QImage TabPicture(icons::Glyph glyph, const QString& caption, QSize size) {
    QImage img = Blank(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const int iconSize = 24;
    // For a tab 80 wide the icon starts at x = (80 - 24) / 2 = 28. The caption's box begins at y =
    // 8 + 24 + 4 = 36 and is height - 36 tall, so it ends at the picture's bottom.
    p.drawImage(QPoint((size.width() - iconSize) / 2, 8), icons::Icon(glyph, iconSize));
    p.setPen(Qt::white);
    p.setFont(ui::AppFont(11));
    p.drawText(QRect(0, 8 + iconSize + 4, size.width(), size.height() - iconSize - 12), Qt::AlignHCenter | Qt::AlignTop,
               caption);
    return img;
}

// ---- Page host ------------------------------------------------------------------------------

PageHost::PageHost(const ui::Color& color) : ui::Panel(color) {}

bool PageHost::event(QEvent* event) {
    const bool handled = ui::Panel::event(event);
    // ChildAdded can come while the child is still under construction, so ChildPolished fits it
    // again once it is ready.
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) FillChildren();
    return handled;
}

void PageHost::resizeEvent(QResizeEvent* event) {
    ui::Panel::resizeEvent(event);
    FillChildren();
}

void PageHost::FillChildren() {
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o)) w->setGeometry(rect());
}

// ---- Centring -------------------------------------------------------------------------------

namespace {
class Centerer final : public QObject {
public:
    // As a QObject child of the widget it centres, it is deleted with that widget, and Qt then
    // drops the event filter. The filter goes on the current parent, so the child needs its parent
    // before this runs.
    Centerer(QWidget* child, QSize size) : QObject(child), child_(child), size_(size) {
        if (QWidget* parent = child->parentWidget()) parent->installEventFilter(this);
        Place();
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) Place();
        return false;
    }

private:
    void Place() {
        QWidget* parent = child_->parentWidget();
        if (!parent) return;
        // A 100 x 60 child in a 400 x 300 parent lands at (150, 120). A child larger than the
        // parent gets a negative offset and sticks out on both sides.
        child_->setGeometry(QRect(QPoint((parent->width() - size_.width()) / 2, (parent->height() - size_.height()) / 2),
                                  size_));
    }
    QWidget* child_;
    QSize size_;
};
}  // namespace

void KeepCentered(QWidget* child, QSize size) {
    if (child) new Centerer(child, size);
}

// ---- Loading page ---------------------------------------------------------------------------

void LoadingSpinner::Update() {
    if (!image) return;
    // fmod keeps the sign of its first argument, so the angle stays bounded without a jump: at
    // -350 a step of -20 gives -370, which is stored as -10.
    image->SetRotation(static_cast<float>(std::fmod(image->Rotation() + degreesPerSecond * engine().deltaTime(), 360.0)));
}

Page* BuildLoadingPage(Engine& e, const std::string& objectName, const std::string& pageName,
                       const std::string& caption) {
    Object* root = e.CreateObject(objectName);
    auto* panel = root->SetWidget(new ui::VerticalLayout);
    panel->SetColor(kBackground);
    panel->SetPadding({40, 40, 0, 0});
    panel->SetSpacing(18);
    panel->SetChildAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    auto* page = root->AddComponent<Page>(pageName);
    auto* colors = root->AddComponent<ColorBG>();

    Object* logo = root->CreateChild("Logo");
    auto* emblem = logo->SetWidget(new ui::Image);
    emblem->SetPicture(icons::Emblem(176));
    emblem->SetPreserveAspect(true);
    ui::SetPreferredHeight(emblem, 96);

    Object* name = root->CreateChild("AppName");
    auto* title = name->SetWidget(new ui::Label("Minha Escola"));
    title->SetFontSize(ui::text_size::Header);
    title->SetBold(true);
    title->SetAlignment(Qt::AlignCenter);

    Object* spinnerObject = root->CreateChild("Spinner");
    auto* spinner = spinnerObject->SetWidget(new ui::Image);
    spinner->SetPicture(icons::Spinner(96, ui::palette::Accent.ToQColor()));
    spinner->SetPreserveAspect(true);
    ui::SetPreferredHeight(spinner, 40);
    spinnerObject->AddComponent<LoadingSpinner>()->image = spinner;

    Object* captionObject = root->CreateChild("Caption");
    auto* text = captionObject->SetWidget(new ui::Label(caption));
    text->SetColor(ui::palette::TextMuted);
    text->SetFontSize(ui::text_size::Body);
    text->SetAlignment(Qt::AlignCenter);

    colors->color = {kBackground, ui::palette::Text};
    colors->imagesToChangeColor = {panel, title};
    return page;
}

}  // namespace scenekit
