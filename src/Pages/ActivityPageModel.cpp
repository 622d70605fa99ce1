#include "Pages/ActivityPageModel.h"

#include "Components/Palette.h"
#include "Core/AppSettings.h"
#include "Core/Blocklist.h"
#include "Core/ContextMetric.h"
#include "Core/ErrorReporter.h"
#include "Core/MediaStream.h"
#include "Core/SessionLedger.h"
#include "Pages/Locale.h"
#include "Pages/Overloaded.h"
#include "Pages/StreamRowText.h"
#include "Pages/WeakModel.h"
#include "Platform/HeapMemory.h"
#include "Storage/BlocklistPurge.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <numeric>
#include <unordered_map>
#include <utility>

namespace larkvale {

namespace {

constexpr Seconds minuteLead{60};

struct DialLook {
    Meter meter;
    const char* title;
    const char* symbol;
    double Meters::*score;
};

constexpr DialLook dialLooks[] = {
    {Meter::lockedIn, "Locked-in", "flame.fill", &Meters::lockedIn},
    {Meter::productivity, "Productivity", "square.stack.3d.up.fill", &Meters::productivity},
    {Meter::deepInThought, "Deep in thought", "brain", &Meters::deepInThought},
    {Meter::chaos, "Chaos", "shuffle", &Meters::chaos},
};

// The minutes of the days before today that sessions starting at `earliest` may hold: a
// minute begins up to a minute before its session's first event.
std::optional<DateInterval> minutesWindow(std::optional<Date> earliest, Date todayStart) {
    if (!earliest) {
        return std::nullopt;
    }
    const Date start = *earliest - std::chrono::duration_cast<Date::duration>(minuteLead);
    if (!(start < todayStart)) {
        return std::nullopt;
    }
    return DateInterval{start, todayStart};
}

std::optional<Date> earliestOf(const std::vector<Event>& events, std::optional<Date> earliest) {
    for (const Event& event : events) {
        if (!earliest || event.date < *earliest) {
            earliest = event.date;
        }
    }
    return earliest;
}

// The cache's events lie among blocks still in use: only a trim gives their pages back.
void releasePagingMemory(EventStore& events) {
    events.releasePagingCache();
    HeapMemory::releaseFreePages();
}

} // namespace

std::shared_ptr<ActivityPageModel> ActivityPageModel::make(Sources sources, Services services) {
    auto model = std::make_shared<ActivityPageModel>(Passkey{}, sources, std::move(services));
    model->self_ = model;
    model->start();
    return model;
}

ActivityPageModel::ActivityPageModel(Passkey, Sources sources, Services services)
    : sources_(sources), services_(std::move(services)),
      todayMinutesChanged_(
          sources_.coordinator.todayBucketsChanged().connect([this](const ListChange& change) {
              if (change.kind != ListChange::Kind::appended) {
                  restartsStream_ = true;
              }
          })),
      stream_({[this](const StreamRow& row) { return actions(row); },
               services_.showAccessibilitySettings}),
      subscriptions_(services_.mainQueue) {}

void ActivityPageModel::start() {
    assertMainThread(services_.mainQueue);
    enqueue(ReadPage{});
    updateMeterDials(sources_.coordinator.meters().value());
    rebuildRows();

    const auto self = self_.lock();
    subscriptions_.follow(
        sources_.recordedEvents, self,
        [](ActivityPageModel& model, const Event& event) { model.receive(event); });
    // Today's minutes changed; they are read at the rebuild.
    subscriptions_.forward(
        self, [](ActivityPageModel& model) { model.rebuildRows(); },
        sources_.coordinator.todayBucketsChanged());
    subscriptions_.follow(
        sources_.coordinator.meters(), Delivery::everyValue, self,
        [](ActivityPageModel& model, const Meters& meters) { model.updateMeterDials(meters); });
    // A blocklist changed here or on the Settings page: the logs may have been purged.
    subscriptions_.follow(
        sources_.settings.settings(),
        [](const AppSettings& settings) { return settings.blocklist(); }, Delivery::changes, self,
        [](ActivityPageModel& model, const Blocklist&) { model.reloadFromStore(); });
    // Another page's purge ends later than the blocklist change: read the stream again
    // from what it left. After its own purge the model reloads already.
    if (services_.logRewrites != nullptr) {
        subscriptions_.follow(services_.logRewrites->rewritten(), self,
                              [](ActivityPageModel& model, const void* by) {
                                  if (by != &model) {
                                      model.reloadFromStore();
                                  }
                              });
    }
}

void ActivityPageModel::setFilters(ActivityFilters filters) {
    if (filters_.setIfChanged(std::move(filters))) {
        rebuildRows();
    }
}

Binding<bool> ActivityPageModel::kindBinding(ActivityRowKind kind) {
    return WeakModel<ActivityPageModel>(self_.lock())
        .binding<bool>(
            true,
            [kind](const ActivityPageModel& model) {
                return !model.filters_.value().hiddenKinds.contains(kind);
            },
            [kind](ActivityPageModel& model, const bool& shown) {
                ActivityFilters filters = model.filters_.value();
                if (shown) {
                    filters.hiddenKinds.erase(kind);
                } else {
                    filters.hiddenKinds.insert(kind);
                }
                model.setFilters(std::move(filters));
            });
}

std::optional<std::string> ActivityPageModel::filterSummary() const {
    const std::int64_t hidden =
        totalRowCount_.value() - static_cast<std::int64_t>(rows_.value().size());
    const bool standard = filters_.value().isStandard();
    if (hidden < 1) {
        return standard ? std::nullopt : std::optional<std::string>("Showing everything");
    }
    // Under the standard filters only the short-session threshold hides anything.
    const std::string noun = standard ? "short session" : "row";
    return "Hiding " + std::to_string(hidden) + " " + noun + (hidden == 1 ? "" : "s");
}

void ActivityPageModel::loadMore() {
    enqueue(ReadPage{});
}

std::function<void()> ActivityPageModel::loadMoreAction() {
    if (!hasMoreEvents_.value()) {
        return {};
    }
    return WeakModel<ActivityPageModel>(self_.lock()).callback([](ActivityPageModel& model) {
        model.loadMore();
    });
}

void ActivityPageModel::reloadFromStore() {
    ++pendingReloads_;
    enqueue(Reload{});
}

void ActivityPageModel::enqueue(Job job) {
    jobs_.push_back(std::move(job));
    if (!isWorking_) {
        runNextJob();
    }
}

void ActivityPageModel::runNextJob() {
    if (jobs_.empty()) {
        return;
    }
    isWorking_ = true;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    std::visit([this](const auto& next) { startJob(next); }, job);
}

void ActivityPageModel::finishJob() {
    isWorking_ = false;
    runNextJob();
}

template <class Work, class Finish>
void ActivityPageModel::runInBackground(Work work, Finish finish) {
    using Value = detail::BackgroundValue<Work>;
    larkvale::runInBackground(
        services_.backgroundTasks, services_.mainQueue, std::move(work),
        [self = self_, finish = std::move(finish)](BackgroundResult<Value> result) mutable {
            const auto model = self.lock();
            if (!model) {
                return;
            }
            if (result.hasValue()) {
                finish(*model, std::move(result.value()));
            } else {
                try {
                    std::rethrow_exception(result.error());
                } catch (const std::exception& failure) {
                    ErrorReporter::shared().report(failure, "reading the activity stream");
                } catch (...) {
                    ErrorReporter::shared().report("unknown exception", std::nullopt,
                                                   "reading the activity stream");
                }
            }
            model->finishJob();
        });
}

void ActivityPageModel::startJob(const ReadPage&) {
    if (reachedStoreEnd_) {
        finishJob();
        return;
    }
    // The oldest loaded event; the read ones are older than the live ones.
    std::optional<Event> cursor;
    if (!read_.empty()) {
        cursor = read_.back();
    } else if (!recorded_.empty()) {
        cursor = recorded_.front();
    }
    runInBackground(
        [&events = sources_.eventStore, &minutes = sources_.minuteStore, cursor = std::move(cursor),
         earliest = earliestLoadedDate(), todayStart = sources_.coordinator.today().start,
         range = storedMinutesRange_, release = isOffScreen_] {
            PageRead read{events.events(cursor, pageSize), pageSize, std::nullopt};
            if (release) {
                releasePagingMemory(events);
            }
            const auto window = minutesWindow(earliestOf(read.events, earliest), todayStart);
            if (window != range) {
                read.minutes = MinutesRead{window, window ? minutes.minutes(*window)
                                                          : std::vector<SessionMinute>()};
            }
            return read;
        },
        [](ActivityPageModel& model, PageRead read) {
            model.mergePage(std::move(read));
            model.rebuildRows();
        });
}

void ActivityPageModel::startJob(const Reload&) {
    // At least as much history as the page showed.
    const auto limit = std::max(pageSize, static_cast<std::int64_t>(loadedCount()));
    runInBackground(
        [&events = sources_.eventStore, &minutes = sources_.minuteStore, limit,
         todayStart = sources_.coordinator.today().start, release = isOffScreen_] {
            PageRead read{events.events(std::nullopt, limit), limit, std::nullopt};
            // A reload after a purge elsewhere while the window is closed fills the cache
            // again for nobody.
            if (release) {
                releasePagingMemory(events);
            }
            const auto window = minutesWindow(earliestOf(read.events, std::nullopt), todayStart);
            read.minutes = MinutesRead{window, window ? minutes.minutes(*window)
                                                      : std::vector<SessionMinute>()};
            return read;
        },
        [](ActivityPageModel& model, PageRead read) { model.applyReload(std::move(read)); });
}

void ActivityPageModel::startJob(const ReadMinutes&) {
    isMinutesReadQueued_ = false;
    const auto window = wantedMinutesWindow(earliestLoadedDate());
    if (window == storedMinutesRange_) {
        finishJob();
        return;
    }
    runInBackground(
        [&minutes = sources_.minuteStore, window] {
            return MinutesRead{window,
                               window ? minutes.minutes(*window) : std::vector<SessionMinute>()};
        },
        [](ActivityPageModel& model, MinutesRead read) {
            model.applyMinutes(std::move(read));
            model.rebuildRows();
        });
}

void ActivityPageModel::startJob(const Purge& purge) {
    runInBackground(
        [&events = sources_.eventStore, &minutes = sources_.minuteStore, &days = sources_.dayFiles,
         term = purge.term] {
            BlocklistPurge::purge(term, events, minutes, days);
            return true;
        },
        [](ActivityPageModel& model, bool) {
            model.sources_.coordinator.loadToday();
            if (model.services_.logRewrites != nullptr) {
                model.services_.logRewrites->announce(&model);
            }
        });
}

void ActivityPageModel::startJob(const ReleasePaging&) {
    if (!isOffScreen_) {
        finishJob(); // back on screen before its turn: the cache serves the next page
        return;
    }
    runInBackground(
        [&events = sources_.eventStore] {
            releasePagingMemory(events);
            return true;
        },
        [](ActivityPageModel&, bool) {});
}

void ActivityPageModel::mergePage(PageRead read) {
    hasReadFirstPage_ = true;
    if (static_cast<std::int64_t>(read.events.size()) < read.limit) {
        reachedStoreEnd_ = true;
    }
    for (Event& event : read.events) {
        if (knownEventIdentifiers_.insert(event.id).second) {
            read_.push_back(std::move(event));
        }
    }
    applyMinutes(std::move(read.minutes));
}

void ActivityPageModel::applyReload(PageRead read) {
    recorded_.clear();
    read_.clear();
    knownEventIdentifiers_.clear();
    reachedStoreEnd_ = false;
    storedMinutesRange_.reset();
    storedMinutes_.clear();
    restartsStream_ = true;
    mergePage(std::move(read));
    --pendingReloads_;
    const Blocklist blocklist = sources_.settings.settings().value().blocklist();
    for (const Event& event : recordedDuringReload_) {
        // Missing from the read: recorded after it, or purged (it matches the blocklist).
        if (!blocklist.matches(event) && knownEventIdentifiers_.insert(event.id).second) {
            insertLive(event);
        }
    }
    if (pendingReloads_ == 0) {
        recordedDuringReload_.clear();
    }
    rebuildRows();
}

void ActivityPageModel::applyMinutes(std::optional<MinutesRead> read) {
    if (!read) {
        return;
    }
    const std::optional<DateInterval> before = storedMinutesRange_;
    storedMinutesRange_ = read->window;
    storedMinutes_ = std::move(read->minutes);
    if (restartsStream_) {
        return; // the stream takes them all anyway
    }
    // Paging further back reads the same minutes and older ones: only those go to the
    // stream. Any other window is taken in anew.
    if (!before) {
        olderMinutesPending_ = storedMinutes_;
    } else if (read->window && read->window->end == before->end &&
               read->window->start <= before->start) {
        for (const SessionMinute& minute : storedMinutes_) {
            if (minute.minuteStart < before->start) {
                olderMinutesPending_.push_back(minute);
            }
        }
    } else {
        restartsStream_ = true;
    }
}

void ActivityPageModel::insertLive(Event event) {
    recorded_.push_back(std::move(event));
}

std::optional<Date> ActivityPageModel::earliestLoadedDate() const {
    return earliestOf(read_, earliestOf(recorded_, std::nullopt));
}

std::optional<DateInterval>
ActivityPageModel::wantedMinutesWindow(std::optional<Date> earliest) const {
    return minutesWindow(earliest, sources_.coordinator.today().start);
}

void ActivityPageModel::receive(const Event& event) {
    if (!knownEventIdentifiers_.insert(event.id).second) {
        return;
    }
    insertLive(event);
    if (pendingReloads_ > 0) {
        recordedDuringReload_.push_back(event);
    }
    rebuildRows();
}

void ActivityPageModel::updateMeterDials(const Meters& meters) {
    std::vector<MeterDial::Model> dials;
    for (const DialLook& look : dialLooks) {
        dials.push_back(MeterDial::Model::make(look.title, meters.*look.score, look.symbol,
                                               Palette::color(look.meter)));
    }
    meterDials_.setIfChanged(std::move(dials));
}

void ActivityPageModel::pageDidAppear() {
    isOffScreen_ = false;
    if (std::exchange(needsRebuild_, false)) {
        rebuildRows();
    }
}

void ActivityPageModel::pageDidDisappear() {
    isOffScreen_ = true;
    // The sessions the stream keeps go until the page is back; its written rows stay, so
    // coming back writes only what changed meanwhile.
    stream_.restart();
    restartsStream_ = true;
    // After the reads already asked for, which fill the cache.
    enqueue(ReleasePaging{});
}

void ActivityPageModel::rebuildRows() {
    // Nobody sees the rows meanwhile; a minute's rebuild while collecting with the window
    // closed would be work for nothing.
    if (isOffScreen_) {
        needsRebuild_ = true;
        return;
    }
    // Nothing to offer before the first page is in.
    hasMoreEvents_.setIfChanged(hasReadFirstPage_ && !reachedStoreEnd_);

    if (wantedMinutesWindow(earliestLoadedDate()) != storedMinutesRange_ && !isMinutesReadQueued_) {
        isMinutesReadQueued_ = true;
        enqueue(ReadMinutes{});
    }

    const Date todayStart = sources_.coordinator.today().start;
    const auto today = sources_.coordinator.todayBuckets();
    if (restartsStream_ || todayStartTaken_ != todayStart || today.size() < todayTaken_) {
        // Today's minutes come from the coordinator, never from the log.
        stream_.restart();
        recordedTaken_ = 0;
        readTaken_ = 0;
        todayTaken_ = 0;
        olderMinutesPending_ = storedMinutes_;
        restartsStream_ = false;
        todayStartTaken_ = todayStart;
    }
    std::vector<SessionMinute> olderMinutes = std::exchange(olderMinutesPending_, {});
    std::erase_if(olderMinutes,
                  [&](const SessionMinute& minute) { return !(minute.minuteStart < todayStart); });
    std::vector<SessionMinute> todays;
    today.appendTo(todays, todayTaken_);
    const ActivityStream::Additions additions{
        .newer = std::span<const Event>(recorded_).subspan(recordedTaken_),
        .older = std::span<const Event>(read_).subspan(readTaken_),
        .olderMinutes = olderMinutes,
        .minutes = todays};
    recordedTaken_ = recorded_.size();
    readTaken_ = read_.size();
    todayTaken_ = today.size();

    const Locale locale = Locale::current(Locale::Category::text);
    const ActivityStream::View view{.now = services_.clock.now(),
                                    .filters = filters_.value(),
                                    .locale = locale,
                                    .isAccessibilityTrusted = services_.isAccessibilityTrusted()};
    rows_.edit([&](std::vector<TableRow>& rows) { return stream_.update(additions, view, rows); });
    totalRowCount_.setIfChanged(static_cast<std::int64_t>(stream_.totalRowCount()));
}

std::vector<RowAction> ActivityPageModel::actions(const StreamRow& row) {
    std::vector<RowAction> result;
    const WeakModel<ActivityPageModel> weak(self_.lock());
    for (RowActionPlan& plan : StreamRowActions::plan(row)) {
        const std::size_t position = result.size();
        std::string title = plan.title();
        result.push_back({StreamRowActions::actionIdentifier(position), std::move(title),
                          weak.callback([plan = std::move(plan)](ActivityPageModel& model) {
                              model.perform(plan);
                          })});
    }
    return result;
}

void ActivityPageModel::perform(const RowActionPlan& plan) {
    assertMainThread(services_.mainQueue);
    std::visit(Overloaded{[&](const RowActionPlan::DisableEventType& disable) {
                              sources_.settings.setEventTypeEnabled(disable.type, false);
                          },
                          [&](const RowActionPlan::BlockTerm& block) {
                              // Nothing matching is recorded from here on; what was stored
                              // is purged, then today and the stream are read again.
                              sources_.settings.addBlocklistTerm(block.term);
                              enqueue(Purge{block.term});
                              reloadFromStore();
                          },
                          [&](const RowActionPlan::DisableMetric& disable) {
                              sources_.settings.setContextMetricEnabled(disable.metric, false);
                          }},
               plan.action);
    sources_.toasts.show(plan.toast());
}

} // namespace larkvale
