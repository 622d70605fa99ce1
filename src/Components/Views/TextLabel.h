#pragma once

#include "Components/TextStyle.h"
#include "Components/ViewEnvironment.h"
#include "Platform/Connection.h"

#include <QLabel>

namespace larkvale {

/// A label set in one of the text styles: its font, letter spacing and, when the style
/// names one, its colour, which follows the appearance.
class TextLabel : public QLabel {
    Q_OBJECT

public:
    TextLabel(const ViewEnvironment& environment, const TextStyle& style, const QString& text = {},
              QWidget* parent = nullptr);

    const TextStyle& textStyle() const { return style_; }
    void setTextStyle(const TextStyle& style);

    /// Replaces the text only when it differs, so an equal value costs no relayout.
    void setTextIfChanged(const QString& text);

    /// Gives any widget the style's font and colour (e.g. a button's title).
    static void applyStyle(QWidget& widget, const TextStyle& style, const Theme& theme);

protected:
    void changeEvent(QEvent* event) override;

private:
    void apply();

    const ViewEnvironment& environment_;
    TextStyle style_;
    Connection environmentChange_;
    bool applying_ = false;
};

/// A page's title.
class PageTitle : public TextLabel {
    Q_OBJECT

public:
    PageTitle(const ViewEnvironment& environment, const QString& text, QWidget* parent = nullptr);
};

/// A section's title.
class SectionTitle : public TextLabel {
    Q_OBJECT

public:
    SectionTitle(const ViewEnvironment& environment, const QString& text,
                 QWidget* parent = nullptr);
};

} // namespace larkvale
