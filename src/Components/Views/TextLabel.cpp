#include "Components/Views/TextLabel.h"

#include "Components/Views/QtColor.h"
#include "Components/Views/TextFonts.h"

#include <QEvent>
#include <QPalette>

namespace larkvale {

TextLabel::TextLabel(const ViewEnvironment& environment, const TextStyle& style,
                     const QString& text, QWidget* parent)
    : QLabel(text, parent), environment_(environment), style_(style),
      environmentChange_(
          environment.changed().connect([this](const EnvironmentValues&) { apply(); })) {
    apply();
}

void TextLabel::setTextStyle(const TextStyle& style) {
    if (style == style_) {
        return;
    }
    style_ = style;
    apply();
}

void TextLabel::setTextIfChanged(const QString& text) {
    if (text != this->text()) {
        setText(text);
    }
}

void TextLabel::applyStyle(QWidget& widget, const TextStyle& style, const Theme& theme) {
    widget.setFont(TextFonts::font(style));
    if (style.color) {
        QPalette palette = widget.palette();
        const QColor color = toQColor(*style.color, theme);
        palette.setColor(QPalette::WindowText, color);
        palette.setColor(QPalette::Text, color);
        palette.setColor(QPalette::ButtonText, color);
        widget.setPalette(palette);
    }
}

void TextLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // The desktop's default font changed: the styles scale with it.
    if (event->type() == QEvent::ApplicationFontChange && !applying_) {
        apply();
    }
}

void TextLabel::apply() {
    applying_ = true;
    if (!style_.color) {
        // No colour of its own: take the surroundings' again.
        setPalette(QPalette());
    }
    applyStyle(*this, style_, environment_.theme());
    applying_ = false;
}

PageTitle::PageTitle(const ViewEnvironment& environment, const QString& text, QWidget* parent)
    : TextLabel(environment, TextStyles::pageTitle, text, parent) {}

SectionTitle::SectionTitle(const ViewEnvironment& environment, const QString& text, QWidget* parent)
    : TextLabel(environment, TextStyles::sectionTitle, text, parent) {}

} // namespace larkvale
