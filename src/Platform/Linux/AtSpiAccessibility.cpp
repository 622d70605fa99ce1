#include "Platform/Linux/AtSpiAccessibility.h"

#include "Platform/AccessibilityNames.h"
#include "Platform/Linux/DBusNames.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <algorithm>
#include <array>
#include <deque>
#include <unistd.h>
#include <utility>

namespace larkvale {

namespace names = AccessibilityNames;

namespace {

constexpr const char* nullPath = "/org/a11y/atspi/null";

// AT-SPI state bits and role numbers this adapter looks at.
constexpr int stateEditable = 7;
constexpr int stateFocused = 12;
constexpr int stateMultiLine = 17;
constexpr int stateShowing = 25;
constexpr std::uint32_t rolePasswordText = 40;
constexpr std::uint32_t roleText = 61;
constexpr std::uint32_t roleEntry = 79;
// Top-level windows: a walk up from the focus ends at one.
constexpr std::array<std::uint32_t, 3> windowRoles = {16 /* dialog */, 23 /* frame */,
                                                      69 /* window */};
// What documents are: a document frame, spreadsheet, presentation, text, web page, e-mail.
constexpr std::array<std::uint32_t, 6> documentRoles = {82, 92, 93, 94, 95, 96};
// The relation from a browser's window to the page its current tab shows.
constexpr std::uint32_t relationEmbeds = 13;

// A focus search looks at no more elements than this: an application with a huge tree
// (a spreadsheet) must not hold the main thread.
constexpr int focusSearchLimit = 64;
// The focused element and its ancestors looked at for the window's document: the depth of a
// browser's page field below its window, with room to spare.
constexpr int documentWalkLimit = 32;

constexpr std::array<std::string_view, 3> listenedEvents = {
    "object:state-changed:focused", "window:activate", "object:property-change:accessible-name"};

struct Address {
    QString bus;
    QString path;
};

std::optional<Address> addressOf(const AccessibilityElement& element) {
    const auto slash = element.identity.find('/');
    if (slash == std::string::npos || slash == 0) {
        return std::nullopt;
    }
    return Address{QString::fromStdString(element.identity.substr(0, slash)),
                   QString::fromStdString(element.identity.substr(slash))};
}

AccessibilityElement elementAt(std::int32_t pid, const QString& bus, const QString& path) {
    return {pid, (bus + path).toStdString()};
}

// One (so) reference, read where the argument stands.
Address readAddress(const QDBusArgument& argument) {
    Address address;
    QDBusObjectPath path;
    argument.beginStructure();
    argument >> address.bus >> path;
    argument.endStructure();
    address.path = path.path();
    return address;
}

bool isNull(const Address& address) {
    return address.path == nullPath || address.bus.isEmpty();
}

std::optional<Address> readReference(const QVariant& value) {
    if (!value.canConvert<QDBusArgument>()) {
        return std::nullopt;
    }
    Address address = readAddress(qvariant_cast<QDBusArgument>(value));
    if (isNull(address)) {
        return std::nullopt;
    }
    return address;
}

// The references of an a(so) array where the argument stands.
std::vector<Address> readAddresses(const QDBusArgument& argument) {
    std::vector<Address> found;
    argument.beginArray();
    while (!argument.atEnd()) {
        found.push_back(readAddress(argument));
    }
    argument.endArray();
    return found;
}

std::vector<Address> readReferences(const QVariant& value) {
    if (!value.canConvert<QDBusArgument>()) {
        return {};
    }
    return readAddresses(qvariant_cast<QDBusArgument>(value));
}

// The targets of one kind of relation in a GetRelationSet answer (a(ua(so))).
std::vector<Address> relationTargets(const QVariant& value, std::uint32_t kind) {
    std::vector<Address> found;
    if (!value.canConvert<QDBusArgument>()) {
        return found;
    }
    const auto argument = qvariant_cast<QDBusArgument>(value);
    argument.beginArray();
    while (!argument.atEnd()) {
        std::uint32_t type = 0;
        argument.beginStructure();
        argument >> type;
        for (Address& target : readAddresses(argument)) {
            if (type == kind && !isNull(target)) {
                found.push_back(std::move(target));
            }
        }
        argument.endStructure();
    }
    argument.endArray();
    return found;
}

AccessibilityError errorOf(const QDBusMessage& reply) {
    if (reply.type() == QDBusMessage::ReplyMessage) {
        return AccessibilityError::success;
    }
    const QString name = reply.errorName().section('.', -1);
    if (name == "NoReply" || name == "Timeout" || name == "TimedOut") {
        return AccessibilityError::cannotComplete;
    }
    if (name == "ServiceUnknown" || name == "UnknownObject" || name == "NameHasNoOwner" ||
        name == "Disconnected") {
        return AccessibilityError::invalidElement;
    }
    if (name == "UnknownMethod" || name == "UnknownInterface" || name == "UnknownProperty" ||
        name == "InvalidArgs" || name == "NotSupported") {
        return AccessibilityError::attributeUnsupported;
    }
    return AccessibilityError::failure;
}

template <class Roles> bool isOneOf(const Roles& roles, std::uint32_t role) {
    return std::find(roles.begin(), roles.end(), role) != roles.end();
}

template <class T> AccessibilityResult<T> failedWith(AccessibilityError error) {
    return AccessibilityResult<T>::failed(error);
}

} // namespace

struct AtSpiAccessibility::Reply {
    QVariant value;
    AccessibilityError error = AccessibilityError::success;
};

std::string AtSpiAccessibility::roleName(std::uint32_t atspiRole) {
    // AT-SPI role numbers, from its public role enumeration.
    static const std::map<std::uint32_t, std::string_view> table = {
        {7, names::checkBoxRole},     {8, names::menuItemRole},     {11, names::comboBoxRole},
        {16, names::windowRole},      {20, names::groupRole},       {23, names::windowRole},
        {26, names::imageRole},       {27, names::imageRole},       {29, names::staticTextRole},
        {31, names::listRole},        {32, names::rowRole},         {33, names::menuRole},
        {34, names::menuBarRole},     {35, names::menuItemRole},    {37, names::radioButtonRole},
        {38, names::tabGroupRole},    {39, names::groupRole},       {40, names::textFieldRole},
        {41, names::menuRole},        {43, names::buttonRole},      {44, names::radioButtonRole},
        {45, names::menuItemRole},    {49, names::scrollAreaRole},  {51, names::sliderRole},
        {55, names::tableRole},       {60, names::textAreaRole},    {61, names::textFieldRole},
        {62, names::buttonRole},      {63, names::toolbarRole},     {65, names::outlineRole},
        {66, names::tableRole},       {69, names::windowRole},      {73, names::staticTextRole},
        {75, names::applicationRole}, {79, names::textFieldRole},   {83, names::staticTextRole},
        {85, names::groupRole},       {90, names::rowRole},         {91, names::rowRole},
        {94, names::textAreaRole},    {95, names::webAreaRole},     {98, names::listRole},
        {99, names::groupRole},       {116, names::staticTextRole},
    };
    const auto found = table.find(atspiRole);
    // Anything else is content of a kind of its own.
    return found != table.end() ? std::string(found->second)
                                : "AXAtSpiRole" + std::to_string(atspiRole);
}

namespace {

// The notifications of one application, from its own connection on the accessibility bus.
class AtSpiObserver final : public QObject, public AccessibilityObserver {
    Q_OBJECT

public:
    AtSpiObserver(QDBusConnection bus, QString busName, std::int32_t pid, Callback callback,
                  std::shared_ptr<AtSpiAccessibility::Focus> focus)
        : bus_(std::move(bus)), busName_(std::move(busName)), pid_(pid),
          callback_(std::move(callback)), focus_(std::move(focus)) {
        for (const auto& [interface, member] : {std::pair{atspi::objectEvents, "StateChanged"},
                                                std::pair{atspi::objectEvents, "PropertyChange"},
                                                std::pair{atspi::windowEvents, "Activate"}}) {
            bus_.connect(busName_, QString(), interface, member, this, SLOT(deliver(QDBusMessage)));
        }
    }

