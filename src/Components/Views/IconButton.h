#pragma once

#include "Components/Views/KitButton.h"

#include <optional>

namespace larkvale {

/// A small borderless button showing a symbol. Its help text is both the tooltip and the
/// name assistive technologies read, since the symbol has no words of its own.
class IconButton : public KitButton {
    Q_OBJECT

public:
    static constexpr double defaultSymbolSide = 15;

    IconButton(const ViewEnvironment& environment, const QString& systemImage, const QString& help,
               std::function<void()> action = {}, QWidget* parent = nullptr);

    QString systemImage() const { return systemImage_; }
    void setSystemImage(const QString& name);
    /// Sets the tooltip and the accessible name together.
    void setHelp(const QString& help);
    QString help() const { return toolTip(); }

    /// The symbol's side in points.
    void setSymbolSide(double side);
    /// The square that takes clicks, in points; the symbol is centred in it. By default a
    /// little larger than the symbol.
    void setHitTarget(double side);
    /// Draws the symbol in `color` instead of the secondary colour.
    void setSymbolColor(const ColorToken& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString systemImage_;
    double symbolSide_ = defaultSymbolSide;
    std::optional<double> hitTarget_;
    ColorToken symbolColor_;
};

} // namespace larkvale
