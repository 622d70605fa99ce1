#pragma once

#include "Components/AnimatedValue.h"
#include "Components/CountingText.h"
#include "Components/TextStyle.h"
#include "Components/Views/ComponentWidget.h"

#include <QPointer>
#include <QVBoxLayout>
#include <functional>
#include <optional>
#include <string>

namespace larkvale {

class ShimmerPlaceholder;
class TextLabel;

/// A number shown through the caller's formatter that counts, when it comes on screen and
/// whenever its value changes, from the number it shows to the new value (at once under
/// Reduce Motion). The formatter's text is drawn verbatim. Assistive technologies read the
/// final value's text only.
class CountingTextView : public ComponentWidget {
    Q_OBJECT

public:
    using Format = std::function<std::string(double)>;

    CountingTextView(const ViewEnvironment& environment, Format format, const TextStyle& style,
                     double duration = CountingText::defaultDuration, QWidget* parent = nullptr);

    /// Counts to `value` from the number shown now; the value present when the view comes
    /// on screen is counted to from 0 then.
    void setValue(double value);
    double value() const { return value_; }
    /// The number shown now.
    double displayedValue() const { return shown_.value(); }
    /// The text shown now: the formatter's text of the number shown.
    QString text() const;
    bool isCounting() const { return shown_.isAnimating(); }

    /// Fills the text with a gradient from its top-leading to its bottom-trailing corner
    /// instead of the style's colour.
    void setGradient(std::vector<ColorToken> colors);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void count();
    void frame();

    Format format_;
    TextStyle style_;
    double duration_;
    double value_ = 0;
    bool appeared_ = false;
    std::vector<ColorToken> gradient_;
    AnimatedValue shown_;
    int shownWidth_ = 0;
};

/// A page's headline number: a large gradient number counting to its value over a small
/// label, trailing-aligned, or a shimmering block of the number's size while loading.
class HeadlineNumberView : public ComponentWidget {
    Q_OBJECT

public:
    HeadlineNumberView(const ViewEnvironment& environment, CountingTextView::Format format,
                       QWidget* parent = nullptr);

    void setValue(double value);
    void setLabel(const QString& label);
    void setPlaceholder(bool isPlaceholder);
    bool isPlaceholder() const { return placeholder_ != nullptr; }

    /// The counting number; null while a placeholder shows.
    CountingTextView* number() const { return number_; }
    ShimmerPlaceholder* placeholder() const;
    TextLabel& label() const { return *label_; }

private:
    void updateAccessibility();

    CountingTextView::Format format_;
    double value_ = 0;
    QVBoxLayout* layout_;
    QPointer<CountingTextView> number_;
    QPointer<QWidget> placeholder_;
    TextLabel* label_;
};

} // namespace larkvale