    AccessibilityError addNotification(const AccessibilityElement& element,
                                       std::string_view notification) override {
        if (notification != names::focusedUIElementChanged &&
            notification != names::focusedWindowChanged && notification != names::titleChanged) {
            return AccessibilityError::notificationUnsupported;
        }
        const auto address = addressOf(element);
        if (!address || address->bus != busName_) {
            return AccessibilityError::invalidElement;
        }
        registrations_.emplace(element.identity, std::string(notification));
        return AccessibilityError::success;
    }

    AccessibilityError removeNotification(const AccessibilityElement& element,
                                          std::string_view notification) override {
        return registrations_.erase({element.identity, std::string(notification)}) > 0
                   ? AccessibilityError::success
                   : AccessibilityError::failure;
    }

private Q_SLOTS:
    void deliver(const QDBusMessage& message) {
        const QList<QVariant> arguments = message.arguments();
        const QString detail = arguments.isEmpty() ? QString() : arguments.first().toString();
        const int detail1 = arguments.size() > 1 ? arguments.at(1).toInt() : 0;
        const AccessibilityElement subject = elementAt(pid_, busName_, message.path());
        const std::string application = (busName_ + atspi::rootPath).toStdString();
        if (message.member() == "StateChanged" && detail == "focused" && detail1 == 1) {
            // Also the focus tracker's news, which may come a turn later: whoever is told
            // asks for the focused element at once.
            focus_->elements[busName_] = message.path();
            notify(application, subject, names::focusedUIElementChanged);
        } else if (message.member() == "Activate") {
            focus_->windows[busName_] = message.path();
            notify(application, subject, names::focusedWindowChanged);
        } else if (message.member() == "PropertyChange" && detail == "accessible-name") {
            notify(subject.identity, subject, names::titleChanged);
        }
    }

private:
    void notify(const std::string& registeredOn, const AccessibilityElement& subject,
                std::string_view notification) {
        if (registrations_.contains({registeredOn, std::string(notification)})) {
            callback_(subject, std::string(notification));
        }
    }

