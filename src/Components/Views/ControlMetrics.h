#pragma once

#include "Components/TextStyle.h"

namespace larkvale {

/// The sizes controls come in: regular for forms and dialogs, small for the compact
/// controls of filter bars and chart headers, large for the one action a window ends with.
enum class ControlSize { regular, small, large };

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
        if (size == ControlSize::large) {
            return {32, 8, 18, TextStyle::font(FontRole::body).weighted(FontWeight::medium)};
        }
        return {26, 6, 13, TextStyle::font(FontRole::body)};
    }
};

} // namespace larkvale
