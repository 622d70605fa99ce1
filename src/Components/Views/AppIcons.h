#pragma once

#include "Components/Appearance.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>
#include <memory>
#include <optional>

class QSvgRenderer;

namespace larkvale {

/// The product's logo turned into the tray icon, the sidebar icon and the small colour icon
/// of the window title, each drawn at its size in points times the display scale. Images
/// are absent when a logo file is missing or unreadable; the `...Image` forms fall back to
/// the "clock" symbol.
class AppIcons {
public:
    /// Where the program's own logos are: "logo-grayscale.svg", "logo-color-light.svg" (dark
    /// ring, for light appearance) and "logo-color-dark.svg" (white ring, for dark).
    static constexpr const char* defaultRoot = ":/larkvale/logos";
    static constexpr double menuBarSide = 18;
    static constexpr double sidebarSide = 16;
    static constexpr double sidebarInset = 2.5;
    static constexpr double titleSide = 14;
    static constexpr double titleInset = 1;
    static constexpr const char* fallbackSymbol = "clock";

    /// The logos read from `resourceRoot` (a folder or a resource prefix).
    explicit AppIcons(const QString& resourceRoot = QString::fromLatin1(defaultRoot));
    ~AppIcons();
    AppIcons(const AppIcons&) = delete;
    AppIcons& operator=(const AppIcons&) = delete;

    /// The program's logos, read once on first use.
    static const AppIcons& shared();

    bool hasLogo() const;
    bool hasColorLogo(Appearance appearance) const;

    /// How the tray icon is drawn: for the panel behind it (none when its colour is not
    /// known), and whether logging is paused.
    struct TrayLook {
        TrayLook(std::optional<Appearance> behind = std::nullopt, bool paused = false)
            : panel(behind), isPaused(paused) {}
        TrayLook(Appearance behind) : panel(behind) {}

        std::optional<Appearance> panel;
        bool isPaused = false;

        friend bool operator==(const TrayLook&, const TrayLook&) = default;
    };
    static constexpr double pausedLogoOpacity = 0.5;

    /// The tray icon: the monochrome logo 18 points square in the colour that reads on the
    /// panel (trays on this desktop do not tint images themselves), with `badge`, when
    /// given (even empty), centred over it in bold 8-point type cut clear of the logo.
    /// Paused: the logo faded, two pause bars cut clear in its lower right corner. On a
    /// panel of unknown colour the dark mark gets a light rim. None without a logo.
    std::optional<QImage> menuBarIcon(const std::optional<QString>& badge, const TrayLook& look,
                                      double scale) const;
    /// The tray icon, or the clock symbol in the panel's colour.
    QImage menuBarImage(const std::optional<QString>& badge, const TrayLook& look,
                        double scale) const;
    /// menuBarImage at 1x and 2x, for the tray.
    QIcon trayIcon(const std::optional<QString>& badge, const TrayLook& look) const;

    /// The sidebar icon: the monochrome logo 11 points square centred in 16, in `tint`.
    std::optional<QImage> sidebarIcon(const QColor& tint, double scale) const;
    QImage sidebarImage(const QColor& tint, double scale) const;

    /// The title icon: the colour logo for `appearance`, 12 points square centred in 14,
    /// in its own colours. None without that logo.
    std::optional<QImage> titleIcon(Appearance appearance, double scale) const;
    /// The title icon, or the clock symbol in `fallbackTint`.
    QImage titleImage(Appearance appearance, double scale, const QColor& fallbackTint) const;

    /// The colour that reads on a panel of that appearance; dark when it is not known.
    static QColor panelInk(std::optional<Appearance> panel);

private:
    std::shared_ptr<QSvgRenderer> logo_;
    std::shared_ptr<QSvgRenderer> colorLight_;
    std::shared_ptr<QSvgRenderer> colorDark_;
};

} // namespace larkvale
