#pragma once

#include "Components/ColorToken.h"

#include <QColor>

namespace larkvale {

inline QColor toQColor(const Color& color) {
    return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                            static_cast<float>(color.blue), static_cast<float>(color.alpha));
}

/// The colour a token draws in `theme`.
inline QColor toQColor(const ColorToken& token, const Theme& theme) {
    return toQColor(token.resolve(theme));
}

/// `color` with its alpha multiplied by `opacity`.
inline QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

} // namespace larkvale
