#pragma once

#include "Components/ViewEnvironment.h"
#include "Platform/Connection.h"

namespace larkvale {

/// Paints the toolkit's standard widgets (windows, fields, menus, scroll bars, tooltips) of
/// the whole application from the kit's palette for the environment's appearance, whatever
/// palette the platform theme offers, and follows the environment when it changes. The
/// kit's own widgets draw from the same values, so every surface agrees.
///
/// Main thread only; make it once the QApplication exists, after the environment has read
/// the toolkit's own palette.
class ApplicationAppearance {
public:
    explicit ApplicationAppearance(const ViewEnvironment& environment);

    /// Sets the application's style and palette for `theme`.
    static void apply(const Theme& theme);

private:
    Connection environmentChange_;
};

} // namespace larkvale
