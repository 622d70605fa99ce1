#pragma once

#include <QScrollArea>
#include <vector>

class QVBoxLayout;

namespace larkvale {

/// The frame of a scrolling page: one column of blocks 28 points apart, 24 points from the
/// sides and 20 from the top and bottom, kept to the page's leading edge up to the width of
/// page content and centred on a wider page, whose scroll bar stays at its trailing edge.
/// The whole column scrolls vertically; nothing in it is pinned.
class PageScrollFrame : public QScrollArea {
    Q_OBJECT

public:
    static constexpr int spacing = 28;
    static constexpr int sideMargin = 24;
    static constexpr int verticalMargin = 20;

    /// The widget that holds the column.
    QWidget& column() const { return *column_; }

protected:
    explicit PageScrollFrame(QWidget* parent);

    /// Appends `block` to the column, taking it as a child.
    void append(QWidget* block);
    /// Each of `blocks` as a block of its own: spacing stands between them too.
    void append(const std::vector<QWidget*>& blocks);

private:
    QWidget* column_;
    QVBoxLayout* stack_;
};

} // namespace larkvale
