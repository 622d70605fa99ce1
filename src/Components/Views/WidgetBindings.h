#pragma once

#include "Components/Binding.h"
#include "Platform/Connection.h"

#include <QMetaObject>
#include <string>
#include <vector>

class QAbstractButton;
class QLineEdit;
class QPlainTextEdit;

namespace larkvale {

/// Keeps a control and a binding in step for as long as it lives: the user's edits are
/// written to the binding, the owner's announced changes are shown in the control.
class [[nodiscard]] WidgetBinding {
public:
    WidgetBinding() = default;
    WidgetBinding(std::vector<QMetaObject::Connection> controlSide, Connection ownerSide);
    WidgetBinding(WidgetBinding&& other) noexcept;
    WidgetBinding& operator=(WidgetBinding&& other) noexcept;
    WidgetBinding(const WidgetBinding&) = delete;
    WidgetBinding& operator=(const WidgetBinding&) = delete;
    ~WidgetBinding() { disconnect(); }

    void disconnect();

private:
    std::vector<QMetaObject::Connection> controlSide_;
    Connection ownerSide_;
};

/// Only typing writes the binding (never a text set from outside), and the field's text
/// is replaced only when it differs, so the cursor stays where the user left it.
WidgetBinding bindText(QLineEdit& field, const Binding<std::string>& text);
WidgetBinding bindText(QPlainTextEdit& editor, const Binding<std::string>& text);

/// Only a click writes the binding; a checked state set from outside follows the owner.
WidgetBinding bindChecked(QAbstractButton& toggle, const Binding<bool>& isOn);

} // namespace larkvale