    QDBusConnection bus_;
    QString busName_;
    std::int32_t pid_;
    Callback callback_;
    std::set<std::pair<std::string, std::string>> registrations_;
    std::shared_ptr<AtSpiAccessibility::Focus> focus_;
};

// Where each application's focus is: the element it last reported focused and the window it
// last reported activated, for the questions AT-SPI cannot answer itself (some toolkits never
// show the active state of a window). Heard from every application, so that one followed
// later is known at once: an application says where its focus is only when it moves.
class FocusTracker final : public QObject {
    Q_OBJECT

public:
    FocusTracker(QDBusConnection bus, std::shared_ptr<AtSpiAccessibility::Focus> focus)
        : focus_(std::move(focus)) {
        bus.connect(QString(), QString(), atspi::objectEvents, "StateChanged", this,
                    SLOT(stateChanged(QDBusMessage)));
        bus.connect(QString(), QString(), atspi::windowEvents, "Activate", this,
                    SLOT(activated(QDBusMessage)));
        bus.connect(QString(), QString(), atspi::windowEvents, "Deactivate", this,
                    SLOT(deactivated(QDBusMessage)));
    }

private Q_SLOTS:
    // Each is kept under its sender's name: an application speaks for its own elements only.
    void stateChanged(const QDBusMessage& message) {
        const QList<QVariant> arguments = message.arguments();
        if (arguments.size() > 1 && arguments.at(0).toString() == "focused" &&
            arguments.at(1).toInt() == 1) {
            focus_->elements[message.service()] = message.path();
        }
    }
    void activated(const QDBusMessage& message) {
        focus_->windows[message.service()] = message.path();
    }
    void deactivated(const QDBusMessage& message) {
        const auto found = focus_->windows.find(message.service());
        if (found != focus_->windows.end() && found->second == message.path()) {
            focus_->windows.erase(found);
        }
    }

private:
    std::shared_ptr<AtSpiAccessibility::Focus> focus_;
};

} // namespace

AtSpiAccessibility::AtSpiAccessibility(QDBusConnection sessionBus)
    : sessionBus_(std::move(sessionBus)), switch_(sessionBus_) {
    switchConnection_ = switch_.changed().connect([this](bool) { trustChanged_.emit(); });
}

AtSpiAccessibility::~AtSpiAccessibility() = default;

std::optional<QDBusConnection> AtSpiAccessibility::accessibilityBus() {
    if (accessibilityBus_ && accessibilityBus_->isConnected()) {
        return accessibilityBus_;
    }
    const auto reply =
        sessionBus_.call(QDBusMessage::createMethodCall(atspi::launcherService, atspi::launcherPath,
                                                        "org.a11y.Bus", "GetAddress"),
                         QDBus::Block, timeoutMs_);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return std::nullopt;
    }
    static int connections = 0;
    auto bus =
        QDBusConnection::connectToBus(reply.arguments().first().toString(),
                                      QString("larkvale-accessibility-%1").arg(++connections));
    if (!bus.isConnected()) {
        return std::nullopt;
    }
    accessibilityBus_ = bus;
    // Names on another bus daemon are other connections.
    busNames_.clear();
    askedBuses_.clear();
    *focus_ = {};
    focusedDocuments_.clear();
    focusTracker_ = std::make_unique<FocusTracker>(bus, focus_);
    // Applications send only the events someone registered for.
    for (const auto event : listenedEvents) {
        auto call =
            QDBusMessage::createMethodCall(atspi::registryService, "/org/a11y/atspi/registry",
                                           "org.a11y.atspi.Registry", "RegisterEvent");
        call << QString::fromUtf8(event.data(), static_cast<int>(event.size()));
        bus.call(call, QDBus::Block, timeoutMs_);
    }
    return accessibilityBus_;
}

