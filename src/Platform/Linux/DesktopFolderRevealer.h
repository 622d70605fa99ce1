#pragma once

#include "Platform/DesktopActions.h"

#include <QDBusConnection>
#include <QObject>
#include <filesystem>
#include <string>

namespace larkvale {

/// Shows a folder through the desktop's file manager service
/// (org.freedesktop.FileManager1.ShowFolders); where no file manager answers, hands the
/// folder's file URI to `xdg-open` as its one argument, never through a shell.
class DesktopFolderRevealer final : public FolderRevealer {
public:
    /// `opener`: a name looked up on PATH or a path; tests point both at stand-ins.
    explicit DesktopFolderRevealer(QDBusConnection bus = QDBusConnection::sessionBus(),
                                   std::string opener = "xdg-open");

    /// Asks without waiting; false only when neither way could even be tried.
    bool showFolder(const std::filesystem::path& folder) override;

    /// "file:///home/me/My%20Data": the folder as a file URI, every byte that needs it
    /// escaped.
    static std::string fileURI(const std::filesystem::path& folder);

private:
    QDBusConnection bus_;
    std::string opener_;
    // Owns the pending calls: a reply that comes after the revealer is gone is dropped.
    QObject context_;
};

} // namespace larkvale
