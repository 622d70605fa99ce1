// The first-run preview window on a sample day: while it reads, once it has read the
// switches, and as this desktop shows it, where no switch history is kept.
#include "Algorithm/ShippedPurposeTable.h"
#include "Pages/PastDayPreviewModel.h"
#include "Pages/Views/Gallery/PageSpecimens.h"
#include "Pages/Views/PastDayPreviewPage.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualMainQueue.h"

#include <QVBoxLayout>
#include <chrono>

namespace larkvale {

namespace {

const Calendar& sampleCalendar() {
    static const Calendar calendar("America/New_York");
    return calendar;
}

/// Wall-clock time `hour`:`minute` on `day` (0 today, -1 yesterday) of the sample day.
Date sampleTime(int day, int hour, int minute) {
    return *sampleCalendar().date(
        {.year = 2025, .month = 6, .day = 11 + day, .hour = hour, .minute = minute});
}

const PastDayApp code("code", "Visual Studio Code");
const PastDayApp firefox("firefox", "Firefox");
const PastDayApp terminal("org.gnome.Terminal", "Terminal");
const PastDayApp slack("slack", "Slack");
const PastDayApp figma("figma-linux", "Figma");
const PastDayApp files("org.gnome.Nautilus", "Files");

/// Reads that answer at once with the sample day, or never (the window stays loading).
class SampleReading final : public PastDayReading {
public:
    enum class Answers { never, withSwitches, withoutSwitches };

    explicit SampleReading(Answers answers) : answers_(answers) {}

    bool canReadFrontmostChanges() const override { return answers_ != Answers::withoutSwitches; }

    void readSystemHistory(const DateInterval& window, HistoryDone done) override {
        if (answers_ == Answers::never) {
            return;
        }
        PastDayHistory history{window};
        history.displayOnIntervals = {{sampleTime(-1, 14, 7), sampleTime(-1, 18, 40)},
                                      {sampleTime(-1, 20, 5), sampleTime(-1, 23, 10)},
                                      {sampleTime(0, 8, 25), sampleTime(0, 12, 10)},
                                      {sampleTime(0, 12, 55), sampleTime(0, 14, 7)}};
        history.videoPlaybacks = {
            VideoPlayback({sampleTime(-1, 21, 0), sampleTime(-1, 22, 20)}, "firefox")};
        history.openedApps = {slack, figma, files, firefox, terminal, code};
        done(history);
    }

    void readFrontmostChanges(const DateInterval&, ChangesDone done) override {
        if (answers_ == Answers::never) {
            return;
        }
        if (answers_ == Answers::withoutSwitches) {
            done(std::nullopt);
            return;
        }
        done(std::vector<FrontmostChange>{
            {sampleTime(-1, 14, 7), code},
            {sampleTime(-1, 15, 30), firefox},
            {sampleTime(-1, 16, 5), code},
            {sampleTime(-1, 17, 20), slack},
            {sampleTime(-1, 17, 50), terminal},
            {sampleTime(-1, 20, 5), firefox},
            {sampleTime(0, 8, 25), slack},
            {sampleTime(0, 8, 50), code},
            {sampleTime(0, 10, 40), figma},
            {sampleTime(0, 11, 30), terminal},
            {sampleTime(0, 12, 55), code},
            {sampleTime(0, 13, 40), files},
        });
    }

private:
    Answers answers_;
};

class ThemeIcons final : public ApplicationIcons {
public:
    std::optional<AppIconName> icon(std::string_view bundleIdentifier) const override {
        if (bundleIdentifier == "org.gnome.Terminal") {
            return AppIconName{"utilities-terminal"};
        }
        if (bundleIdentifier == "org.gnome.Nautilus") {
            return AppIconName{"system-file-manager"};
        }
        return AppIconName{std::string(bundleIdentifier)};
    }
};

/// The window's content with everything its model needs.
class PreviewStage final : public QWidget {
public:
    PreviewStage(FakeViewEnvironment& environment, SampleReading::Answers answers)
        : reading_(answers) {
        setFixedSize(PastDayPreviewPage::windowWidth, PastDayPreviewPage::windowHeight);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        page_ = new PastDayPreviewPage(
            PastDayPreviewModel::make(
                reading_, icons_, [] { return shippedPurposeTable(); }, clock_, queue_,
                sampleCalendar(), Locale("en_US")),
            [] {}, [] {}, environment);
        layout->addWidget(page_);
    }

    // The page and its model go before what the model reads from.
    ~PreviewStage() override { delete page_; }

private:
    ManualClock clock_{sampleTime(0, 14, 7)};
    ManualMainQueue queue_{clock_};
    SampleReading reading_;
    ThemeIcons icons_;
    PastDayPreviewPage* page_;
};

Specimen stage(std::string name, SampleReading::Answers answers, double settle) {
    return {std::move(name),
            [answers](FakeViewEnvironment& environment) {
                return new PreviewStage(environment, answers);
            },
            [settle](FakeViewEnvironment& environment) { environment.advance(Seconds(settle)); }};
}

} // namespace

std::vector<Specimen> pastDayPreviewSpecimens() {
    return {
        stage("past-day-preview-loading", SampleReading::Answers::never, 0.9),
        stage("past-day-preview", SampleReading::Answers::withSwitches, 2.5),
        stage("past-day-preview-without-switches", SampleReading::Answers::withoutSwitches, 2.5),
    };
}

} // namespace larkvale
