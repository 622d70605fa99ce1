#pragma once

#include "Components/Binding.h"
#include "Components/Views/KitButton.h"
#include "Components/Views/WidgetBindings.h"

namespace larkvale {

/// A small button that stays pressed while its filter is on. A click writes the flipped
/// flag to the binding.
class FilterToggle : public KitButton {
    Q_OBJECT

public:
    FilterToggle(const ViewEnvironment& environment, const QString& title, Binding<bool> isOn,
                 QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WidgetBinding binding_;
};

} // namespace larkvale
