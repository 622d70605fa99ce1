#pragma once

#include "Components/Views/ComponentWidget.h"

namespace larkvale {

/// A hairline across the width it is given, one device pixel thick; hidden from assistive
/// technologies.
class Divider final : public ComponentWidget {
    Q_OBJECT

public:
    explicit Divider(const ViewEnvironment& environment, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace larkvale
