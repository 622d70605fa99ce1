#pragma once

#include "Components/TextStyle.h"
#include "Components/Views/ComponentWidget.h"

#include <QString>

namespace larkvale {

/// One line of text in a text style that gives way when room runs short: it asks for its
/// whole text and shows as much as it gets, cut at the end (or in the middle) with "…".
class ElidedLabel : public ComponentWidget {
    Q_OBJECT

public:
    ElidedLabel(const ViewEnvironment& environment, const TextStyle& style,
                const QString& text = {}, Qt::TextElideMode mode = Qt::ElideRight,
                QWidget* parent = nullptr);

    QString text() const { return text_; }
    /// Replaces the text only when it differs.
    void setText(const QString& text);
    void setTextStyle(const TextStyle& style);
    const TextStyle& textStyle() const { return style_; }
    /// Whether the whole text shows at the current width.
    bool isElided() const;
    /// The text as drawn at the current width.
    QString shownText() const;

    /// The top of the contents to the first baseline.
    double ascent() const;

    /// Before cutting the text short, shrink it down to `factor` of its size (1: never).
    void setMinimumScaleFactor(double factor);
    /// The factor the text is drawn at, at the current width.
    double shownScale() const;
    /// Where a text shorter than the widget stands: leading (default) or trailing.
    void setTrailingAligned(bool trailing);

    /// Shapes instead of glyphs, for placeholder text while data loads.
    void setRedacted(bool redacted);
    bool isRedacted() const { return redacted_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyFont();

    TextStyle style_;
    QString text_;
    Qt::TextElideMode mode_;
    double minimumScale_ = 1;
    bool redacted_ = false;
    bool trailing_ = false;
};

} // namespace larkvale
