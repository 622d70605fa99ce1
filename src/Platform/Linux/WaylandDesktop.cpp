#include "Platform/Linux/WaylandDesktop.h"

#include "Platform/AccessibilityNames.h"

#include <charconv>
#include <set>

namespace larkvale {

namespace names = AccessibilityNames;

namespace {

constexpr std::string_view waylandApplicationIdentity = "wayland:application";
constexpr std::string_view waylandWindowPrefix = "wayland:toplevel:";

class ToplevelObserver final : public AccessibilityObserver {
public:
    ToplevelObserver(WaylandDesktop& owner, std::int32_t processIdentifier, Callback callback)
        : owner_(owner), processIdentifier_(processIdentifier), callback_(std::move(callback)) {
        if (const auto active = owner_.toplevels().active();
            active && owner_.processOf(*active) == processIdentifier_) {
            focused_ = active->id;
        }
        activeChanged_ = owner_.toplevels().activeChanged().connect([this] { focusChanged(); });
        titleChanged_ =
            owner_.toplevels().titleChanged().connect([this](std::uint64_t id) { retitled(id); });
    }

    AccessibilityError addNotification(const AccessibilityElement& element,
                                       std::string_view notification) override {
        return change(element, notification, true);
    }

    AccessibilityError removeNotification(const AccessibilityElement& element,
                                          std::string_view notification) override {
        return change(element, notification, false);
    }

private:
    AccessibilityError change(const AccessibilityElement& element, std::string_view notification,
                              bool add) {
        if (notification == names::focusedWindowChanged &&
            WaylandDesktop::isApplicationElement(element) &&
            element.processIdentifier == processIdentifier_) {
            watchesFocus_ = add;
            return AccessibilityError::success;
        }
        if (notification == names::titleChanged) {
            const auto window = WaylandDesktop::windowOf(element);
            if (!window) {
                return AccessibilityError::notificationUnsupported;
            }
            if (add) {
                titled_.insert(*window);
            } else {
                titled_.erase(*window);
            }
            return AccessibilityError::success;
        }
        return AccessibilityError::notificationUnsupported;
    }

    void focusChanged() {
        const auto active = owner_.toplevels().active();
        // Another application's window is the workspace's news (an activation).
        if (!active || active->id == focused_ || owner_.processOf(*active) != processIdentifier_) {
            return;
        }
        focused_ = active->id;
        if (watchesFocus_) {
            const Callback callback = callback_;
            callback(WaylandDesktop::windowElement(processIdentifier_, active->id),
                     std::string(names::focusedWindowChanged));
        }
    }

    void retitled(std::uint64_t id) {
        if (titled_.contains(id)) {
            const Callback callback = callback_;
            callback(WaylandDesktop::windowElement(processIdentifier_, id),
                     std::string(names::titleChanged));
        }
    }

