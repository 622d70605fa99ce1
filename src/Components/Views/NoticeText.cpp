#include "Components/Views/NoticeText.h"

namespace larkvale {

NoticeText::NoticeText(const ViewEnvironment& environment, const QString& text, QWidget* parent)
    : TextLabel(environment,
                TextStyle::font(FontRole::callout).colored(ColorToken::named(SystemColor::orange)),
                text, parent) {
    setWordWrap(true);
}

ErrorText::ErrorText(const ViewEnvironment& environment, const QString& text, QWidget* parent)
    : TextLabel(environment,
                TextStyle::font(FontRole::caption).colored(ColorToken::named(SystemColor::red)),
                text, parent) {
    setWordWrap(true);
}

} // namespace larkvale
