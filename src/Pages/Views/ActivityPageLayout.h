#pragma once

#include "Components/ViewEnvironment.h"

#include <QWidget>

namespace larkvale {

/// The arrangement of the Activity page: the meters on top, a divider, the filter bar, and
/// the stream taking all the rest. Only the stream grows with the page; the others keep
/// their natural heights.
///
/// It holds no state and calls nothing: its parts are made once by its owner and handed
/// over. A data table in the stream ends its scrolled content a margin above the bottom
/// while the table itself reaches the page's bottom edge.
class ActivityPageLayout : public QWidget {
    Q_OBJECT

public:
    static constexpr int spacing = 16;
    static constexpr int horizontalPadding = 24;
    static constexpr int topPadding = 20;
    static constexpr int streamBottomContentMargin = 16;

    /// Takes over the widgets.
    ActivityPageLayout(const ViewEnvironment& environment, QWidget* meters, QWidget* filters,
                       QWidget* stream, QWidget* parent = nullptr);

    QWidget& meters() const { return *meters_; }
    QWidget& filters() const { return *filters_; }
    QWidget& stream() const { return *stream_; }
    QWidget& divider() const { return *divider_; }

private:
    QWidget* meters_;
    QWidget* divider_;
    QWidget* filters_;
    QWidget* stream_;
};

} // namespace larkvale
