#pragma once

#include "Components/ViewEnvironment.h"

#include <QString>
#include <QWidget>

namespace larkvale {

class SectionTitle;

/// A titled chart with its own controls: the title, the range picker right after it and
/// the period navigator at the trailing edge in one row, the chart under them.
class ChartSection : public QWidget {
    Q_OBJECT

public:
    static constexpr int spacing = 10;
    static constexpr int rowSpacing = 12;

    /// Takes `picker`, `navigator` and `chart` as its children.
    ChartSection(const ViewEnvironment& environment, const QString& title, QWidget* picker,
                 QWidget* navigator, QWidget* chart, QWidget* parent = nullptr);

    SectionTitle& title() const { return *title_; }
    QWidget& picker() const { return *picker_; }
    QWidget& navigator() const { return *navigator_; }
    QWidget& chart() const { return *chart_; }

private:
    SectionTitle* title_;
    QWidget* picker_;
    QWidget* navigator_;
    QWidget* chart_;
};

} // namespace larkvale
