#pragma once

#include "Components/AppUsage.h"
#include "Components/Views/ComponentWidget.h"

#include <QIcon>
#include <QPainter>
#include <optional>

namespace larkvale {

/// An application's icon in a square `size` points wide: the desktop's icon of that name,
/// scaled to fit with its proportions kept, or a neutral placeholder tile (the dashed
/// application symbol on a rounded tile, inset from the square) when there is none.
/// Decoration: the name beside it says what it is.
class AppIconImage : public ComponentWidget {
    Q_OBJECT

public:
    AppIconImage(const ViewEnvironment& environment, std::optional<AppIconName> icon, double size,
                 QWidget* parent = nullptr);

    /// Looks the icon up again only when the name differs.
    void setIcon(std::optional<AppIconName> icon);
    /// Whether an icon was found (otherwise the placeholder shows).
    bool hasIcon() const { return !icon_.isNull(); }

    QSize sizeHint() const override;

    /// Paints `icon` (or the placeholder when it is null) fitted into the square `rect`.
    static void paint(QPainter& painter, const QRectF& rect, const QIcon& icon, const Theme& theme);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<AppIconName> name_;
    QIcon icon_;
    bool resolved_ = false;
    double size_;
};

} // namespace larkvale
