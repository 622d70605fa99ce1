// The stats and trends pages over a sample month: each in the ranges that show it best, and
// while it reads.
#include "Algorithm/AlgorithmVersion.h"
#include "Components/Testing/FakeViewEnvironment.h"
#include "Core/AppSettings.h"
#include "Core/DerivedMinute.h"
#include "Core/Testing/InMemoryDerivedMinuteStore.h"
#include "Core/Testing/InMemoryEventStore.h"
#include "Core/Testing/InMemoryPurposeOverrideStore.h"
#include "Core/Testing/InMemorySessionMinuteStore.h"
#include "Pages/PastDays.h"
#include "Pages/Support/DayDerivation.h"
#include "Pages/Views/Gallery/PageSpecimens.h"
#include "Pages/Views/StatsPage.h"
#include "Pages/Views/TrendsPage.h"
#include "Platform/Published.h"
#include "Platform/PublishedList.h"
#include "Platform/Testing/InlineBackgroundTasks.h"
#include "Platform/Testing/ManualClock.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace larkvale {

namespace {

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

// Numbers in [0, 1) from a seed: the same day always draws the same ones.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 1) {}

    double next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) * 0x1.0p-53;
    }
    int between(int low, int high) { return low + static_cast<int>(next() * (high - low + 1)); }

private:
    std::uint64_t state_;
};

// One kind of stretch of work: where it happens, what it is for and how it feels.
struct Kind {
    const char* app;
    Purpose purpose;
    Mode mode;
    Mode other;
    double intensity;
    // Minutes, shortest and longest.
    int shortest;
    int longest;
    // How often it is picked.
    double weight;
    // Whether it builds up focus the longer it lasts.
    bool deep;
    // How much switching it brings.
    double chaos;
};

constexpr std::array<Kind, 10> kinds = {{
    {"Text Editor", Purpose::build, Mode::typing, Mode::scrolling, 0.75, 25, 85, 4.0, true, 0.1},
    {"Terminal", Purpose::build, Mode::typing, Mode::clicking, 0.6, 8, 25, 1.5, true, 0.2},
    {"Firefox", Purpose::research, Mode::scrolling, Mode::navigating, 0.45, 10, 40, 2.0, false,
     0.35},
    {"Thunderbird", Purpose::communicate, Mode::typing, Mode::clicking, 0.5, 5, 20, 1.3, false,
     0.5},
    {"Element", Purpose::communicate, Mode::typing, Mode::navigating, 0.45, 4, 15, 1.2, false, 0.6},
    {"Jitsi Meet", Purpose::meet, Mode::talking, Mode::talking, 0.3, 25, 55, 0.8, false, 0.1},
    {"LibreOffice Writer", Purpose::write, Mode::typing, Mode::scrolling, 0.65, 15, 40, 1.0, true,
     0.15},
    {"LibreOffice Calc", Purpose::analyze, Mode::clicking, Mode::typing, 0.55, 10, 30, 0.8, false,
     0.3},
    {"Firefox", Purpose::browse, Mode::navigating, Mode::scrolling, 0.35, 5, 15, 0.7, false, 0.7},
    {"Files", Purpose::unknown, Mode::clicking, Mode::idle, 0.25, 3, 8, 0.4, false, 0.4},
}};

const Kind& pick(Dice& dice) {
    double total = 0;
    for (const Kind& kind : kinds) {
        total += kind.weight;
    }
    double roll = dice.next() * total;
    for (const Kind& kind : kinds) {
        if ((roll -= kind.weight) < 0) {
            return kind;
        }
    }
    return kinds.front();
}

constexpr Kind evening = {
    "Firefox", Purpose::entertainment, Mode::watching, Mode::scrolling, 0.2, 40, 110, 0, false,
    0.2};
constexpr Kind lunch = {nullptr, Purpose::unknown, Mode::absent, Mode::absent, 0, 35, 55, 0, false,
                        0};

DerivedMinute minuteOf(const Kind& kind, Date start, int into, Dice& dice) {
    const double roll = dice.next();
    Mode mode = kind.mode;
    if (kind.mode != Mode::absent && kind.mode != Mode::talking && kind.mode != Mode::watching) {
        mode = roll < 0.68 ? kind.mode : (roll < 0.9 ? kind.other : Mode::pausing);
    }
    if (mode == Mode::absent) {
        return DerivedMinute(start, mode, 0, Purpose::unknown, std::nullopt, 0, MinuteSignals::none,
                             MinuteMeters::none, AlgorithmVersion::current);
    }
    const double wobble = 0.85 + 0.3 * dice.next();
    const double intensity = mode == Mode::pausing ? 0.1 : std::min(1.0, kind.intensity * wobble);
    const double buildUp = kind.deep ? std::min(0.95, 0.15 + 0.02 * into) : 0.2;
    MinuteMeters meters{std::min(1.0, buildUp * wobble),
                        std::min(1.0, (kind.deep ? 0.7 : 0.45) * wobble),
                        std::min(1.0, (kind.deep ? 0.2 + 0.5 * buildUp : 0.25) * wobble),
                        std::min(1.0, kind.chaos * (0.7 + 0.6 * dice.next()))};
    const std::int64_t characters =
        mode == Mode::typing ? static_cast<std::int64_t>(40 + 160 * intensity) : 0;
    return DerivedMinute(start, mode, intensity,
                         // A few minutes of every kind are not clear about what they were for.
                         dice.next() < 0.06 ? Purpose::unknown : kind.purpose,
                         std::string(kind.app), characters, MinuteSignals::none, meters,
                         AlgorithmVersion::current);
}

