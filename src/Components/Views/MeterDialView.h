#pragma once

#include "Components/AnimatedValue.h"
#include "Components/DisplayLocale.h"
#include "Components/MeterDial.h"
#include "Components/ShownValue.h"
#include "Components/TextStyle.h"
#include "Components/Views/ComponentWidget.h"
#include "Components/Views/KeyedWidgets.h"

#include <QHBoxLayout>
#include <QPainter>

namespace larkvale {

/// One meter's gauge with its score in the middle and its icon and title under it. A new
/// dial shows its score at once; a later score runs there over 0.6 s, arcs, number and
/// title colour together.
class MeterDialView : public ComponentWidget {
    Q_OBJECT

public:
    static constexpr TextStyle scoreStyle =
        TextStyle::font(FontRole::title).weighted(FontWeight::semibold).tabular();
    static constexpr TextStyle titleStyle = TextStyle::font(FontRole::subheadline);

    MeterDialView(const ViewEnvironment& environment, MeterDial::Model model,
                  QWidget* parent = nullptr, DisplayLocale locale = DisplayLocale::current());

    void setModel(MeterDial::Model model);
    const MeterDial::Model& model() const { return model_.get(); }
    /// The score the gauge shows now.
    double displayedScore() const { return score_.value(); }
    bool isAnimating() const { return score_.isAnimating(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    /// The gauge (arcs and score) centred on `centre`.
    static void paintGauge(QPainter& painter, QPointF centre, double score, const ColorToken& color,
                           const Theme& theme, const DisplayLocale& locale);
    /// The whole dial, gauge over label, filling `rect`'s width from its top.
    static void paint(QPainter& painter, const QRectF& rect, const MeterDial::Model& model,
                      double score, const Theme& theme, const DisplayLocale& locale);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DisplayLocale locale_;
    ShownValue<MeterDial::Model> model_;
    AnimatedValue score_;
};

/// The meters' dials in one centred row, each kept by its id: a score change of a listed id
/// animates, a new id gets a new dial showing its score at once.
class MeterDialRowView : public ComponentWidget {
    Q_OBJECT

public:
    explicit MeterDialRowView(const ViewEnvironment& environment, QWidget* parent = nullptr,
                              DisplayLocale locale = DisplayLocale::current());

    void setDials(const std::vector<MeterDial::Model>& dials);
    /// The dial showing `id`, or null.
    MeterDialView* dial(const std::string& id);
    std::size_t count() const { return dials_.size(); }

private:
    DisplayLocale locale_;
    QHBoxLayout* layout_;
    KeyedWidgets<std::string> dials_;
};

} // namespace larkvale
