#pragma once

#include "Collection/PastDay/ApplicationWorkspace.h"
#include "Components/AppUsage.h"

#include <optional>
#include <string_view>

namespace larkvale {

/// Where the pages find an application's icon by its identifier (on this desktop the id of
/// its desktop entry).
class ApplicationIcons {
public:
    virtual ~ApplicationIcons() = default;

    /// None for an unknown application, one without an icon, or an identifier that is no
    /// desktop-file id.
    virtual std::optional<AppIconName> icon(std::string_view bundleIdentifier) const = 0;
};

/// The "Icon" of the application's desktop entry, found through the workspace in the XDG
/// data folders. An identifier reaches a path only when it is a desktop-file id (letters,
/// digits, ".", "_", "-", "+"; no "/" and no ".."). An icon is a theme name or an absolute
/// file; anything else in the entry gives none.
class DesktopApplicationIcons final : public ApplicationIcons {
public:
    explicit DesktopApplicationIcons(const ApplicationWorkspace& workspace);

    std::optional<AppIconName> icon(std::string_view bundleIdentifier) const override;

private:
    const ApplicationWorkspace& workspace_;
};

} // namespace larkvale