bool AtSpiAccessibility::isProcessTrusted() {
    return switch_.isEnabled(timeoutMs_) && accessibilityBus().has_value();
}

bool AtSpiAccessibility::isProcessTrustedWithPrompt() {
    const bool trusted = isProcessTrusted();
    if (!trusted && consent_ != nullptr) {
        switch_.askToSwitchOn(*consent_, timeoutMs_);
    }
    return trusted;
}

void AtSpiAccessibility::setMessagingTimeout(Seconds timeout) {
    timeoutMs_ = std::max(1, static_cast<int>(timeout.count() * 1000));
}

std::optional<QString> AtSpiAccessibility::busNameOf(std::int32_t processIdentifier) {
    if (const auto found = busNames_.find(processIdentifier); found != busNames_.end()) {
        return found->second;
    }
    // A switch to an application that is not on the bus asks for it more than once; the
    // registry is read again only on a later turn of the event loop.
    if (unlisted_->contains(processIdentifier)) {
        return std::nullopt;
    }
    const auto bus = accessibilityBus();
    if (!bus) {
        return std::nullopt;
    }
    // The registry lists every application; the bus daemon tells whose each is.
    const auto reply =
        bus->call(QDBusMessage::createMethodCall(atspi::registryService, atspi::rootPath,
                                                 atspi::accessibleInterface, "GetChildren"),
                  QDBus::Block, timeoutMs_);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return std::nullopt;
    }
    for (const Address& application : readReferences(reply.arguments().first())) {
        // A unique bus name is never given to another connection: whose it is, once told,
        // stays so. Without this every switch to an application that is not on the bus would
        // ask the daemon about every application that is.
        if (askedBuses_.contains(application.bus)) {
            continue;
        }
        auto call =
            QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                           "org.freedesktop.DBus", "GetConnectionUnixProcessID");
        call << application.bus;
        const auto owner = bus->call(call, QDBus::Block, timeoutMs_);
        if (owner.type() == QDBusMessage::ReplyMessage && !owner.arguments().isEmpty()) {
            askedBuses_.insert(application.bus);
            busNames_[static_cast<std::int32_t>(owner.arguments().first().toUInt())] =
                application.bus;
        }
    }
    if (const auto found = busNames_.find(processIdentifier); found != busNames_.end()) {
        return found->second;
    }
    if (auto* application = QCoreApplication::instance()) {
        if (unlisted_->empty()) {
            QMetaObject::invokeMethod(
                application,
                [unlisted = std::weak_ptr(unlisted_)] {
                    if (const auto pids = unlisted.lock()) {
                        pids->clear();
                    }
                },
                Qt::QueuedConnection);
        }
        unlisted_->insert(processIdentifier);
    }
    return std::nullopt;
}

AccessibilityElement AtSpiAccessibility::applicationElement(std::int32_t processIdentifier) {
    if (processIdentifier == ::getpid()) {
        return {processIdentifier, {}};
    }
    const auto bus = busNameOf(processIdentifier);
    return bus ? elementAt(processIdentifier, *bus, atspi::rootPath)
               : AccessibilityElement{processIdentifier, {}};
}

