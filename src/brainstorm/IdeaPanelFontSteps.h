#pragma once
// Font steps of the idea cards: point size, card height and text margin
// (both before screen scaling) for each entry of the panel's size menu.
struct IdeaFontStep
{
    const char* label;
    int points;
    int height;
    int margin;
};

namespace IdeaPanelFontSteps {

constexpr int Count = 9;
constexpr IdeaFontStep Steps[Count] = {
    {"9", 9, 28, 14},   {"10", 10, 30, 15}, {"11", 11, 32, 16}, {"12", 12, 34, 17}, {"14", 14, 38, 19},
    {"16", 16, 42, 21}, {"18", 18, 46, 23}, {"24", 24, 58, 29}, {"36", 36, 82, 31},
};

// A stored index outside the table gives the 10-point step.
constexpr const IdeaFontStep& step(int index)
{
    return index >= 0 && index < Count ? Steps[index] : Steps[1];
}

} // namespace IdeaPanelFontSteps
