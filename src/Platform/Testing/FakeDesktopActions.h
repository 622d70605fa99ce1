#pragma once

#include "Platform/DesktopActions.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace larkvale {

/// Remembers each suggested name and keeps the dialog open until the test answers it.
class ScriptedSaveDialog final : public SaveDialog {
public:
    std::vector<std::string> suggestedFileNames;

    void chooseDestination(const std::string& suggestedFileName, Chosen chosen) override {
        suggestedFileNames.push_back(suggestedFileName);
        open_ = std::move(chosen);
    }

    bool isOpen() const { return static_cast<bool>(open_); }

    /// Closes the open dialog with `destination`, or as cancelled with nothing.
    void answer(std::optional<std::filesystem::path> destination) {
        auto chosen = std::exchange(open_, nullptr);
        chosen(std::move(destination));
    }

private:
    Chosen open_;
};

/// Remembers every folder and settings panel it was asked to show, and shows nothing.
class RecordingDesktop final : public FolderRevealer, public SystemSettingsOpener {
public:
    std::vector<std::filesystem::path> shownFolders;
    std::size_t accessibilitySettingsOpened = 0;
    /// Whether this desktop has a settings panel to open.
    bool hasAccessibilitySettings = true;

    bool showFolder(const std::filesystem::path& folder) override {
        shownFolders.push_back(folder);
        return true;
    }
    bool openAccessibilitySettings() override {
        accessibilitySettingsOpened += hasAccessibilitySettings ? 1 : 0;
        return hasAccessibilitySettings;
    }
};

/// An application the test activates and that counts its terminations.
class FakeApplicationLifecycle final : public ApplicationLifecycle {
public:
    std::size_t terminations = 0;

    const Signal<>& didBecomeActive() const override { return didBecomeActive_; }
    void terminate() override { ++terminations; }

    void becomeActive() { didBecomeActive_.emit(); }

private:
    Emitter<> didBecomeActive_;
};

} // namespace larkvale
