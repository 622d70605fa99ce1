#pragma once

#include "Components/Testing/FakeViewEnvironment.h"
#include "Core/AppSettings.h"
#include "Core/DerivedMinute.h"
#include "Core/Testing/InMemoryDerivedMinuteStore.h"
#include "Core/Testing/InMemoryEventStore.h"
#include "Core/Testing/InMemoryPurposeOverrideStore.h"
#include "Core/Testing/InMemorySessionMinuteStore.h"
#include "Pages/PastDays.h"
#include "Platform/Published.h"
#include "Platform/PublishedList.h"
#include "Platform/Testing/InlineBackgroundTasks.h"
#include "Platform/Testing/ManualClock.h"

#include <QWidget>
#include <memory>
#include <vector>

namespace larkvale {

/// A month of made-up but plausible work up to Thursday 27 March 2025, 16:20 (UTC, weeks
/// from Monday): focused editing, research, mail and chat, meetings, a lunch break, quiet
/// weekends with an evening of video now and then. The same day always looks the same.
/// Page models read it as they read the derivation: today live, past days on request.
class SampleActivity {
public:
    /// Page models made over it deliver on `environment`'s main queue.
    explicit SampleActivity(FakeViewEnvironment& environment);
    SampleActivity(const SampleActivity&) = delete;
    SampleActivity& operator=(const SampleActivity&) = delete;

    static const Calendar& calendar();
    static Date now();
    /// The minutes of the day starting at `dayStart`, up to `until`.
    static std::vector<DerivedMinute> day(Date dayStart, Date until);

    DerivedDaySource source();
    PageServices services() { return {mainQueue_, background_, clock_}; }
    const Published<AppSettings>& settings() const { return settings_; }

    /// Hands over what the models read and posted, until nothing is left.
    static void deliver(FakeViewEnvironment& environment);

private:
    ManualMainQueue& mainQueue_;
    ManualClock clock_;
    InlineBackgroundTasks background_;
    InMemoryEventStore eventLog_;
    InMemorySessionMinuteStore minuteLog_;
    InMemoryDerivedMinuteStore dayFiles_;
    InMemoryPurposeOverrideStore overrides_;
    Publisher<AppSettings> settings_;
    std::shared_ptr<DayDerivation> history_;
    ListPublisher<DerivedMinute> today_;
};

/// A page specimen: the page and the sample it shows. The page goes first, since its model
/// follows the sample's lists.
class SampleFrame : public QWidget {
    Q_OBJECT

public:
    SampleFrame(std::unique_ptr<SampleActivity> sample, QSize size);
    ~SampleFrame() override;

    SampleActivity& sample() const { return *sample_; }
    /// Takes `page` as the frame's only content.
    void setPage(QWidget* page);

private:
    std::unique_ptr<SampleActivity> sample_;
    QWidget* page_ = nullptr;
};

} // namespace larkvale
