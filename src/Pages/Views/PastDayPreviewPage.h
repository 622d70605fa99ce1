#pragma once

#include "Components/ViewEnvironment.h"
#include "Components/Views/KeyedWidgets.h"
#include "Pages/PastDayPreviewModel.h"
#include "Platform/Connection.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace larkvale {

class AppIconGrid;
class AppUsageList;
class DayRibbonView;
class EmptyState;
class HeadlineNumberView;
class IconStatTile;
class PastDayPreviewLayout;
class PastDayPreviewSection;
class PurposeShareBar;
class PushButton;
class StatusLine;

/// The first-run window's content: what the preview model shows of the last 24 hours, in
/// the preview layout. Every showing of the page starts a fresh load; "Get Started" asks
/// the owner to close the window, and the owner hears when the page goes away however the
/// window was closed. Holds no state of its own beyond its widgets.
class PastDayPreviewPage : public QWidget {
    Q_OBJECT

public:
    static constexpr std::string_view windowIdentifier = "past-day-preview";
    /// The window's content size.
    static constexpr int windowWidth = 720;
    static constexpr int windowHeight = 780;

    static constexpr std::string_view eyebrow = "WELCOME TO LARKVALE";
    static constexpr std::string_view title = "Here's your last 24 hours";
    static constexpr std::string_view headlineLabel = "screen time";
    static constexpr std::string_view purposesTitle = "Where your time went";
    static constexpr std::string_view openedAppsTitle = "Apps you opened";
    static constexpr std::string_view noteSymbol = "lock.shield.fill";
    static constexpr std::string_view noteTitle = "No data was sent to our servers";
    static constexpr std::string_view noteMessage =
        "Built on this computer just now. Not saved, not uploaded.";
    static constexpr std::string_view getStartedTitle = "Get Started";
    /// Where a day with nothing to show would be: what the preview is made from, and why it
    /// found nothing.
    static constexpr std::string_view nothingSymbol = "clock";
    static constexpr std::string_view nothingTitle = "Nothing to replay yet";
    static constexpr std::string_view nothingMessage =
        "The preview is built from what this computer already keeps: the system journal's "
        "start-up, sleep and wake times and your recently used files. Neither holds anything "
        "from the last 24 hours that your account can read.";

    /// `dismiss` closes the window the page is in ("Get Started"); `onClose` runs whenever
    /// the page goes away (closed by any means, not minimized).
    PastDayPreviewPage(std::shared_ptr<PastDayPreviewModel> model, std::function<void()> dismiss,
                       std::function<void()> onClose, ViewEnvironment& environment,
                       QWidget* parent = nullptr);

    PastDayPreviewLayout& layout() const { return *layout_; }
    HeadlineNumberView& headline() const { return *headline_; }
    DayRibbonView& ribbon() const { return *ribbon_; }
    StatusLine& status() const { return *status_; }
    /// The tile of `kind`, or null when the display has none.
    IconStatTile* tile(PastDayTile::Kind kind) const;
    /// The breakdown slot and its two sections; at most one shows.
    QWidget& breakdown() const { return *breakdown_; }
    PastDayPreviewSection& purposesSection() const { return *purposes_; }
    PastDayPreviewSection& openedAppsSection() const { return *openedApps_; }
    EmptyState& nothingToReplay() const { return *nothingToReplay_; }
    PurposeShareBar& shareBar() const { return *shareBar_; }
    AppUsageList& appList() const { return *appList_; }
    AppIconGrid& iconGrid() const { return *iconGrid_; }
    PushButton& getStartedButton() const { return *getStarted_; }

    QSize sizeHint() const override { return {windowWidth, windowHeight}; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void present(const PastDayPreviewDisplay& display);
    void showBreakdown(const PastDayPreviewDisplay::Breakdown& breakdown);

    std::shared_ptr<PastDayPreviewModel> model_;
    std::function<void()> dismiss_;
    std::function<void()> onClose_;
    ViewEnvironment& environment_;
    PastDayPreviewLayout* layout_ = nullptr;
    HeadlineNumberView* headline_ = nullptr;
    DayRibbonView* ribbon_ = nullptr;
    StatusLine* status_ = nullptr;
    // Looked up from const accessors.
    mutable std::optional<KeyedWidgets<PastDayTile::Kind>> tiles_;
    QWidget* breakdown_ = nullptr;
    PastDayPreviewSection* purposes_ = nullptr;
    PastDayPreviewSection* openedApps_ = nullptr;
    EmptyState* nothingToReplay_ = nullptr;
    PurposeShareBar* shareBar_ = nullptr;
    AppUsageList* appList_ = nullptr;
    AppIconGrid* iconGrid_ = nullptr;
    PushButton* getStarted_ = nullptr;
    Connection displayChange_;
};

} // namespace larkvale
