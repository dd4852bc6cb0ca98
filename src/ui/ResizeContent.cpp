/*
 * Measures an object's children and sizes its content panel to hold them. Requests go through a
 * delayed Invoke to ResizeDelta, which sums the declared sizes, picks the strip or grid rule, and
 * writes one axis of the panel before Root and Scroll follow. Update_Layouts is a separate path
 * that only disables a box layout and restores it later.
 */
#include "ui/ResizeContent.h"

#include <algorithm>

#include "platform/ui/LayoutGroup.h"

namespace {

// Gives null when the panel is no layout group or its box runs along the other axis, so at most
// one of the two lookups in Update_Layouts finds a box.
QBoxLayout* GroupLayout(QWidget* panel, bool vertical) {
    auto* group = dynamic_cast<ui::LayoutGroup*>(panel);
    if (!group) return nullptr;
    QBoxLayout* box = group->BoxLayout();
    const auto d = box->direction();
    const bool isVertical = d == QBoxLayout::TopToBottom || d == QBoxLayout::BottomToTop;
    return isVertical == vertical ? box : nullptr;
}

void SwitchOn(QBoxLayout* box) {
    if (!box) return;
    box->setEnabled(true);
    // The order matters: activate does nothing on a disabled layout or on one still marked as up
    // to date.
    box->invalidate();
    box->activate();
}

}  // namespace

QWidget* ResizeContent::Panel() const { return ContentWidget(*gameObject()); }

void ResizeContent::OnEnable() { InvokeResize(); }

void ResizeContent::InvokeResize() { InvokeResize(0.5f); }

void ResizeContent::InvokeResize(float time) { Invoke(&ResizeContent::ResizeDelta, time); }

void ResizeContent::ResizeDelta() {
    // The sums are fields that outlive a run, so each run starts them from zero.
    resultSizeX = 0;
    resultSizeY = 0;
    const std::vector<Object*> children = gameObject()->children();
    childCount = static_cast<int>(children.size());

    std::vector<QSizeF> sizes;
    sizes.reserve(children.size());
    for (Object* child : children) sizes.push_back(DeclaredSize(child->widget()));
    if (!sizes.empty()) childUniqueSize = {float(sizes[0].width()), float(sizes[0].height())};
    for (const QSizeF& s : sizes) {
        resultSizeX += float(s.width()) + sizeMultiplier;
        resultSizeY += float(s.height()) + sizeMultiplier;
    }
    const bool fixedWidth = keepDefaultSize && childCount < keepSizeLessChild;
    // Replaces the summed width: with the default fields, two children give 120 + 5 * 100 = 620
    // whatever their own widths.
    if (fixedWidth) resultSizeX = defaultSize + 5 * sizeMultiplier;

    QWidget* panel = Panel();
    const QSizeF now = DeclaredSize(panel);
    float w = float(now.width());
    float h = float(now.height());
    if (!isGrid) {
        if (isVertical) h = resultSizeY + extraSize;
        else w = resultSizeX + extraSize;
    } else {
        // Three to a row (a column, when the panel grows in width): a partly filled row
        // counts once, and no children make no rows.
        result = (childCount + kPerRow - 1) / kPerRow;
        // Five children make (5 + 2) / 3 = 2 rows; a first child 80 high with a gap of 100 then
        // gives 2 * 180 = 360.
        if (gridUniqueSize) {
            if (isVertical) h = (childUniqueSize.y + sizeMultiplier) * float(result);
            else w = (childUniqueSize.x + sizeMultiplier) * float(result);
        } else {
            // Each row is as tall (each column as wide) as its largest child.
            float sum = 0;
            // Heights 50, 70, 60 and 40 with a gap of 10 give (70 + 10) + (40 + 10) = 130. The
            // bound on childCount keeps a partly filled last row inside sizes.
            for (int row = 0; row < result; ++row) {
                float largest = 0;
                for (int i = row * kPerRow; i < std::min(childCount, (row + 1) * kPerRow); ++i)
                    largest = std::max(largest, float(isVertical ? sizes[i].height() : sizes[i].width()));
                sum += largest + sizeMultiplier;
            }
            if (isVertical) h = sum + extraSize;
            // The fixed width stands for the whole strip, a third of it to a column.
            else w = fixedWidth ? (resultSizeX + extraSize) / float(kPerRow) : sum + extraSize;
        }
    }

    if (panel) {
        if (isVertical) SetDeclaredHeight(panel, h);
        else SetDeclaredWidth(panel, w);
    }
    if (rootCopySize)
        if (Object* root = Root.get()) SetDeclaredHeight(root->widget(), panel ? float(DeclaredSize(panel).height()) : h);
    if (Scroll) Scroll->SetVerticalNormalizedPosition(0);
}

void ResizeContent::Update_Layouts() {
    QWidget* panel = Panel();
    if (QBoxLayout* v = GroupLayout(panel, true)) {
        v->setEnabled(false);
        Invoke(&ResizeContent::Enable_VerticalLayout, 0.25);
    }
    if (QBoxLayout* h = GroupLayout(panel, false)) {
        h->setEnabled(false);
        Invoke(&ResizeContent::Enable_HorizontalLayout, 0.25);
    }
}

// The panel is looked up again when the delay ends, so no layout pointer is held meanwhile.
void ResizeContent::Enable_VerticalLayout() { SwitchOn(GroupLayout(Panel(), true)); }

void ResizeContent::Enable_HorizontalLayout() { SwitchOn(GroupLayout(Panel(), false)); }
