#include "Platform/Linux/X11Workspace.h"

#include <cstdlib>
#include <memory>
#include <vector>
#include <xcb/dpms.h>

namespace larkvale {

X11Workspace::X11Workspace(XcbConnection& connection, X11Applications& applications,
                           MainQueue& queue, Seconds displayPollInterval)
    : connection_(connection), applications_(applications), queue_(queue),
      displayPollInterval_(displayPollInterval),
      activeWindowAtom_(connection.atom("_NET_ACTIVE_WINDOW")) {
    connection_.selectInput(connection_.root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    listener_ = connection_.addPropertyListener([this](const xcb_property_notify_event_t& notify) {
        if (notify.window == connection_.root() && notify.atom == activeWindowAtom_) {
            activeWindowChanged();
        }
    });
    if (const auto frontmost = frontmostApplication()) {
        frontmostProcess_ = frontmost->processIdentifier;
    }
}

X11Workspace::~X11Workspace() {
    connection_.removeListener(listener_);
    connection_.deselectInput(connection_.root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
}

xcb_window_t X11Workspace::activeWindow() {
    // The window's application is looked up next, among the listed windows.
    std::vector<XcbConnection::PropertyRequest> requests{
        XcbConnection::itemsRequest(connection_.root(), activeWindowAtom_, XCB_ATOM_WINDOW, 1),
        applications_.clientListRequest()};
    std::vector<xcb_window_t> creatorsOf;
    applications_.addSwitchRequests(requests, creatorsOf);
    connection_.prefetch(requests, creatorsOf);
    const auto active =
        connection_.property32(connection_.root(), activeWindowAtom_, XCB_ATOM_WINDOW, 1);
    return active.empty() ? xcb_window_t{XCB_WINDOW_NONE} : active.front();
}

std::optional<RunningApplication> X11Workspace::frontmostApplication() {
    const XcbConnection::ReadScope shared(connection_);
    return applications_.ofWindow(activeWindow());
}

std::vector<RunningApplication> X11Workspace::runningApplications() {
    return applications_.all();
}

void X11Workspace::activeWindowChanged() {
    const auto frontmost = applications_.ofWindow(activeWindow());
    if (!frontmost || frontmost->processIdentifier == frontmostProcess_) {
        return;
    }
    frontmostProcess_ = frontmost->processIdentifier;
    post({WorkspaceNotification::didActivateApplication, frontmost});
}

ObserverToken X11Workspace::addObserver(WorkspaceNotification name, Block block) {
    const ObserverToken token{++lastToken_};
    observers_.emplace(token, Registration{name, std::move(block)});
    if (listensToDisplays() && !displayTimer_.isActive()) {
        // The state when listening begins is the baseline, not a change.
        displaysAsleep_ = displaysAsleep();
        displayTimer_ = queue_.scheduleRepeating(displayPollInterval_, displayPollInterval_ / 5,
                                                 [this] { pollDisplays(); });
    }
    return token;
}

void X11Workspace::removeObserver(ObserverToken token) {
    observers_.erase(token);
    if (!listensToDisplays()) {
        displayTimer_.cancel();
    }
}

bool X11Workspace::listensToDisplays() const {
    for (const auto& [token, registration] : observers_) {
        if (registration.name == WorkspaceNotification::screensDidSleep ||
            registration.name == WorkspaceNotification::screensDidWake) {
            return true;
        }
    }
    return false;
}

std::optional<bool> X11Workspace::displaysAsleep() {
    if (!connection_.hasExtension(&xcb_dpms_id)) {
        return std::nullopt; // no DPMS on this server (Xvfb): the displays never sleep here
    }
    xcb_connection_t* c = connection_.connection();
    const std::unique_ptr<xcb_dpms_info_reply_t, decltype(&std::free)> info(
        xcb_dpms_info_reply(c, xcb_dpms_info(c), nullptr), &std::free);
    connection_.scheduleDispatch();
    if (!info) {
        return std::nullopt;
    }
    return info->state != 0 && info->power_level != XCB_DPMS_DPMS_MODE_ON;
}

void X11Workspace::pollDisplays() {
    const auto asleep = displaysAsleep();
    if (!asleep || asleep == displaysAsleep_) {
        return;
    }
    const bool wasKnown = displaysAsleep_.has_value();
    displaysAsleep_ = asleep;
    if (wasKnown) {
        post({*asleep ? WorkspaceNotification::screensDidSleep
                      : WorkspaceNotification::screensDidWake,
              std::nullopt});
    }
}

void X11Workspace::post(const WorkspaceNote& note) {
    std::vector<ObserverToken> due;
    for (const auto& [token, registration] : observers_) {
        if (registration.name == note.name) {
            due.push_back(token);
        }
    }
    for (const ObserverToken token : due) {
        if (const auto found = observers_.find(token); found != observers_.end()) {
            const Block block = found->second.block;
            block(note);
        }
    }
}

} // namespace larkvale
