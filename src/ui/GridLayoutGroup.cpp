#include "ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/services/Log.h"
#include "platform/ui/LayoutElement.h"

namespace ui::detail {

GridPassLayout::GridPassLayout(QWidget* panel, GridLayoutGroup* owner) : QBoxLayout(TopToBottom, panel), owner_(owner) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    MarkHandlesIgnoreLayout(this);
}

void GridPassLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    if (owner_) owner_->RunPass();
}

void GridPassLayout::invalidate() {
    if (!applying_) {
        applying_ = true;
        ApplyIgnoreLayout(this);
        applying_ = false;
    }
    QBoxLayout::invalidate();
    if (owner_) owner_->dirty_ = true;
}

std::vector<QWidget*> GridPassLayout::Participants() const {
    std::vector<QWidget*> out;
    for (int i = 0; i < count(); ++i) {
        QLayoutItem* item = itemAt(i);
        if (item->isEmpty()) continue;  // hidden, or ignoring layout
        if (QWidget* w = item->widget()) out.push_back(w);
    }
    return out;
}

}  // namespace ui::detail

GridLayoutGroup::~GridLayoutGroup() {
    if (layout_) layout_->Detach();
}

QWidget* GridLayoutGroup::Panel() const { return ContentWidget(*gameObject()); }

void GridLayoutGroup::Awake() { EnsureLayout(); }

void GridLayoutGroup::OnEnable() {
    EnsureLayout();
    dirty_ = true;
    if (layout_) layout_->invalidate();
}

void GridLayoutGroup::OnDestroy() {
    // The panel is free for another layout; its children stay where they are.
    if (layout_) {
        layout_->Detach();
        delete layout_.data();
    }
}

void GridLayoutGroup::LateUpdate() {
    // Qt lays out only shown panels; a hidden one is placed here so that it is ready when shown.
    if (dirty_) RunPass();
}

void GridLayoutGroup::EnsureLayout() {
    QWidget* panel = Panel();
    if (layout_ && layout_->parentWidget() == panel) return;
    if (!panel || panel->layout()) {
        if (!warned_)
            Log("Grid layout on \"" + gameObject()->name() +
                (panel ? "\": the panel already has a layout of its own, children are not placed"
                       : "\": the object has no widget, children are not placed"));
        warned_ = true;
        return;
    }
    layout_ = new ui::detail::GridPassLayout(panel, this);
    // Children attached before the layout existed join it in sibling order; later ones are
    // inserted by the runtime.
    for (Object* child : gameObject()->children())
        if (QWidget* w = child->widget(); w && w->parentWidget() == panel && layout_->indexOf(w) < 0) layout_->addWidget(w);
}

void GridLayoutGroup::RunPass() {
    if (inPass_ || !isActiveAndEnabled() || !layout_) return;
    dirty_ = false;
    ++passes_;
    CalculateLayoutInputVertical();
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_ = layout_ ? layout_->Participants() : std::vector<QWidget*>{};
}

void GridLayoutGroup::FitRowsAndColumns(FitType fitType, int n, int& rows, int& columns, bool& fitX, bool& fitY) {
    if (fitType == FitType::Uniform || fitType == FitType::Width || fitType == FitType::Height) {
        fitX = true;
        fitY = true;
        const int side = int(std::ceil(std::sqrt(double(std::max(0, n)))));
        rows = side;
        columns = side;
    }
    // A scene may give 0 rows or columns; a grid always has at least one.
    if (fitType == FitType::FixedColumns) columns = std::max(1, columns);
    if (fitType == FitType::FixedRows) rows = std::max(1, rows);
    if (fitType == FitType::Uniform || fitType == FitType::Width || fitType == FitType::FixedColumns)
        rows = columns > 0 ? (n + columns - 1) / columns : 0;
    if (fitType == FitType::Uniform || fitType == FitType::Height || fitType == FitType::FixedRows)
        columns = rows > 0 ? (n + rows - 1) / rows : 0;
}

void GridLayoutGroup::SetContentHint(QSize size) {
    if (layout_) layout_->SetHint(size.expandedTo(QSize(0, 0)));
}
