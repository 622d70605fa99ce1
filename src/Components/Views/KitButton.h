#pragma once

#include "Components/ColorToken.h"
#include "Components/ViewEnvironment.h"
#include "Platform/Connection.h"

#include <QAbstractButton>
#include <QColor>
#include <QPainterPath>
#include <functional>

namespace larkvale {

/// The base of the kit's self-drawn buttons: the view environment, colour tokens resolved at
/// paint time, hover tracking, a focus ring only after keyboard focus, and an action run on
/// every click.
class KitButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit KitButton(const ViewEnvironment& environment, QWidget* parent = nullptr);

    const ViewEnvironment& environment() const { return environment_; }
    Theme theme() const { return environment_.theme(); }
    QColor color(const ColorToken& token) const;

    /// Runs `action` on every click (replacing the previous one).
    void setAction(std::function<void()> action);

protected:
    /// Whether the pointer is over the button (and it takes clicks).
    bool isHovered() const;
    /// Whether focus came from the keyboard, so a ring shows where typing goes.
    bool showsFocusRing() const;
    /// The accent ring inside the edge of `shape`, `width` points wide, when showsFocusRing().
    void paintFocusRing(QPainter& painter, const QPainterPath& shape, double width = 2) const;
    /// The fill of a bordered control (white in light, raised grey in dark), pressed darker.
    QColor controlFill() const;
    /// A bordered control's bezel in `box`: its fill, a faint tint under the pointer, and a
    /// hairline border.
    void paintBorderedBezel(QPainter& painter, const QRectF& box, double cornerRadius) const;

    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

    /// After the appearance, accent or Reduce Motion changed; repaints unless overridden.
    virtual void environmentChanged(const EnvironmentValues& values);

private:
    const ViewEnvironment& environment_;
    Connection environmentChange_;
    std::function<void()> action_;
    bool keyboardFocus_ = false;
};

} // namespace larkvale
