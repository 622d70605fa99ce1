#pragma once

#include "Components/Views/ControlMetrics.h"
#include "Components/Views/KitButton.h"

namespace larkvale {

/// A titled button drawn in one of the kit's looks; it runs its action when clicked.
class PushButton : public KitButton {
    Q_OBJECT

public:
    enum class Look {
        /// Filled with the accent colour, white title: the one main action of a place.
        prominent,
        /// A raised control with a border.
        bordered,
        /// Bordered, with the title in red: an action that removes or ends something.
        destructive,
    };

    PushButton(const ViewEnvironment& environment, Look look, const QString& title,
               std::function<void()> action = {}, ControlSize size = ControlSize::regular,
               QWidget* parent = nullptr);

    Look look() const { return look_; }
    /// Replaces the title only when it differs.
    void setTitle(const QString& title);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyFont();

    Look look_;
    ControlSize size_;
};

/// The main action: filled with the accent colour.
class PrimaryButton final : public PushButton {
    Q_OBJECT

public:
    PrimaryButton(const ViewEnvironment& environment, const QString& title,
                  std::function<void()> action = {}, QWidget* parent = nullptr)
        : PushButton(environment, Look::prominent, title, std::move(action), ControlSize::regular,
                     parent) {}
};

/// Any other action: bordered.
class SecondaryButton final : public PushButton {
    Q_OBJECT

public:
    SecondaryButton(const ViewEnvironment& environment, const QString& title,
                    std::function<void()> action = {}, QWidget* parent = nullptr)
        : PushButton(environment, Look::bordered, title, std::move(action), ControlSize::regular,
                     parent) {}
};

/// An action that deletes or ends something: bordered, its title red.
class DestructiveButton final : public PushButton {
    Q_OBJECT

public:
    DestructiveButton(const ViewEnvironment& environment, const QString& title,
                      std::function<void()> action = {}, QWidget* parent = nullptr)
        : PushButton(environment, Look::destructive, title, std::move(action), ControlSize::regular,
                     parent) {}
};

} // namespace larkvale
