#pragma once

#include "Pages/Views/PageScrollFrame.h"

#include <vector>

namespace larkvale {

/// The stats page's frame: the range picker and period navigator side by side at the
/// leading edge, then the sections, all scrolling together.
class StatsPageLayout : public PageScrollFrame {
    Q_OBJECT

public:
    static constexpr int controlSpacing = 12;

    /// Takes every widget given as its child; each of `sections` is a block of its own.
    StatsPageLayout(QWidget* picker, QWidget* navigator, std::vector<QWidget*> sections,
                    QWidget* parent = nullptr);

    /// The row of the picker and the navigator.
    QWidget& controls() const { return *controls_; }
    const std::vector<QWidget*>& sections() const { return sections_; }

private:
    QWidget* controls_;
    std::vector<QWidget*> sections_;
};

} // namespace larkvale
