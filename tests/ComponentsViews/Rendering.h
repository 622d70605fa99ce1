#pragma once

#include "Components/Appearance.h"
#include "Components/ColorToken.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QWidget>
#include <string>

namespace larkvale {

/// The light theme's window background, which the renders are drawn over.
inline const QColor lightWindowBackground(243, 243, 245);

/// `widget` drawn over an opaque `background` into an image `scale` device pixels per
/// point, the way the gallery renders.
QImage render(QWidget& widget, double scale, const QColor& background);

/// `top` (straight alpha) over an opaque `bottom`.
QColor over(const QColor& top, const QColor& bottom);

/// The device pixel under the logical point `at`.
QColor pixelAt(const QImage& image, QPointF at);

/// Whether two colours differ by at most `tolerance` in every channel (0-255).
bool near(const QColor& actual, const QColor& expected, int tolerance = 2);
std::string describe(const QColor& color);

/// The largest difference of any channel of any pixel; images of equal size.
int maxDifference(const QImage& a, const QImage& b);

#define ASSERT_COLOR_NEAR(actual, expected, tolerance)                                             \
    ASSERT_TRUE(::larkvale::near((actual), (expected), (tolerance)))                               \
        << "actual " << ::larkvale::describe(actual) << ", expected "                              \
        << ::larkvale::describe(expected)

#define EXPECT_COLOR_NEAR(actual, expected, tolerance)                                             \
    EXPECT_TRUE(::larkvale::near((actual), (expected), (tolerance)))                               \
        << "actual " << ::larkvale::describe(actual) << ", expected "                              \
        << ::larkvale::describe(expected)

} // namespace larkvale
