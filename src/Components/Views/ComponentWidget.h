#pragma once

#include "Components/ColorToken.h"
#include "Components/ViewEnvironment.h"
#include "Platform/Connection.h"

#include <QColor>
#include <QWidget>

namespace larkvale {

/// The base of the kit's self-drawn widgets: it keeps the view environment, resolves colour
/// tokens against the current theme at paint time and repaints when the environment
/// changes.
class ComponentWidget : public QWidget {
    Q_OBJECT

public:
    explicit ComponentWidget(const ViewEnvironment& environment, QWidget* parent = nullptr);

    const ViewEnvironment& environment() const { return environment_; }
    Theme theme() const { return environment_.theme(); }
    QColor color(const ColorToken& token) const;

protected:
    /// After the appearance, accent or Reduce Motion changed; repaints unless overridden.
    virtual void environmentChanged(const EnvironmentValues& values);

private:
    const ViewEnvironment& environment_;
    Connection environmentChange_;
};

} // namespace larkvale
