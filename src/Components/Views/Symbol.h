#pragma once

#include "Components/SymbolNames.h"
#include "Components/Views/ComponentWidget.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QRectF>
#include <QString>

namespace larkvale {

/// Symbols by name, tinted with one colour: our own drawings first, then the desktop icon
/// theme, then the fallback drawing.
namespace Symbols {

/// Where `name` draws from on this desktop.
SymbolNames::Source source(const QString& name);

/// The symbol `side` points square at `devicePixelRatio`, in `color`. Cached.
QPixmap pixmap(const QString& name, double side, const QColor& color, double devicePixelRatio);

/// Paints the symbol centred in `rect` (as large as its shorter side), in `color`.
void paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color);

/// The side of a symbol set beside text of `fontPixelSize` pixels.
double sideForFont(double fontPixelSize);

} // namespace Symbols

/// A symbol as a widget: `side` points square, in a colour token or, without one, in the
/// surrounding text colour. Decoration unless given an accessible name.
class SymbolView : public ComponentWidget {
    Q_OBJECT

public:
    SymbolView(const ViewEnvironment& environment, const QString& name, double side = 16,
               QWidget* parent = nullptr);

    void setName(const QString& name);
    void setSide(double side);
    /// Draws in `color` instead of the surrounding text colour.
    void setColor(const ColorToken& color);

    QString name() const { return name_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    double side_;
    std::optional<ColorToken> color_;
};

} // namespace larkvale
