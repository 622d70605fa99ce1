#pragma once

#include "Components/StatusLightState.h"
#include "Components/Views/ComponentWidget.h"

namespace larkvale {

/// A coloured status dot, with a label beside it when given. Read as one element: the
/// label, or the state's own words ("Good", "Problem", "Inactive").
class StatusLight : public ComponentWidget {
    Q_OBJECT

public:
    static constexpr double dotDiameter = 10;
    static constexpr double spacing = 8;

    StatusLight(const ViewEnvironment& environment, StatusLightValue value,
                QWidget* parent = nullptr);

    void setValue(const StatusLightValue& value);
    const StatusLightValue& value() const { return value_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont labelFont() const;

    StatusLightValue value_;
};

} // namespace larkvale
