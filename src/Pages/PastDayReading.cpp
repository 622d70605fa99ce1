#include "Pages/PastDayReading.h"

#include "Core/ErrorReporter.h"

#include <exception>
#include <utility>

namespace larkvale {

namespace {

// The reads do not fail by design; one that throws anyway is reported, and the page goes
// on with what the read would give when nothing could be read.
void reportFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        ErrorReporter::shared().report(failure, "reading the past day");
    } catch (...) {
        ErrorReporter::shared().report("unknown exception", std::nullopt, "reading the past day");
    }
}

} // namespace

BackgroundPastDayReading::BackgroundPastDayReading(std::shared_ptr<const PastDayReader> reader,
                                                   BackgroundTasks& tasks, MainQueue& mainQueue)
    : reader_(std::move(reader)), tasks_(tasks), mainQueue_(mainQueue) {}

bool BackgroundPastDayReading::canReadFrontmostChanges() const {
    return reader_->canReadFrontmostChanges();
}

void BackgroundPastDayReading::readSystemHistory(const DateInterval& window, HistoryDone done) {
    runInBackground(
        tasks_, mainQueue_,
        [reader = reader_, window] { return reader->readSystemHistory(window); },
        [window, done = std::move(done)](BackgroundResult<PastDayHistory> result) {
            if (result.hasValue()) {
                done(std::move(result.value()));
                return;
            }
            reportFailure(result.error());
            done(PastDayHistory{window});
        });
}

void BackgroundPastDayReading::readFrontmostChanges(const DateInterval& window, ChangesDone done) {
    using Changes = std::optional<std::vector<FrontmostChange>>;
    runInBackground(
        tasks_, mainQueue_,
        [reader = reader_, window] { return reader->readFrontmostChanges(window); },
        [done = std::move(done)](BackgroundResult<Changes> result) {
            if (result.hasValue()) {
                done(std::move(result.value()));
                return;
            }
            reportFailure(result.error());
            done(std::nullopt);
        });
}

} // namespace larkvale
