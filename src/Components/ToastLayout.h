#pragma once

#include "Components/Geometry.h"

/// Where the toast capsule sits over the window content.
namespace larkvale::ToastLayout {

inline constexpr double horizontalPadding = 16;
inline constexpr double verticalPadding = 10;
/// Between the capsule's bottom and the window's.
inline constexpr double bottomMargin = 20;
inline constexpr double shadowOpacity = 0.15;
inline constexpr double shadowRadius = 6;
inline constexpr double shadowOffsetY = 2;
/// The slide and fade of every change of message.
inline constexpr double animationSeconds = 0.2;

/// The capsule around text of `textWidth` by `textHeight` in a container `width` by
/// `height`: padded, centred horizontally, its bottom `bottomMargin` above the container's.
/// A capsule wider than the container keeps its centre.
constexpr Rect capsule(double width, double height, double textWidth, double textHeight) {
    const double capsuleWidth = textWidth + 2 * horizontalPadding;
    const double capsuleHeight = textHeight + 2 * verticalPadding;
    return {(width - capsuleWidth) / 2, height - bottomMargin - capsuleHeight, capsuleWidth,
            capsuleHeight};
}

} // namespace larkvale::ToastLayout
