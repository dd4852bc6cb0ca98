/*
 * Builds the notice widgets and keeps them placed over the pages. BuildToast creates the objects,
 * fills in the Toast component's fields and hands both panels to the overlay, which filters the
 * events of its parent and of the panels. Toast itself only activates panels and sets colours and
 * texts; the show, hide and layout events that follow lead to Relayout, which updates the
 * geometry, the mask and the mouse transparency together.
 */
#include "ui/ToastView.h"

#include <algorithm>

#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QVBoxLayout>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Style.h"
#include "ui/ColorBG.h"
#include "ui/Toast.h"

namespace {

constexpr int kSideMargin = 24;       // the lower toast keeps off the screen's sides
constexpr int kBottomMargin = 104;    // and sits above the tab bar
constexpr int kLowerMinHeight = 48;
constexpr int kBannerMinHeight = 76;

// The rounded lower panel, with a hairline edge so that it stands out on the dark pages.
class ToastPanelWidget final : public ui::Panel {
public:
    ToastPanelWidget() : ui::Panel(ui::Color32(40, 43, 62, 242)) { SetCornerRadius(16); }

protected:
    void paintEvent(QPaintEvent* event) override {
        ui::Panel::paintEvent(event);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 255, 255, 46), 1));
        p.setBrush(Qt::NoBrush);
        // Half a pixel inwards puts the whole one-pixel line inside the widget, so the border does
        // not cut it.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), CornerRadius(), CornerRadius());
    }
};

// Fills its parent and places the two panels itself. Its mask is the shown panels, so clicks
// anywhere else reach the widgets below; with no panel shown it lets every click through.
class ToastOverlay final : public QWidget {
public:
    ToastOverlay() {
        setObjectName("Toast");
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }

    void SetPanels(QWidget* lower, QWidget* upper) {
        lower_ = lower;
        upper_ = upper;
        for (QWidget* w : {lower, upper})
            if (w) w->installEventFilter(this);
        Relayout();
    }

protected:
    bool event(QEvent* e) override {
        // The overlay gets its parent after construction, so the parent's size can only be picked
        // up here.
        if (e->type() == QEvent::ParentChange) FollowParent();
        return QWidget::event(e);
    }

    void resizeEvent(QResizeEvent*) override { Relayout(); }

    bool eventFilter(QObject* watched, QEvent* e) override {
        // Only the parent's resize matters. Its other events must stop here, or its own show and
        // hide would be handled below as a panel's.
        if (watched == parentWidget()) {
            if (e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
            return false;
        }
        switch (e->type()) {
            case QEvent::Show:
                // This raises the overlay itself, above siblings that were added or raised since
                // the last notice.
                raise();
                Relayout();
                break;
            case QEvent::Hide:
            // A new text on a panel already shown brings no show event, only a layout request;
            // without this case a longer message would keep the old height.
            case QEvent::LayoutRequest:
                Relayout();
                break;
            default:
                break;
        }
        return false;
    }

private:
    void FollowParent() {
        // A former parent no longer equals parentWidget(), so its events would be taken for a
        // panel's if the filter stayed on it.
        if (watchedParent_) watchedParent_->removeEventFilter(this);
        watchedParent_ = parentWidget();
        if (!watchedParent_) return;
        watchedParent_->installEventFilter(this);
        ui::SetIgnoreLayout(this, true);
        setGeometry(watchedParent_->rect());
    }

    // Wrapped text needs more height on a narrow screen, so a layout that supports it is asked for
    // its height at this width. The minimum wins over a smaller need: a lower toast that needs 40
    // still gets 48.
    static int HeightFor(QWidget* panel, int width, int minimum) {
        int h = panel->sizeHint().height();
        if (QLayout* l = panel->layout()) h = l->hasHeightForWidth() ? l->totalHeightForWidth(width) : l->totalSizeHint().height();
        return std::max(minimum, h);
    }

    void Relayout() {
        // Placing a panel can raise layout events that come back through the filter; the flag
        // keeps such a call from nesting.
        if (relayingOut_) return;
        relayingOut_ = true;
        if (lower_) {
            const int w = std::max(0, width() - 2 * kSideMargin);
            const int h = HeightFor(lower_, w, kLowerMinHeight);
            // In a 390 by 844 overlay, a toast 48 high is 342 wide and starts at y 692. In a very
            // short overlay it stops at y 0.
            lower_->setGeometry(kSideMargin, std::max(0, height() - kBottomMargin - h), w, h);
        }
        if (upper_) upper_->setGeometry(0, 0, width(), HeightFor(upper_, width(), kBannerMinHeight));
        QRegion shown;
        // isVisibleTo looks no higher than the overlay, so a panel counts as shown even while the
        // scene around it is still hidden.
        for (QWidget* w : {lower_.data(), upper_.data()})
            if (w && w->isVisibleTo(this)) shown += w->geometry();
        setAttribute(Qt::WA_TransparentForMouseEvents, shown.isEmpty());
        if (shown.isEmpty()) clearMask();
        else setMask(shown);
        relayingOut_ = false;
    }

    // A QPointer turns null when its widget is destroyed, and Relayout skips a null panel.
    QPointer<QWidget> lower_;
    QPointer<QWidget> upper_;
    QPointer<QWidget> watchedParent_;
    bool relayingOut_ = false;
};

ui::Label* MessageLabel(bool bold) {
    auto* label = new ui::Label();
    label->SetColor(ui::Color32(255, 255, 255));
    label->SetFontSize(bold ? ui::text_size::Button : ui::text_size::Body);
    label->SetBold(bold);
    label->SetWordWrap(true);
    label->SetAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

Toast* BuildToast(Engine& engine, Object* parent) {
    engine.BeginBuild();
    Object* root = engine.CreateObject("Toast", parent);
    auto* overlay = root->SetWidget(new ToastOverlay());
    // The component comes before the panels because the banner below takes its defaultColor.
    auto* toast = root->AddComponent<Toast>();

    Object* lower = root->CreateChild("ToastPanel");
    auto* lowerWidget = lower->SetWidget(new ToastPanelWidget());
    auto* lowerLayout = new QVBoxLayout(lowerWidget);
    lowerLayout->setContentsMargins(20, 13, 20, 13);
    Object* lowerText = lower->CreateChild("txtMessage");
    auto* txtMessage = lowerText->SetWidget(MessageLabel(false));

    Object* upper = root->CreateChild("UpperPanel");
    auto* background = upper->SetWidget(new ui::Image());
    background->SetColor(toast->defaultColor);
    auto* upperLayout = new QVBoxLayout(background);
    upperLayout->setContentsMargins(20, 18, 20, 18);
    Object* upperText = upper->CreateChild("txtMessage_Upper");
    auto* txtUpper = upperText->SetWidget(MessageLabel(true));
    auto* bannerColors = upper->AddComponent<ColorBG>();
    // ShowToast overwrites entry 0 of this list with the colour of each banner notice.
    bannerColors->color = {toast->defaultColor};
    bannerColors->imagesToChangeColor = {QPointer<QWidget>(background)};

    // screen_Controller is not set here; Toast passes it to Lazy when it starts and whenever it
    // hides a notice.
    toast->ToastPanel = lower;
    toast->txtMessage = txtMessage;
    toast->UpperPanel = upper;
    toast->txtMessage_Upper = txtUpper;

    lower->SetActive(false);
    upper->SetActive(false);
    overlay->SetPanels(lowerWidget, background);
    engine.EndBuild();
    return toast;
}
