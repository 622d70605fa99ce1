#pragma once

#include <QWidget>
#include <vector>

namespace larkvale {

/// The filter row of the Activity page: a search field, the filter controls and a trailing
/// summary. It stands on one line when that fits at the parts' ideal widths; otherwise the
/// search and the summary share the top line and the controls move to a second line,
/// leading-aligned and never compressed.
///
/// It holds no state and calls nothing: its parts are made once by its owner and handed
/// over. A hidden summary takes no room (the page hides it while there is nothing to say).
class FilterBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int searchMinimumWidth = 160;
    static constexpr int searchMaximumWidth = 240;
    /// Between the parts of a line.
    static constexpr int itemSpacing = 12;
    /// Between two controls.
    static constexpr int controlSpacing = 6;
    /// The least room before the summary.
    static constexpr int minimumGap = 8;
    /// Between the two lines.
    static constexpr int lineSpacing = 8;

    /// Takes over the widgets; `filters` stand in a row in this order.
    FilterBar(QWidget* search, const std::vector<QWidget*>& filters, QWidget* summary,
              QWidget* parent = nullptr);

    QWidget& search() const { return *search_; }
    /// The row of filter controls.
    QWidget& controls() const { return *controls_; }
    QWidget& summary() const { return *summary_; }

    /// Whether the bar stands on one line at `width`.
    bool fitsOnOneLine(int width) const;

private:
    class Arrangement;

    QWidget* search_;
    QWidget* controls_;
    QWidget* summary_;
};

} // namespace larkvale
