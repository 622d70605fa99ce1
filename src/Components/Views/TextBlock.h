#pragma once

#include "Components/TextStyle.h"
#include "Components/Views/ComponentWidget.h"

#include <QString>

namespace larkvale {

/// Text in a text style that wraps to the width it is given, up to a number of lines, the
/// last one ending in "…" when the text does not fit. One line and no wrapping makes a
/// truncating label. Read by assistive technologies as its text.
class TextBlock : public ComponentWidget {
    Q_OBJECT

public:
    /// `maximumLines` 0: as many as the text needs.
    TextBlock(const ViewEnvironment& environment, const TextStyle& style, const QString& text = {},
              int maximumLines = 0, QWidget* parent = nullptr);

    QString text() const { return text_; }
    /// Replaces the text only when it differs.
    void setText(const QString& text);
    void setTextStyle(const TextStyle& style);
    void setMaximumLines(int lines);
    int maximumLines() const { return maximumLines_; }
    /// Horizontal alignment of each line; AlignVCenter centres the lines in the height.
    void setAlignment(Qt::Alignment alignment);

    /// Whether the text as laid out at the current width lost words to the ellipsis.
    bool isTruncated() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return maximumLines_ != 1; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Layout;
    Layout layoutFor(double width) const;
    QFont font() const;

    TextStyle style_;
    QString text_;
    int maximumLines_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
};

} // namespace larkvale
