#pragma once

#include "Components/Views/ComponentWidget.h"

namespace larkvale {

/// A quiet grouping: the desktop's tertiary fill in a rounded rectangle (radius 10,
/// continuous corners), no border. Stat tiles and list cards stand on it.
class FilledPanel : public ComponentWidget {
    Q_OBJECT

public:
    static constexpr double cornerRadius = 10;

    explicit FilledPanel(const ViewEnvironment& environment, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace larkvale
