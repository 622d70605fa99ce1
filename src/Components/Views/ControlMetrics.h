#pragma once

#include "Components/TextStyle.h"

namespace larkvale {

/// The two sizes controls come in: regular for forms and dialogs, small for the compact
/// controls of filter bars and chart headers.
enum class ControlSize { regular, small };

/// The measures of a control size, in points.
struct ControlMetrics {
    double height;
    double cornerRadius;
    /// Between the edge and the title.
    double horizontalPadding;
    /// The title's text style.
    TextStyle font;

    static constexpr ControlMetrics of(ControlSize size) {
        if (size == ControlSize::small) {
            return {21, 5, 9, TextStyle::font(FontRole::footnote)};
        }
        return {26, 6, 13, TextStyle::font(FontRole::body)};
    }
};

} // namespace larkvale
