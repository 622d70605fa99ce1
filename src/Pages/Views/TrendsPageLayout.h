#pragma once

#include "Components/ViewEnvironment.h"
#include "Pages/Views/PageScrollFrame.h"

#include <vector>

namespace larkvale {

class PageSection;

/// The trends page's frame: the charts, then the bests and streaks, then the
/// recommendations, all scrolling together.
class TrendsPageLayout : public PageScrollFrame {
    Q_OBJECT

public:
    static constexpr auto bestsAndStreaksTitle = "Bests and streaks";
    static constexpr auto recommendationsTitle = "Recommendations";
    /// Between the views of the bests and streaks.
    static constexpr int bestsAndStreaksSpacing = 18;

    /// Takes every widget given as its child; each of `charts` is a block of its own.
    TrendsPageLayout(const ViewEnvironment& environment, std::vector<QWidget*> charts,
                     std::vector<QWidget*> bestsAndStreaks, QWidget* recommendations,
                     QWidget* parent = nullptr);

    const std::vector<QWidget*>& charts() const { return charts_; }
    PageSection& bestsAndStreaks() const { return *bestsAndStreaks_; }
    PageSection& recommendations() const { return *recommendations_; }

private:
    std::vector<QWidget*> charts_;
    PageSection* bestsAndStreaks_;
    PageSection* recommendations_;
};

} // namespace larkvale
