#pragma once

#include "Components/ShownValue.h"
#include "Components/StatTileModel.h"
#include "Components/Views/FilledPanel.h"

namespace larkvale {

class ElidedLabel;
class HighlightBadge;

/// One figure: a small title, the value (one line, cut short with "…"), a caption and,
/// when the model has one, a highlight badge at the trailing edge that never gives way.
/// One accessibility element.
///
/// Children carry object names: "title", "value", "caption", "highlight".
class StatTile : public FilledPanel {
    Q_OBJECT

public:
    StatTile(const ViewEnvironment& environment, StatTileModel model, QWidget* parent = nullptr);

    /// Changes the widgets only when the model differs.
    ValueChange setModel(StatTileModel model);
    const StatTileModel& model() const { return model_.get(); }

private:
    void display(const StatTileModel& model);

    ShownValue<StatTileModel> model_;
    ElidedLabel* title_;
    ElidedLabel* value_;
    ElidedLabel* caption_;
    HighlightBadge* highlight_;
};

/// A short text in the accent colour on a capsule of the accent at 15 %, reaching 1 point
/// above and below the text; always its full size.
class HighlightBadge : public ComponentWidget {
    Q_OBJECT

public:
    HighlightBadge(const ViewEnvironment& environment, const QString& text,
                   QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    /// The top of the badge to its text's baseline.
    double ascent() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

} // namespace larkvale
