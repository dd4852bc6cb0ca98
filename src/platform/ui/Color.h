#pragma once
#include <algorithm>
#include <cstdint>

#include <QColor>

namespace ui {

struct Color32;

// RGBA with float channels from 0 to 1, like the engine's Color. Default: opaque white, the
// colour that leaves a picture as it is.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1) : r(red), g(green), b(blue), a(alpha) {}
    static constexpr Color FromBytes(int red, int green, int blue, int alpha = 255) {
        return {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
    }
    static Color FromQColor(const QColor& c) {
        return {float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF())};
    }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Channel by channel product: how a tint combines with a picture.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;

    Color32 ToColor32() const;
    QColor ToQColor() const;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// RGBA with byte channels, like the engine's Color32.
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr bool operator==(const Color32&) const = default;

    constexpr Color ToColor() const { return Color::FromBytes(r, g, b, a); }
    constexpr operator Color() const { return ToColor(); }
    QColor ToQColor() const { return QColor(r, g, b, a); }
};

inline Color32 Color::ToColor32() const {
    auto byte = [](float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {byte(r), byte(g), byte(b), byte(a)};
}

inline QColor Color::ToQColor() const {
    const Color32 c = ToColor32();
    return QColor(c.r, c.g, c.b, c.a);
}

// The app's colours, shared by every page.
namespace palette {
inline constexpr Color32 PageBackground{24, 26, 38};      // deep navy behind every page
inline constexpr Color32 CardBackground{36, 39, 56};      // cards and rows on a page
inline constexpr Color32 FieldBackground{46, 50, 70};     // input fields and dropdowns
inline constexpr Color32 Divider{62, 66, 88};
inline constexpr Color32 Text{255, 255, 255};
inline constexpr Color32 TextMuted{170, 175, 195};
inline constexpr Color32 TextOnAccent{24, 26, 38};        // dark text on the yellow buttons
inline constexpr Color32 Accent{255, 211, 92};            // the yellow of buttons and highlights
inline constexpr Color32 AccentStrong{254, 212, 74};
inline constexpr Color32 Tab{255, 203, 0};
inline constexpr Color32 Danger{235, 87, 87};
inline constexpr Color32 Success{86, 196, 120};
}  // namespace palette

}  // namespace ui
