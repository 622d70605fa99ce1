#include "Pages/PastDayPreviewModel.h"

#include "Algorithm/PastDaySummarizer.h"

#include <chrono>
#include <utility>

namespace larkvale {

namespace {

DateInterval windowEndingAt(Date end) {
    return {end - std::chrono::duration_cast<Date::duration>(PastDayPreviewModel::windowDuration),
            end};
}

PastDayAppHistoryState appHistoryState(const std::optional<PastDaySummary>& summary,
                                       bool isReadingAppHistory) {
    if (summary && summary->hasAppHistory) {
        return PastDayAppHistoryState::available;
    }
    return isReadingAppHistory ? PastDayAppHistoryState::reading
                               : PastDayAppHistoryState::unavailable;
}

} // namespace

std::shared_ptr<PastDayPreviewModel>
PastDayPreviewModel::make(PastDayReading& reader, const ApplicationIcons& icons,
                          PurposeTableProvider purposeTable, const Clock& clock,
                          const MainQueue& mainQueue, Calendar calendar, Locale locale) {
    return std::shared_ptr<PastDayPreviewModel>(
        new PastDayPreviewModel(reader, icons, std::move(purposeTable), clock, mainQueue,
                                std::move(calendar), std::move(locale)));
}

PastDayPreviewModel::PastDayPreviewModel(PastDayReading& reader, const ApplicationIcons& icons,
                                         PurposeTableProvider purposeTable, const Clock& clock,
                                         const MainQueue& mainQueue, Calendar calendar,
                                         Locale locale)
    : reader_(reader), icons_(icons), purposeTable_(std::move(purposeTable)), clock_(clock),
      mainQueue_(mainQueue), text_(std::move(calendar), std::move(locale)) {
    display_.set(display(std::nullopt, windowEndingAt(clock_.now()), true, text_,
                         reader_.canReadFrontmostChanges()));
}

PastDayPreviewDisplay PastDayPreviewModel::display(const std::optional<PastDaySummary>& summary,
                                                   const DateInterval& window,
                                                   bool isReadingAppHistory,
                                                   const PastDayPreviewText& text,
                                                   bool keepsAppSwitches) {
    const bool isEmpty = summary && summary->isEmpty();
    const PastDayAppHistoryState appHistory = appHistoryState(summary, isReadingAppHistory);
    PastDayPreviewDisplay shown;
    shown.window = window;
    shown.subtitle = std::string(isEmpty ? emptySubtitle : subtitle);
    shown.isLoadingSystemHistory = !summary;
    shown.isEmpty = isEmpty;
    shown.screenTime = summary ? summary->screenTime : Seconds(0);
    if (summary) {
        shown.ribbonSegments = text.ribbonSegments(*summary);
        shown.videoIntervals = text.videoIntervals(*summary);
    }
    shown.axisLabels = text.axisLabels(window);
    shown.nightIntervals = text.nightIntervals(window);
    if (!isEmpty && appHistory == PastDayAppHistoryState::reading) {
        shown.statusText =
            std::string(keepsAppSwitches ? readingStatus : readingWithoutSwitchesStatus);
        shown.isStatusInProgress = true;
    } else if (!isEmpty && summary && appHistory == PastDayAppHistoryState::unavailable) {
        // Without a switch history the page says what it cannot tell, rather than leaving
        // the missing time per application unexplained.
        shown.statusText = std::string(unavailableStatus);
    }
    shown.tiles = text.tiles(summary, appHistory);
    shown.breakdown = breakdown(summary, appHistory);
    return shown;
}

PastDayPreviewDisplay::Breakdown
PastDayPreviewModel::breakdown(const std::optional<PastDaySummary>& summary,
                               PastDayAppHistoryState appHistory) {
    if (!summary || summary->isEmpty() || appHistory == PastDayAppHistoryState::reading) {
        return PastDayPreviewDisplay::Hidden{};
    }
    if (appHistory == PastDayAppHistoryState::available && !summary->appUsages.empty()) {
        return PastDayPreviewDisplay::Purposes{PastDayPreviewText::purposeShares(*summary),
                                               PastDayPreviewText::appRows(*summary)};
    }
    if (!summary->openedApps.empty()) {
        PastDayPreviewDisplay::OpenedApps opened;
        for (const PastDayApp& app : summary->openedApps) {
            opened.apps.push_back({app.bundleIdentifier, app.name});
        }
        return opened;
    }
    return PastDayPreviewDisplay::Hidden{};
}

void PastDayPreviewModel::load() {
    assertMainThread(mainQueue_);
    // An older load's reads may still be running; their answers no longer match.
    const std::uint64_t generation = ++loadGeneration_;
    const DateInterval window = windowEndingAt(clock_.now());
    running_ = RunningLoad{generation, window, reader_.canReadFrontmostChanges()};
    display_.set(display(std::nullopt, window, true, text_, running_->keepsAppSwitches));
    const std::weak_ptr<PastDayPreviewModel> model = weak_from_this();
    // The switches are asked for first, so that both reads overlap.
    reader_.readFrontmostChanges(
        window, [model, generation](std::optional<std::vector<FrontmostChange>> changes) {
            if (const auto target = model.lock()) {
                target->frontmostChangesRead(generation, std::move(changes));
            }
        });
    reader_.readSystemHistory(window, [model, generation](PastDayHistory history) {
        if (const auto target = model.lock()) {
            target->systemHistoryRead(generation, std::move(history));
        }
    });
}

void PastDayPreviewModel::systemHistoryRead(std::uint64_t generation, PastDayHistory history) {
    assertMainThread(mainQueue_);
    if (!running_ || running_->generation != generation || running_->history) {
        return;
    }
    history.frontmostChanges.reset();
    running_->history = std::move(history);
    publish(*running_->history, *running_, true);
    finishIfComplete();
}

void PastDayPreviewModel::frontmostChangesRead(
    std::uint64_t generation, std::optional<std::vector<FrontmostChange>> changes) {
    assertMainThread(mainQueue_);
    if (!running_ || running_->generation != generation || running_->changes) {
        return;
    }
    running_->changes = std::move(changes);
    finishIfComplete();
}

void PastDayPreviewModel::finishIfComplete() {
    if (!running_ || !running_->history || !running_->changes) {
        return;
    }
    RunningLoad done = std::move(*running_);
    running_.reset();
    done.history->frontmostChanges = std::move(*done.changes);
    publish(*done.history, done, false);
}

void PastDayPreviewModel::publish(const PastDayHistory& history, const RunningLoad& load,
                                  bool isReadingAppHistory) {
    const PastDaySummary summary = PastDaySummarizer::summarize(history, purposeTable_());
    display_.set(display(summary, load.window, isReadingAppHistory, text_, load.keepsAppSwitches));
}

std::optional<AppIconName> PastDayPreviewModel::icon(const std::string& bundleIdentifier) {
    assertMainThread(mainQueue_);
    if (const auto cached = iconCache_.find(bundleIdentifier); cached != iconCache_.end()) {
        return cached->second;
    }
    std::optional<AppIconName> found = icons_.icon(bundleIdentifier);
    iconCache_.emplace(bundleIdentifier, found);
    return found;
}

} // namespace larkvale
