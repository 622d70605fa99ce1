#pragma once

#include "Components/Binding.h"
#include "Components/Views/KitButton.h"
#include "Components/Views/WidgetBindings.h"

namespace larkvale {

/// A checkbox with its title; clicking either flips the flag in the binding.
class CheckboxToggle : public KitButton {
    Q_OBJECT

public:
    static constexpr double boxSide = 14;

    CheckboxToggle(const ViewEnvironment& environment, const QString& title, Binding<bool> isOn,
                   QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WidgetBinding binding_;
};

} // namespace larkvale