// Appends a stretch of `kind` from `start`, `length` minutes long, none at `until` or later.
void add(std::vector<DerivedMinute>& minutes, const Kind& kind, Date start, int length, Date until,
         Dice& dice) {
    for (int i = 0; i < length; ++i) {
        const Date at = start + std::chrono::minutes(i);
        if (at + std::chrono::minutes(1) > until) {
            return;
        }
        minutes.push_back(minuteOf(kind, at, i, dice));
    }
}

SampleActivity::SampleActivity(FakeViewEnvironment& environment)
    : mainQueue_(environment.mainQueue()), clock_(now()), dayFiles_(calendar()),
      history_(std::make_shared<DayDerivation>(
          eventLog_, minuteLog_, dayFiles_, overrides_, [] { return AppSettings(); }, calendar())) {
    const Date todayStart = calendar().startOfDay(now());
    today_.assign(day(todayStart, now()));
}

const Calendar& SampleActivity::calendar() {
    static const Calendar calendar("UTC", 2, 4);
    return calendar;
}

Date SampleActivity::now() {
    return *calendar().date({.year = 2025, .month = 3, .day = 27, .hour = 16, .minute = 20});
}

std::vector<DerivedMinute> SampleActivity::day(Date dayStart, Date until) {
    const auto components = calendar().components(dayStart);
    Dice dice(static_cast<std::uint64_t>(*components.year * 400 + *components.month * 31 +
                                         *components.day));
    std::vector<DerivedMinute> minutes;
    const auto clock = [&](double hours) {
        return dayStart + std::chrono::minutes(static_cast<int>(hours * 60));
    };
    if (calendar().isDateInWeekend(dayStart)) {
        if (dice.next() < 0.45) {
            add(minutes, evening, clock(19.5 + dice.next() * 1.5),
                dice.between(evening.shortest, evening.longest), until, dice);
        }
        return minutes;
    }
    const bool isFriday = calendar().weekday(dayStart) == 6;
    const Date end = clock((isFriday ? 15.5 : 17.0) + dice.next() * 1.5);
    const Date lunchAt = clock(12.0 + dice.next() * 0.75);
    bool hadLunch = false;
    bool hadStandUp = false;
    Date at = clock(8.3 + dice.next());
    while (at < end) {
        const Kind* kind = &pick(dice);
        if (!hadStandUp && at >= clock(9.9)) {
            // The daily stand-up, short.
            static constexpr Kind standUp = {
                "Jitsi Meet", Purpose::meet, Mode::talking, Mode::talking, 0.3, 12, 20, 0, false,
                0.1};
            kind = &standUp;
            hadStandUp = true;
        } else if (!hadLunch && at >= lunchAt) {
            kind = &lunch;
            hadLunch = true;
        }
        const int length = dice.between(kind->shortest, kind->longest);
        add(minutes, *kind, at, length, std::min(until, end), dice);
        at += std::chrono::minutes(length);
    }
    return minutes;
}

DerivedDaySource SampleActivity::source() {
    return {today_, history_, [](std::span<const DateInterval> days, Date until) {
                std::vector<DayMinutes> read;
                for (const DateInterval& dayInterval : days) {
                    read.emplace_back(dayInterval.start,
                                      day(dayInterval.start, std::min(until, dayInterval.end)));
                }
                return read;
            }};
}

void SampleActivity::deliver(FakeViewEnvironment& environment) {
    environment.mainQueue().runPending();
    // A block that grew is laid out from the inside out, one level per pass, before the
    // scroll area learns the column's new height: as many passes as the event loop would
    // have run by the time the user looks.
    for (int pass = 0; pass < 8; ++pass) {
        QApplication::processEvents();
    }
}

SampleFrame::SampleFrame(std::unique_ptr<SampleActivity> sample, QSize size)
    : sample_(std::move(sample)) {
    setFixedSize(size);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

SampleFrame::~SampleFrame() {
    delete page_;
}

void SampleFrame::setPage(QWidget* page) {
    page_ = page;
    layout()->addWidget(page);
}

std::function<QWidget*(FakeViewEnvironment&)> statsPage(TrendRange range, int height) {
    return [range, height](FakeViewEnvironment& environment) -> QWidget* {
        auto* frame =
            new SampleFrame(std::make_unique<SampleActivity>(environment), QSize(960, height));
        const auto model = StatsPageModel::create(
            frame->sample().source(), frame->sample().settings(), frame->sample().services());
        model->setRange(range);
        frame->setPage(new StatsPage(model, environment));
        return frame;
    };
}

QWidget* trendsPage(FakeViewEnvironment& environment, int height) {
    auto* frame =
        new SampleFrame(std::make_unique<SampleActivity>(environment), QSize(960, height));
    const auto model = TrendsPageModel::create(frame->sample().source(), frame->sample().settings(),
                                               frame->sample().services());
    model->setRange(TrendRange::day, TrendChart::mode);
    model->setRange(TrendRange::month, TrendChart::purpose);
    model->setRange(TrendRange::week, TrendChart::signals);
    frame->setPage(new TrendsPage(model, environment));
    return frame;
}

} // namespace

std::vector<Specimen> statsPageSpecimens() {
    return {
        {"stats-page-month", statsPage(TrendRange::month, 1540), SampleActivity::deliver},
        {"stats-page-today", statsPage(TrendRange::day, 1500), SampleActivity::deliver},
        // Nothing handed over: the month's days are still being read.
        {"stats-page-loading", statsPage(TrendRange::month, 420), {}},
    };
}

std::vector<Specimen> trendsPageSpecimens() {
    return {
        {"trends-page",
         [](FakeViewEnvironment& environment) { return trendsPage(environment, 1300); },
         SampleActivity::deliver},
        // Nothing handed over: the last 30 days are still being read.
        {"trends-page-loading",
         [](FakeViewEnvironment& environment) { return trendsPage(environment, 420); },
         {}},
    };
}

} // namespace larkvale
