#pragma once

#include "Platform/Signal.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace larkvale {

/// Asks the user where to save a file.
class SaveDialog {
public:
    using Chosen = std::function<void(std::optional<std::filesystem::path>)>;

    virtual ~SaveDialog() = default;

    /// Shows the dialog with `suggestedFileName` filled in (creating folders allowed) and
    /// calls `chosen` once on the main thread: with the path the user confirmed, or nothing
    /// when the dialog was cancelled.
    virtual void chooseDestination(const std::string& suggestedFileName, Chosen chosen) = 0;
};

/// Shows a folder in the desktop's file manager.
class FolderRevealer {
public:
    virtual ~FolderRevealer() = default;

    /// Opens a file-manager window rooted at `folder`, nothing selected; returns at once.
    /// False when the request could not even be made.
    virtual bool showFolder(const std::filesystem::path& folder) = 0;
};

/// Opens the desktop's own settings.
class SystemSettingsOpener {
public:
    virtual ~SystemSettingsOpener() = default;

    /// Opens the settings panel where assistive technologies are switched on; returns at
    /// once. False when this desktop has no such panel that can be opened.
    virtual bool openAccessibilitySettings() = 0;
};

/// The application as a whole: its activation and its end.
class ApplicationLifecycle {
public:
    virtual ~ApplicationLifecycle() = default;

    /// Emitted on the main thread each time one of the application's windows becomes the
    /// active one after another application's was.
    virtual const Signal<>& didBecomeActive() const = 0;
    /// Ends the application through its orderly termination.
    virtual void terminate() = 0;
};

} // namespace larkvale