std::unique_ptr<AccessibilityObserver>
AtSpiAccessibility::createObserver(std::int32_t processIdentifier,
                                   AccessibilityObserver::Callback callback) {
    if (processIdentifier == ::getpid()) {
        return nullptr;
    }
    const auto busName = busNameOf(processIdentifier);
    const auto bus = accessibilityBus();
    if (!busName || !bus) {
        return nullptr;
    }
    return std::make_unique<AtSpiObserver>(*bus, *busName, processIdentifier, std::move(callback),
                                           focus_);
}

AtSpiAccessibility::Reply AtSpiAccessibility::ask(const AccessibilityElement& element,
                                                  const QString& interface, const QString& method,
                                                  const QList<QVariant>& arguments) {
    // Our own accessibility answers on this very thread: asking would wait the whole
    // time-out.
    if (element.processIdentifier == ::getpid()) {
        return {{}, AccessibilityError::cannotComplete};
    }
    const auto address = addressOf(element);
    if (!address) {
        return {{}, AccessibilityError::invalidElement};
    }
    const auto bus = accessibilityBus();
    if (!bus) {
        return {{}, AccessibilityError::apiDisabled};
    }
    auto call = QDBusMessage::createMethodCall(address->bus, address->path, interface, method);
    call.setArguments(arguments);
    const auto reply = bus->call(call, QDBus::Block, timeoutMs_);
    const AccessibilityError error = errorOf(reply);
    if (error != AccessibilityError::success) {
        return {{}, error};
    }
    return {reply.arguments().isEmpty() ? QVariant() : reply.arguments().first(), error};
}

AtSpiAccessibility::Reply AtSpiAccessibility::property(const AccessibilityElement& element,
                                                       const QString& interface,
                                                       const QString& name) {
    Reply reply = ask(element, dbus::propertiesInterface, "Get", {interface, name});
    if (reply.error == AccessibilityError::success) {
        reply.value = qvariant_cast<QDBusVariant>(reply.value).variant();
    }
    return reply;
}

AccessibilityResult<std::uint64_t> AtSpiAccessibility::states(const AccessibilityElement& element) {
    const Reply reply = ask(element, atspi::accessibleInterface, "GetState");
    if (reply.error != AccessibilityError::success) {
        return failedWith<std::uint64_t>(reply.error);
    }
    const auto words = qdbus_cast<QList<quint32>>(reply.value);
    std::uint64_t bits = 0;
    for (int i = 0; i < words.size() && i < 2; ++i) {
        bits |= static_cast<std::uint64_t>(words.at(i)) << (32 * i);
    }
    return {bits, AccessibilityError::success};
}

AccessibilityResult<AccessibilityValue>
AtSpiAccessibility::focusedWindow(const AccessibilityElement& application) {
    const Reply children = ask(application, atspi::accessibleInterface, "GetChildren");
    if (children.error != AccessibilityError::success) {
        return failedWith<AccessibilityValue>(children.error);
    }
    const auto activated = focus_->windows.find(addressOf(application)->bus);
    std::optional<AccessibilityElement> announced;
    for (const Address& child : readReferences(children.value)) {
        const auto window = elementAt(application.processIdentifier, child.bus, child.path);
        // The application's children are its top-level windows, whatever role they give.
        const auto bits = states(window);
        if (bits.value && (*bits.value >> atspi::stateActive & 1U) != 0) {
            return {AccessibilityValue{window}, AccessibilityError::success};
        }
        if (activated != focus_->windows.end() && activated->second == child.path) {
            announced = window;
        }
    }
    if (announced) {
        return {AccessibilityValue{*announced}, AccessibilityError::success};
    }
    return failedWith<AccessibilityValue>(AccessibilityError::noValue);
}