    WaylandDesktop& owner_;
    std::int32_t processIdentifier_;
    Callback callback_;
    bool watchesFocus_ = false;
    std::optional<std::uint64_t> focused_;
    std::set<std::uint64_t> titled_;
    Connection activeChanged_;
    Connection titleChanged_;
};

} // namespace

WaylandDesktop::WaylandDesktop(const Toplevels& toplevels, DesktopEntryNames& names)
    : WaylandDesktop(toplevels, names, Permission{}) {}

WaylandDesktop::WaylandDesktop(const Toplevels& toplevels, DesktopEntryNames& names,
                               Permission permission)
    : toplevels_(toplevels), names_(names), permission_(permission) {
    if (const auto active = toplevels_.active()) {
        frontmostProcess_ = processOf(*active);
    }
    activeChanged_ = toplevels_.activeChanged().connect([this] { activeChanged(); });
    if (permission_.accessibility != nullptr) {
        switched_ = permission_.accessibility->changed().connect([this](bool) {
            // Whatever is in front once windows are followed again is news, even the
            // application that was in front before they were not.
            frontmostProcess_.reset();
            trustChanged_.emit();
        });
    }
}

bool WaylandDesktop::isProcessTrusted() {
    return permission_.accessibility == nullptr || permission_.accessibility->isEnabled();
}

bool WaylandDesktop::isProcessTrustedWithPrompt() {
    const bool trusted = isProcessTrusted();
    if (!trusted && permission_.consent != nullptr) {
        permission_.accessibility->askToSwitchOn(*permission_.consent);
    }
    return trusted;
}

WaylandDesktop::~WaylandDesktop() = default;

std::int32_t WaylandDesktop::processOf(const Toplevel& toplevel) {
    if (toplevel.processIdentifier && *toplevel.processIdentifier > 0) {
        return *toplevel.processIdentifier;
    }
    const auto [place, added] = standIns_.try_emplace(
        toplevel.appId, standInProcessBase + static_cast<std::int32_t>(standIns_.size()));
    return place->second;
}

RunningApplication WaylandDesktop::application(const Toplevel& toplevel) {
    const auto named = names_.identity(
        toplevel.instance.empty() ? toplevel.appId : toplevel.instance, toplevel.appId);
    return {processOf(toplevel), named.bundleIdentifier, named.localizedName,
            ActivationPolicy::regular};
}

std::optional<RunningApplication> WaylandDesktop::frontmostApplication() {
    const auto active = toplevels_.active();
    return active ? std::make_optional(application(*active)) : std::nullopt;
}

std::vector<RunningApplication> WaylandDesktop::runningApplications() {
    std::vector<RunningApplication> found;
    std::set<std::int32_t> seen;
    for (const Toplevel& toplevel : toplevels_.all()) {
        if (seen.insert(processOf(toplevel)).second) {
            found.push_back(application(toplevel));
        }
    }
    return found;
}

void WaylandDesktop::activeChanged() {
    const auto active = toplevels_.active();
    if (!active) {
        return; // nothing has focus for a moment (between windows, or on an empty desktop)
    }
    const std::int32_t process = processOf(*active);
    if (process == frontmostProcess_) {
        return;
    }
    frontmostProcess_ = process;
    observers_.post(WorkspaceNotification::didActivateApplication,
                    {WorkspaceNotification::didActivateApplication, application(*active)});
}

ObserverToken WaylandDesktop::addObserver(WorkspaceNotification name, Workspace::Block block) {
    return observers_.add(name, std::move(block));
}

void WaylandDesktop::removeObserver(ObserverToken token) {
    observers_.remove(token);
}

std::optional<RunningApplication>
WaylandDesktop::runningApplication(std::int32_t processIdentifier) {
    for (const Toplevel& toplevel : toplevels_.all()) {
        if (processOf(toplevel) == processIdentifier) {
            return application(toplevel);
        }
    }
    return std::nullopt;
}

std::vector<RunningApplication>
WaylandDesktop::runningApplications(std::string_view bundleIdentifier) {
    std::vector<RunningApplication> found;
    for (RunningApplication& running : runningApplications()) {
        if (running.bundleIdentifier == bundleIdentifier) {
            found.push_back(std::move(running));
        }
    }
    return found;
}

AccessibilityElement WaylandDesktop::applicationElement(std::int32_t processIdentifier) {
    return {processIdentifier, std::string(waylandApplicationIdentity)};
}

AccessibilityElement WaylandDesktop::windowElement(std::int32_t processIdentifier,
                                                   std::uint64_t id) {
    return {processIdentifier, std::string(waylandWindowPrefix) + std::to_string(id)};
}

std::optional<std::uint64_t> WaylandDesktop::windowOf(const AccessibilityElement& element) {
    const std::string_view identity = element.identity;
    if (!identity.starts_with(waylandWindowPrefix)) {
        return std::nullopt;
    }
    const std::string_view digits = identity.substr(waylandWindowPrefix.size());
    std::uint64_t id = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return id;
}

bool WaylandDesktop::isApplicationElement(const AccessibilityElement& element) {
    return element.identity == waylandApplicationIdentity;
}

std::unique_ptr<AccessibilityObserver>
WaylandDesktop::createObserver(std::int32_t processIdentifier,
                               AccessibilityObserver::Callback callback) {
    if (processIdentifier <= 0) {
        return nullptr;
    }
    return std::make_unique<ToplevelObserver>(*this, processIdentifier, std::move(callback));
}

AccessibilityResult<AccessibilityValue>
WaylandDesktop::copyAttributeValue(const AccessibilityElement& element,
                                   std::string_view attribute) {
    using Result = AccessibilityResult<AccessibilityValue>;
    if (isApplicationElement(element)) {
        if (attribute == names::role) {
            return {AccessibilityValue{std::string(names::applicationRole)}};
        }
        if (attribute != names::focusedWindow) {
            return Result::failed(AccessibilityError::attributeUnsupported);
        }
        const auto active = toplevels_.active();
        if (!active || processOf(*active) != element.processIdentifier) {
            return Result::failed(AccessibilityError::noValue);
        }
        return {AccessibilityValue{windowElement(element.processIdentifier, active->id)}};
    }
    const auto id = windowOf(element);
    const auto toplevel = id ? toplevels_.find(*id) : std::nullopt;
    if (!toplevel) {
        return Result::failed(AccessibilityError::invalidElement);
    }
    if (attribute == names::role) {
        return {AccessibilityValue{std::string(names::windowRole)}};
    }
    if (attribute != names::title) {
        return Result::failed(AccessibilityError::attributeUnsupported);
    }
    return {AccessibilityValue{toplevel->title}};
}

AccessibilityResult<bool> WaylandDesktop::isAttributeSettable(const AccessibilityElement&,
                                                              std::string_view) {
    return {false};
}

AccessibilityError WaylandDesktop::setAttributeValue(const AccessibilityElement&, std::string_view,
                                                     const AccessibilityValue&) {
    return AccessibilityError::attributeUnsupported;
}

} // namespace larkvale
