#include "Components/Views/EmailField.h"

namespace larkvale {

EmailField::EmailField(const ViewEnvironment& environment, Binding<std::string> text,
                       const QString& prompt, QWidget* parent)
    : BezeledTextField(environment, parent) {
    setPlaceholderText(prompt);
    setAccessibleName(prompt);
    setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase |
                        Qt::ImhNoPredictiveText);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    binding_ = bindText(*this, text);
}

} // namespace larkvale
