#pragma once

#include "Platform/DesktopActions.h"

#include <QPointer>
#include <QWidget>
#include <filesystem>

namespace larkvale {

/// The save dialog as a Qt file dialog, window-modal over `parent` (or application-modal
/// without one). Shown without blocking: the answer comes through the event loop.
class FileDialogSaveDialog final : public SaveDialog {
public:
    /// `startDirectory`: where the dialog opens (the user's documents folder by default).
    explicit FileDialogSaveDialog(QWidget* parent = nullptr,
                                  std::filesystem::path startDirectory = {});

    void chooseDestination(const std::string& suggestedFileName, Chosen chosen) override;

private:
    QPointer<QWidget> parent_;
    std::filesystem::path startDirectory_;
};

} // namespace larkvale
