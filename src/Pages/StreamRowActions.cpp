#include "Pages/StreamRowActions.h"

#include "Core/EventKind.h"
#include "Core/MediaStream.h"
#include "Pages/Overloaded.h"
#include "Pages/PageText.h"
#include "Pages/StreamRowText.h"
#include "Platform/Text.h"

namespace larkvale {

const std::string& RowActionPlan::title() const {
    return std::visit([](const auto& plan) -> const std::string& { return plan.title; }, action);
}

const std::string& RowActionPlan::toast() const {
    return std::visit([](const auto& plan) -> const std::string& { return plan.toast; }, action);
}

namespace StreamRowActions {

namespace {

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string shortened(std::string_view text) {
    return PageText::cut(text, StreamRowText::shownCharacters);
}

RowActionPlan disableEventType(EventType type) {
    const std::string name(displayName(type));
    return {
        RowActionPlan::DisableEventType{type, "All " + name + " events",
                                        "No longer logging " + Text::lowercased(name) + " events"}};
}

RowActionPlan blockTerm(const std::string& term, std::string title) {
    return {RowActionPlan::BlockTerm{term, std::move(title),
                                     "Added " + inQuotes(shortened(term)) + " to blocklist"}};
}

RowActionPlan blockTerm(const std::string& term) {
    return blockTerm(term, "Anything named " + inQuotes(shortened(term)));
}

std::vector<RowActionPlan> plan(const FocusSession& session,
                                std::span<const SessionMinute> buckets) {
    std::vector<RowActionPlan> plans;
    if (session.isBlocked) {
        return plans;
    }
    if (session.startReason == SessionStartReason::windowSwitch) {
        plans.push_back({RowActionPlan::DisableEventType{
            EventType::windowSwitches, "All window switch boundaries",
            "Window switches no longer start sessions"}});
    } else if (session.startReason == SessionStartReason::titleChange) {
        plans.push_back({RowActionPlan::DisableEventType{
            EventType::titleChanges, "All window title change boundaries",
            "Title changes no longer start sessions"}});
    }
    const FocusFields& fields = session.fields;
    if (fields.title && fields.title != fields.app) {
        plans.push_back(blockTerm(*fields.title));
    }
    if (fields.app) {
        plans.push_back(blockTerm(*fields.app));
    }
    if (fields.urlHost) {
        // The menu names the whole host; only the toast shortens it.
        plans.push_back(blockTerm(*fields.urlHost, "Anything on " + inQuotes(*fields.urlHost)));
    }
    for (const ContextItem& item : StreamRowText::totalItems(buckets)) {
        if (item.metric == ContextMetric::inputActivity) {
            continue;
        }
        const std::string name(displayName(item.metric));
        plans.push_back({RowActionPlan::DisableMetric{item.metric, "Stop collecting " + name,
                                                      "No longer collecting " + name}});
    }
    return plans;
}

} // namespace

std::vector<RowActionPlan> plan(const StreamRow& row) {
    return std::visit(Overloaded{
                          [](const StreamRow::Session& session) {
                              return plan(session.session, session.buckets);
                          },
                          [](const MediaSession& media) {
                              // The group its start events belong to.
                              return std::vector{
                                  disableEventType(eventType(startKind(media.stream)))};
                          },
                          [](const Event& event) {
                              // Lifecycle, sessions, lock and sleep are recorded whatever the
                              // settings say.
                              const EventType type = event.eventType();
                              return canBeDisabled(type) ? std::vector{disableEventType(type)}
                                                         : std::vector<RowActionPlan>();
                          },
                      },
                      row.content);
}

std::string actionIdentifier(std::size_t position) {
    return "action-" + std::to_string(position);
}

} // namespace StreamRowActions

} // namespace larkvale
