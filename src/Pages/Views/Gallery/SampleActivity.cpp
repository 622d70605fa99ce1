#include "Pages/Views/Gallery/SampleActivity.h"

#include "Algorithm/AlgorithmVersion.h"
#include "Pages/Support/DayDerivation.h"

#include <QApplication>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace larkvale {

namespace {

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

} // namespace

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
                std::vector<std::vector<DerivedMinute>> read;
                for (const DateInterval& dayInterval : days) {
                    read.push_back(day(dayInterval.start, std::min(until, dayInterval.end)));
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

} // namespace larkvale
