#pragma once
#include "ui/GridLayoutGroup.h"

// A grid layout group whose cells keep an aspect ratio (1.3 times as high as wide) and which
// has no height of its own: after each pass the ResizeContent on the same object resizes the
// panel 0.5 s later.
class FlexibleGridLayout : public GridLayoutGroup {
public:
    FitType fitType = FitType::Uniform;
    int rows = 0;
    int columns = 0;
    Vector2 cellSize;
    Vector2 spacing;
    bool fitX = false;
    bool fitY = false;
    bool aspectioRatio = false;      // from the next pass on, cells are 1.3 times as high as wide
    bool aspectioRatioGrid = false;  // the same, divided by gridCount
    int gridCount = 2;

    static constexpr float kAspect = 1.3f;

    void CalculateLayoutInputVertical() override;
};
