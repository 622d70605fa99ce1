#pragma once

#include "Components/Views/ComponentWidget.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace larkvale {

class KitButton;

/// A row of segments in a rounded track, one of them chosen and drawn raised. Clicking a
/// segment, or Left and Right while it has focus, chooses. Its accessible name is its title.
class SegmentedControl : public ComponentWidget {
    Q_OBJECT

public:
    SegmentedControl(const ViewEnvironment& environment, const QString& title,
                     QWidget* parent = nullptr);

    /// Replaces the segments (when the labels differ) and shows `chosen` (-1: none).
    void setSegments(const QStringList& labels, int chosen);
    /// Shows `index` chosen without calling onChoose.
    void setChosen(int index);
    int chosen() const { return chosen_; }
    /// Called with the index the user chose.
    void setOnChoose(std::function<void(int)> action) { onChoose_ = std::move(action); }

    /// The segment at `index`.
    KitButton& segment(int index) const;
    int count() const { return static_cast<int>(segments_.size()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    class Segment;
    void choose(int index);
    void placeSegments();

    QStringList labels_;
    std::vector<Segment*> segments_;
    int chosen_ = -1;
    std::function<void(int)> onChoose_;
    bool keyboardFocus_ = false;
};

} // namespace larkvale