AccessibilityResult<AccessibilityValue>
AtSpiAccessibility::focusedElement(const AccessibilityElement& application) {
    const auto address = addressOf(application);
    if (!address) {
        return failedWith<AccessibilityValue>(AccessibilityError::invalidElement);
    }
    if (const auto found = focus_->elements.find(address->bus); found != focus_->elements.end()) {
        return {AccessibilityValue{
                    elementAt(application.processIdentifier, address->bus, found->second)},
                AccessibilityError::success};
    }
    const auto window = focusedWindow(application);
    if (!window.value) {
        return window;
    }
    // No focus event seen yet (we started after it): look for the focused state, nearest
    // elements first.
    // The window itself counts as focused while active; the search is for what inside it is.
    std::deque<AccessibilityElement> queue;
    const Reply top = ask(std::get<AccessibilityElement>(window.value->value),
                          atspi::accessibleInterface, "GetChildren");
    for (const Address& child : readReferences(top.value)) {
        queue.push_back(elementAt(application.processIdentifier, child.bus, child.path));
    }
    for (int looked = 0; !queue.empty() && looked < focusSearchLimit; ++looked) {
        const AccessibilityElement element = queue.front();
        queue.pop_front();
        const auto bits = states(element);
        if (bits.error == AccessibilityError::cannotComplete) {
            return failedWith<AccessibilityValue>(bits.error);
        }
        if (bits.value && (*bits.value >> stateFocused & 1U) != 0) {
            return {AccessibilityValue{element}, AccessibilityError::success};
        }
        // What does not show holds no focus: a browser keeps many hidden elements.
        if (bits.value && (*bits.value >> stateShowing & 1U) == 0) {
            continue;
        }
        const Reply children = ask(element, atspi::accessibleInterface, "GetChildren");
        for (const Address& child : readReferences(children.value)) {
            queue.push_back(elementAt(application.processIdentifier, child.bus, child.path));
        }
    }
    return failedWith<AccessibilityValue>(AccessibilityError::noValue);
}

AccessibilityResult<AccessibilityValue>
AtSpiAccessibility::documentAddress(const AccessibilityElement& element) {
    const Reply reply = ask(element, "org.a11y.atspi.Document", "GetAttributes");
    if (reply.error != AccessibilityError::success) {
        return failedWith<AccessibilityValue>(reply.error);
    }
    // Gecko names the address "DocURL", Chromium "URI"; toolkits answer for elements that
    // are no document with an empty one.
    const auto attributes = qdbus_cast<QMap<QString, QString>>(reply.value);
    for (const char* key : {"DocURL", "URI"}) {
        if (const QString address = attributes.value(key); !address.isEmpty()) {
            return {AccessibilityValue{AccessibilityURL{address.toStdString()}},
                    AccessibilityError::success};
        }
    }
    return failedWith<AccessibilityValue>(AccessibilityError::noValue);
}

std::optional<AccessibilityElement>
AtSpiAccessibility::focusedDocument(const AccessibilityElement& window) {
    const auto address = addressOf(window);
    if (!address) {
        return std::nullopt;
    }
    const auto focused = focus_->elements.find(address->bus);
    if (focused == focus_->elements.end()) {
        return std::nullopt;
    }
    auto& known = focusedDocuments_[address->bus];
    if (known.focus == focused->second && known.window == window.identity) {
        return known.document;
    }
    // The outermost document below the window: a page's frames are documents of their own,
    // but the page is what the window shows.
    std::optional<AccessibilityElement> document;
    AccessibilityElement current =
        elementAt(window.processIdentifier, address->bus, focused->second);
    for (int looked = 0; looked < documentWalkLimit; ++looked) {
        const Reply role = ask(current, atspi::accessibleInterface, "GetRole");
        if (role.error != AccessibilityError::success) {
            return std::nullopt;
        }
        const std::uint32_t number = role.value.toUInt();
        if (isOneOf(windowRoles, number)) {
            // The focus is in another of the application's windows.
            if (current.identity != window.identity) {
                document.reset();
            }
            break;
        }
        if (isOneOf(documentRoles, number) && documentAddress(current).value) {
            document = current;
        }
        const Reply parent = property(current, atspi::accessibleInterface, "Parent");
        const auto up = parent.error == AccessibilityError::success ? readReference(parent.value)
                                                                    : std::nullopt;
        if (!up) {
            break;
        }
        current = elementAt(window.processIdentifier, up->bus, up->path);
    }
    known = {focused->second, window.identity, document};
    return document;
}

AccessibilityResult<AccessibilityValue>
AtSpiAccessibility::windowDocument(const AccessibilityElement& window) {
    // A window that names the page it shows is right even while a navigation's focus
    // events are still on their way.
    const Reply relations = ask(window, atspi::accessibleInterface, "GetRelationSet");
    if (relations.error == AccessibilityError::success) {
        for (const Address& embedded : relationTargets(relations.value, relationEmbeds)) {
            auto address =
                documentAddress(elementAt(window.processIdentifier, embedded.bus, embedded.path));
            if (address.value) {
                return address;
            }
        }
    }
    if (const auto document = focusedDocument(window)) {
        auto address = documentAddress(*document);
        if (address.value) {
            return address;
        }
    }
    return documentAddress(window);
}

