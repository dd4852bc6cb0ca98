#pragma once
#include <QPointer>

#include "platform/runtime/Runtime.h"
#include "platform/ui/ScrollView.h"
#include "ui/RectSize.h"

// Keeps a content panel's width or height in step with its children: half a second after it
// is asked (or after a given delay), at once, and half a second after each time it is enabled.
// The panel is the object's widget (the content, for a scroll view); its children are the
// object's child objects, active or not, measured by their declared size.
class ResizeContent : public Component {
public:
    float defaultSize = 120;     // base width while keepDefaultSize applies
    float sizeMultiplier = 100;  // added to the measure of every child (a per-child gap)
    float extraSize = 0;         // added once
    int childCount = 0;          // result: children at the last resize
    int keepSizeLessChild = 3;   // keepDefaultSize applies below this many children
    int result = 0;              // result: grid rows (or columns) at the last resize
    bool isVertical = false;     // grows in height, else in width
    bool isGrid = false;         // children stand three abreast
    bool gridUniqueSize = false; // every grid row has the first child's size
    bool rootCopySize = false;   // Root's height follows this panel's
    bool keepDefaultSize = false;
    Vector2 childUniqueSize;     // result: the first child's size
    float resultSizeX = 0;       // result: summed widths
    float resultSizeY = 0;       // result: summed heights
    Ref<Object> Root;
    QPointer<ui::ScrollView> Scroll;

    static constexpr int kPerRow = 3;

    void OnEnable() override;

    // Schedules "ResizeDelta" 0.5 s (or `time` s) later. Requests are never merged or
    // cancelled: each one runs one more resize.
    void InvokeResize();
    void InvokeResize(float time);
    // Resizes at once.
    void ResizeDelta();

    // Switches the panel's vertical or horizontal layout group off and on again 0.25 s later,
    // so that it is laid out anew.
    void Update_Layouts();
    void Enable_VerticalLayout();
    void Enable_HorizontalLayout();

    QWidget* Panel() const;
};
