#include "Components/Views/NoticeText.h"

#include "Components/Contrast.h"

namespace larkvale {

NoticeText::NoticeText(const ViewEnvironment& environment, const QString& text, QWidget* parent)
    : TextLabel(
          environment,
          TextStyle::font(FontRole::callout).colored(Contrast::legibleToken(SystemColor::orange)),
          text, parent) {
    setWordWrap(true);
}

ErrorText::ErrorText(const ViewEnvironment& environment, const QString& text, QWidget* parent)
    : TextLabel(
          environment,
          TextStyle::font(FontRole::caption).colored(Contrast::legibleToken(SystemColor::red)),
          text, parent) {
    setWordWrap(true);
}

} // namespace larkvale
