/*
 * Creates child objects, gives them widgets and returns the object or the typed widget, so that a
 * page builder can go on filling the tree. Columns and lists also claim spare room through
 * Stretch, while the shade and the dialog card do not. What a box layout cannot express is left to
 * two event filters, one that pins a widget and one that spreads an overlay, and both follow the
 * resizes of the parent widget. Each filter is a QObject child of the widget it moves, so it is
 * destroyed with that widget. A widget needs its parent before it is pinned or spread.
 */
#include "ui/ViewKit.h"

#include <QEvent>
#include <QLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/ui/LayoutElement.h"
#include "platform/ui/Style.h"
#include "platform/ui/VerticalLayout.h"

namespace viewkit {

Object* PageContent(const Component& page) {
    Object* o = page.gameObject();
    if (Object* content = o->Child("Content")) return content;
    return o;
}

// Works only on a child the layout already holds, since Qt looks the widget up among the layout's
// items; hence AddColumn and AddList call it after SetWidget. A parent without a widget or a box
// layout leaves the child as it is.
void Stretch(Object* parent, QWidget* child, int factor) {
    if (!parent || !child || !parent->widget()) return;
    if (auto* group = dynamic_cast<ui::LayoutGroup*>(parent->widget())) group->BoxLayout()->setStretchFactor(child, factor);
    else if (auto* box = qobject_cast<QBoxLayout*>(parent->widget()->layout())) box->setStretchFactor(child, factor);
}

ui::Label* AddText(Object* parent, const char* name, std::string_view text, int size, const ui::Color& color, bool bold) {
    auto* label = parent->CreateChild(name)->SetWidget(new ui::Label(text));
    label->SetFontSize(size);
    label->SetBold(bold);
    label->SetColor(color);
    return label;
}

ui::Button* AddTextButton(Object* parent, const char* name, std::string_view text, const ui::Color& fill,
                          const ui::Color& textColor, int height) {
    auto* button = parent->CreateChild(name)->SetWidget(new ui::Button(text));
    button->SetColor(fill);
    button->SetTextColor(textColor);
    button->SetFontSize(ui::text_size::Button);
    button->SetBold(true);
    button->SetCornerRadius(14);
    button->setCursor(Qt::PointingHandCursor);
    ui::SetPreferredHeight(button, height);
    return button;
}

Object* AddColumn(Object* parent, const char* name, ui::Padding padding, int spacing) {
    Object* column = parent->CreateChild(name);
    auto* layout = column->SetWidget(new ui::VerticalLayout);
    layout->SetPadding(padding);
    layout->SetSpacing(spacing);
    Stretch(parent, layout, 1);
    return column;
}

ui::ScrollView* AddList(Object* parent, const char* name, int spacing, ui::Padding padding) {
    auto* scroll = parent->CreateChild(name)->SetWidget(new ui::ScrollView(ui::ScrollView::Scroll::Vertical));
    scroll->Content()->SetSpacing(spacing);
    scroll->Content()->SetPadding(padding);
    scroll->SetScrollbarVisible(false);
    Stretch(parent, scroll, 1);
    return scroll;
}

Object* AddShade(Object* parent, const char* name) {
    Object* shade = parent->CreateChild(name);
    auto* layout = shade->SetWidget(new ui::VerticalLayout);
    layout->SetColor(ui::Color32(8, 9, 14, 170));
    // Without forced expansion the card keeps its own size, which leaves room around it for the
    // centring to act on.
    layout->SetChildForceExpand(false, false);
    layout->SetChildAlignment(Qt::AlignCenter);
    return shade;
}

Object* AddDialogCard(Object* shade, const char* name) {
    Object* card = shade->CreateChild(name);
    auto* layout = card->SetWidget(new ui::VerticalLayout);
    layout->SetColor(ui::palette::CardBackground);
    layout->SetCornerRadius(20);
    layout->SetPadding({24, 24, 28, 22});
    layout->SetSpacing(22);
    layout->setFixedWidth(310);
    return card;
}

namespace {
// A button as tall as what its layout holds needs at its width (wrapped texts included).
class CardButton final : public ui::Button {
public:
    // The sizes come from the inner layout once it is installed. Before that, as while MakeCard is
    // still setting the button up, the base button's sizes hold and no height depends on the
    // width.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : ui::Button::sizeHint(); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : ui::Button::minimumSizeHint(); }
    bool hasHeightForWidth() const override { return layout() && layout()->hasHeightForWidth(); }
    int heightForWidth(int width) const override {
        return layout() ? layout()->totalHeightForWidth(width) : ui::Button::heightForWidth(width);
    }
};
}  // namespace

ui::Button* MakeCard(Object* card, ui::Padding padding, int spacing, Qt::Orientation orientation) {
    auto* button = card->SetWidget(new CardButton);
    button->SetColor(ui::palette::CardBackground);
    button->SetCornerRadius(16);
    button->setCursor(Qt::PointingHandCursor);
    // sizePolicy() returns a copy, so the flag takes effect only once the changed policy is set
    // back.
    QSizePolicy policy = button->sizePolicy();
    policy.setHeightForWidth(true);
    button->setSizePolicy(policy);
    // The two layout classes are siblings, so one arm is cast to their base to give the
    // conditional a common type.
    QBoxLayout* inner = ui::InstallLayout(button, orientation == Qt::Vertical ? static_cast<QBoxLayout*>(new QVBoxLayout)
                                                                             : new QHBoxLayout);
    inner->setContentsMargins(padding.left, padding.top, padding.right, padding.bottom);
    inner->setSpacing(spacing);
    return button;
}

void PassClicks(QWidget* widget) {
    if (!widget) return;
    // Qt applies this to the widget's children too, so a button placed inside it would get no
    // mouse clicks either.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Inside a button a label would draw in the button's text role, not in its own colour.
    if (qobject_cast<ui::Label*>(widget)) widget->setForegroundRole(QPalette::WindowText);
}

namespace {
class Pin final : public QObject {
public:
    Pin(QWidget* child, QSize size, QPoint offset) : QObject(child), child_(child), size_(size), offset_(offset) {
        child->resize(size);
        if (QWidget* parent = child->parentWidget()) {
            parent->installEventFilter(this);
            Place(parent);
        }
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter sits on the parent alone, so the cast holds. The parent already has its new
        // width when Resize arrives, and returning false lets it handle the event as well.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) Place(static_cast<QWidget*>(watched));
        return false;
    }

private:
    void Place(QWidget* parent) {
        // The offset names the right edge, so the width is subtracted to get the left one. With a
        // parent 390 wide, a child 40 wide and an x offset of 180, the left edge is 195 + 180 - 40
        // = 335 and the right edge 375.
        child_->move(parent->width() / 2 + offset_.x() - size_.width(), offset_.y());
        child_->raise();
    }
    QWidget* child_;
    QSize size_;
    QPoint offset_;
};
}  // namespace

void PinNearTopCentre(QWidget* child, QSize size, QPoint offset) {
    if (!child) return;
    // Taken out first, because a layout that still held the child would set its geometry again and
    // undo the pin. The widget keeps its parent.
    if (QWidget* parent = child->parentWidget())
        if (QLayout* layout = parent->layout()) layout->removeWidget(child);
    new Pin(child, size, offset);
}

namespace {
class Cover final : public QObject {
public:
    explicit Cover(QWidget* overlay) : QObject(overlay), overlay_(overlay) {
        if (QWidget* parent = overlay->parentWidget()) {
            parent->installEventFilter(this);
            overlay->setGeometry(parent->rect());
        }
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The parent is looked up on each event: once the overlay has moved to another parent,
        // resizes of the old one, which still carries the filter, are ignored.
        if (event->type() == QEvent::Resize && watched == overlay_->parentWidget()) {
            overlay_->setGeometry(overlay_->parentWidget()->rect());
            overlay_->raise();
        }
        return false;
    }

private:
    QWidget* overlay_;
};
}  // namespace

void CoverParent(QWidget* overlay) {
    if (!overlay) return;
    ui::SetIgnoreLayout(overlay, true);
    new Cover(overlay);
    // Cover raises the overlay only on a later resize, so the first raise is done here.
    overlay->raise();
}

}  // namespace viewkit
