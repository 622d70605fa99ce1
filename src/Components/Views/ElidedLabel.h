#pragma once

#include "Components/TextStyle.h"
#include "Components/Views/ComponentWidget.h"
#include "Components/Views/Painting.h"

#include <QFont>
#include <QStaticText>
#include <QString>
#include <optional>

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
    void hideEvent(QHideEvent* event) override;

private:
    // The text as it stands at the current width, worked out once for each text, width and
    // font: rows repainted as they move measure and lay out nothing again.
    struct Shown {
        QString text;
        QFont font;
        int width = 0;
        double minimumScale = 1;
        double scale = 1;
        QFont shownFont;
        QString shownText;
        double shownAdvance = 0;
        // The glyphs' bounds, bearings included, from the start of the baseline.
        QRectF inkBounds;
        QStaticText laidOut;
    };
    const Shown& shown() const;
    void applyFont();

    mutable std::optional<Shown> shown_;
    // The glyphs as last drawn, for as long as the text, its width and font stay.
    mutable PixelCache pixels_;
    TextStyle style_;
    QString text_;
    Qt::TextElideMode mode_;
    double minimumScale_ = 1;
    bool redacted_ = false;
    bool trailing_ = false;
};

} // namespace larkvale
