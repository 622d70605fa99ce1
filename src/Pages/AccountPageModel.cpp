#include "Pages/AccountPageModel.h"

#include "Pages/DateFormatter.h"
#include "Pages/PageText.h"
#include "Platform/Text.h"

#include <cctype>
#include <utility>

namespace larkvale {

std::shared_ptr<AccountPageModel> AccountPageModel::create(LarkvaleConnection& connection,
                                                           const SyncManager& sync,
                                                           const UpdateControl& updateControl,
                                                           MainQueue& mainQueue,
                                                           FormatDefaults format) {
    auto model = std::make_shared<AccountPageModel>(Token{}, connection, sync, updateControl,
                                                    mainQueue, std::move(format));
    model->subscriptions_.forward(
        model, [](AccountPageModel& target) { target.changed_.emit(); }, connection.isSignedIn(),
        connection.lastError(), connection.signInWait(), sync.lastSyncDate(),
        sync.lastSyncedCount(), sync.lastError(), updateControl.updateRequired(),
        updateControl.message());
    return model;
}

AccountPageModel::AccountPageModel(Token, LarkvaleConnection& connection, const SyncManager& sync,
                                   const UpdateControl& updateControl, MainQueue& mainQueue,
                                   FormatDefaults format)
    : connection_(connection), sync_(sync), updateControl_(updateControl),
      format_(std::move(format)), subscriptions_(mainQueue) {}

bool AccountPageModel::isSignedIn() const {
    return connection_.isSignedIn().value();
}

void AccountPageModel::signIn() {
    connection_.signIn();
}

void AccountPageModel::signOut() {
    connection_.signOut();
}

bool AccountPageModel::isWaitingForSignIn() const {
    return connection_.signInWait().value().has_value();
}

std::optional<std::string> AccountPageModel::signInAddress() const {
    const auto& wait = connection_.signInWait().value();
    if (!wait || !wait->browserFailed) {
        return std::nullopt;
    }
    return wait->page;
}

void AccountPageModel::cancelSignIn() {
    connection_.cancelSignIn();
}

std::optional<std::string> AccountPageModel::syncSummary() const {
    const auto& lastSync = sync_.lastSyncDate().value();
    if (!isSignedIn() || !lastSync) {
        return std::nullopt;
    }
    return "Last synced " +
           DateFormatter::shortTime(format_.locale).string(*lastSync, format_.calendar) +
           std::string(PageText::dotJoiner) + std::to_string(sync_.lastSyncedCount().value()) +
           " new events";
}

std::optional<std::string> AccountPageModel::updateMessage() const {
    if (!updateControl_.updateRequired().value()) {
        return std::nullopt;
    }
    return updateControl_.message().value().value_or(std::string(UpdateControl::defaultMessage));
}

std::optional<std::string> AccountPageModel::errorMessage() const {
    if (const auto& signInError = connection_.lastError().value()) {
        return readableError(*signInError);
    }
    if (!isSignedIn()) {
        // A sync error left from before a sign-out is no longer the user's concern.
        return std::nullopt;
    }
    if (const auto& syncError = sync_.lastError().value()) {
        return readableError(*syncError);
    }
    return std::nullopt;
}

std::string AccountPageModel::readableError(std::string_view error) {
    // The backend client's form of a refused request: "HTTP <status>: <reply body>".
    constexpr std::string_view prefix = "HTTP ";
    if (!error.starts_with(prefix)) {
        return std::string(error);
    }
    std::size_t end = prefix.size();
    int status = 0;
    while (end < error.size() && end < prefix.size() + 3 &&
           std::isdigit(static_cast<unsigned char>(error[end])) != 0) {
        status = status * 10 + (error[end] - '0');
        ++end;
    }
    if (end != prefix.size() + 3 || error.substr(end, 1) != ":") {
        return std::string(error);
    }
    return Text::format(serverErrorText.data(), status);
}

} // namespace larkvale
