#pragma once
class QWidget;

// A widget whose child objects' widgets go somewhere other than the widget itself
// (a scroll view puts them in its content). The runtime asks for it when it attaches a child.
class WidgetContainer {
public:
    virtual ~WidgetContainer() = default;
    virtual QWidget* ChildContainer() = 0;
};
