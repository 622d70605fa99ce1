#pragma once

#include "Components/Binding.h"
#include "Pages/Views/NavigationItem.h"

namespace larkvale {

/// Which page the main window shows; Activity at every launch, never stored. The sidebar
/// binds to it and the Activity page's accessibility link sets it. Main thread only.
struct AppNavigation {
    State<NavigationItem> selection{NavigationItem::activity};
};

} // namespace larkvale