AccessibilityResult<AccessibilityValue>
AtSpiAccessibility::copyAttributeValue(const AccessibilityElement& element,
                                       std::string_view attribute) {
    using Result = AccessibilityResult<AccessibilityValue>;
    auto answer = [](Reply reply, auto convert) -> Result {
        if (reply.error != AccessibilityError::success) {
            return Result::failed(reply.error);
        }
        return convert(reply.value);
    };
    const std::int32_t pid = element.processIdentifier;

    if (attribute == names::role || attribute == names::subrole) {
        const Reply role = ask(element, atspi::accessibleInterface, "GetRole");
        if (role.error != AccessibilityError::success) {
            return Result::failed(role.error);
        }
        const std::uint32_t number = role.value.toUInt();
        if (attribute == names::subrole) {
            return number == rolePasswordText
                       ? Result{AccessibilityValue{std::string(names::secureTextFieldRole)},
                                AccessibilityError::success}
                       : Result::failed(AccessibilityError::noValue);
        }
        std::string name = roleName(number);
        if (number == roleText || number == roleEntry) {
            // One role serves both; the multi-line state tells a text area.
            const auto bits = states(element);
            if (bits.value && (*bits.value >> stateMultiLine & 1U) != 0) {
                name = std::string(names::textAreaRole);
            }
        }
        return {AccessibilityValue{std::move(name)}, AccessibilityError::success};
    }
    if (attribute == names::title) {
        return answer(property(element, atspi::accessibleInterface, "Name"), [](const QVariant&
                                                                                    value) {
            return Result{AccessibilityValue{value.toString().toStdString()},
                          AccessibilityError::success};
        });
    }
    if (attribute == names::numberOfCharacters) {
        return answer(property(element, "org.a11y.atspi.Text", "CharacterCount"),
                      [](const QVariant& value) {
                          return Result{AccessibilityValue{std::int64_t{value.toInt()}},
                                        AccessibilityError::success};
                      });
    }
    if (attribute == names::parent) {
        return answer(property(element, atspi::accessibleInterface, "Parent"), [pid](const QVariant&
                                                                                         value) {
            const auto parent = readReference(value);
            return parent ? Result{AccessibilityValue{elementAt(pid, parent->bus, parent->path)},
                                   AccessibilityError::success}
                          : Result::failed(AccessibilityError::noValue);
        });
    }
    if (attribute == names::children) {
        return answer(
            ask(element, atspi::accessibleInterface, "GetChildren"), [pid](const QVariant& value) {
                AccessibilityValue::Array children;
                for (const Address& child : readReferences(value)) {
                    children.push_back(AccessibilityValue{elementAt(pid, child.bus, child.path)});
                }
                return Result{AccessibilityValue{std::move(children)}, AccessibilityError::success};
            });
    }
    if (attribute == names::url) {
        return documentAddress(element);
    }
    if (attribute == names::document) {
        return windowDocument(element);
    }
    if (attribute == names::focusedWindow) {
        return focusedWindow(element);
    }
    if (attribute == names::focusedUIElement) {
        return focusedElement(element);
    }
    // The value of a text element is what the user typed: never read.
    return Result::failed(AccessibilityError::attributeUnsupported);
}

AccessibilityResult<bool>
AtSpiAccessibility::isAttributeSettable(const AccessibilityElement& element,
                                        std::string_view attribute) {
    if (attribute != names::value) {
        return {false, AccessibilityError::success};
    }
    const auto bits = states(element);
    if (!bits.value) {
        return AccessibilityResult<bool>::failed(bits.error);
    }
    return {(*bits.value >> stateEditable & 1U) != 0, AccessibilityError::success};
}

AccessibilityError AtSpiAccessibility::setAttributeValue(const AccessibilityElement& element,
                                                         std::string_view attribute,
                                                         const AccessibilityValue& /*value*/) {
    if (attribute == names::manualAccessibility) {
        // Chromium builds the tree of its windows only once an assistive technology shows
        // itself by asking the application's attributes, as screen readers do.
        return ask(element, atspi::accessibleInterface, "GetAttributes").error;
    }
    return AccessibilityError::attributeUnsupported;
}

} // namespace larkvale

#include "AtSpiAccessibility.moc"
