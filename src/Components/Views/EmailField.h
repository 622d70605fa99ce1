#pragma once

#include "Components/Binding.h"
#include "Components/Views/BezeledTextField.h"
#include "Components/Views/WidgetBindings.h"

#include <string>

namespace larkvale {

/// A single-line field for an e-mail address, its prompt as the placeholder. Nothing typed
/// is corrected, capitalised or predicted; Return and leaving the field do nothing beyond
/// what the binding already has.
class EmailField : public BezeledTextField {
    Q_OBJECT

public:
    EmailField(const ViewEnvironment& environment, Binding<std::string> text, const QString& prompt,
               QWidget* parent = nullptr);

private:
    WidgetBinding binding_;
};

} // namespace larkvale
