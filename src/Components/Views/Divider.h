#pragma once

#include "Components/Views/ComponentWidget.h"

namespace larkvale {

/// A hairline one device pixel thick, as wide as it is given: between a form's groups, or
/// between a page's controls and what they report.
class Divider final : public ComponentWidget {
    Q_OBJECT

public:
    explicit Divider(const ViewEnvironment& environment, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace larkvale
