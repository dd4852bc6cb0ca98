#pragma once
#include "ui/GridLayoutGroup.h"

// A grid layout group that sets its panel's height to fit its children (the fast-doubt lists).
class SizeContent : public GridLayoutGroup {
public:
    FitType fitType = FitType::Uniform;
    int rows = 0;
    int columns = 0;
    Vector2 cellSize;
    Vector2 spacing;
    bool fitX = false;
    bool fitY = false;
    bool controlChildSizeX = false;  // a child keeps its own width and is placed by it
    bool controlChildSizeY = false;  // likewise for the height

    void CalculateLayoutInputVertical() override;
};
