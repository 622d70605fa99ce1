#include "Platform/Linux/XcbConnection.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <xcb/res.h>

namespace larkvale {

namespace {

template <class Reply> using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply> ReplyPointer<Reply> owned(Reply* reply) {
    return ReplyPointer<Reply>(reply, &std::free);
}

// The events a window's selections ask for together.
std::uint32_t selectedMask(const std::map<std::uint32_t, int>& bits);

} // namespace

bool XcbConnection::isX11Session(const Environment& environment) {
    const auto type = environment.find("XDG_SESSION_TYPE");
    if (type != environment.end() && type->second == "wayland") {
        return false;
    }
    const auto display = environment.find("DISPLAY");
    return display != environment.end() && !display->second.empty();
}

std::unique_ptr<XcbConnection> XcbConnection::open(const std::string& display) {
    int screenNumber = 0;
    xcb_connection_t* connection =
        xcb_connect(display.empty() ? nullptr : display.c_str(), &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<XcbConnection>(new XcbConnection(connection, screens.data));
}

XcbConnection::XcbConnection(xcb_connection_t* connection, xcb_screen_t* screen)
    : connection_(connection), screen_(screen),
      notifier_(std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection),
                                                  QSocketNotifier::Read)) {
    batch_ = std::make_unique<QTimer>();
    batch_->setSingleShot(true);
    batch_->setInterval(batchIntervalMilliseconds);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { dispatchBatch(); });
    QObject::connect(batch_.get(), &QTimer::timeout, batch_.get(), [this] { dispatchBatch(); });
}

/// Passes the root's property changes the toolkit's connection reads on to the owner; the
/// toolkit handles them as before.
class XcbConnection::ToolkitEvents final : public QAbstractNativeEventFilter {
public:
    explicit ToolkitEvents(XcbConnection& owner) : owner_(owner) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~ToolkitEvents() override {
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->removeNativeEventFilter(this);
        }
    }
    ToolkitEvents(const ToolkitEvents&) = delete;
    ToolkitEvents& operator=(const ToolkitEvents&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
            reinterpret_cast<const xcb_property_notify_event_t*>(event)->window == owner_.root()) {
            owner_.takeToolkitEvent(*event);
        }
        return false;
    }

private:
    XcbConnection& owner_;
};

XcbConnection::~XcbConnection() {
    toolkitEvents_.reset();
    batch_.reset();
    notifier_.reset();
    xcb_disconnect(connection_);
}

xcb_atom_t XcbConnection::atom(std::string_view name) {
    if (const auto found = atoms_.find(name); found != atoms_.end()) {
        return found->second;
    }
    const auto reply = owned(xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr));
    scheduleDispatch();
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    if (value != XCB_ATOM_NONE) {
        atoms_.emplace(std::string(name), value);
    }
    return value;
}

std::optional<std::uint8_t> XcbConnection::extensionEvent(xcb_extension_t* extension) {
    const xcb_query_extension_reply_t* data = xcb_get_extension_data(connection_, extension);
    scheduleDispatch();
    if (data == nullptr || data->present == 0) {
        return std::nullopt;
    }
    return data->first_event;
}

std::uint64_t XcbConnection::addListener(Listener listener) {
    listeners_.emplace(++lastListener_, std::move(listener));
    return lastListener_;
}

std::uint64_t XcbConnection::addPropertyListener(
    std::function<void(const xcb_property_notify_event_t& notify)> listener) {
    return addListener([listener = std::move(listener)](const xcb_generic_event_t& event) {
        if ((event.response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            listener(reinterpret_cast<const xcb_property_notify_event_t&>(event));
        }
    });
}

void XcbConnection::removeListener(std::uint64_t id) {
    listeners_.erase(id);
}

void XcbConnection::dispatchBatch() {
    const bool handedOut = dispatchPending();
    if (!isAlive()) {
        // A closed socket reads as ready forever: stop listening to it.
        notifier_->setEnabled(false);
        batch_->stop();
        return;
    }
    if (dispatchesWhenRead_) {
        batch_->start();
        return;
    }
    // After events, rest for the batch interval and take what came meanwhile in one turn;
    // once quiet, the next event wakes the loop at once.
    notifier_->setEnabled(!handedOut);
    if (handedOut) {
        batch_->start();
    } else {
        batch_->stop();
    }
}

bool XcbConnection::dispatchPending() {
    if (dispatching_ || !isAlive()) {
        return false; // within a listener's round trip the outer loop reads on
    }
    dispatching_ = true;
    bool handedOut = false;
    std::vector<EventPointer> round;
    for (;;) {
        // What came along with replies is older than what the socket still holds.
        round.clear();
        for (auto& event : queued_) {
            round.push_back(std::move(event));
        }
        queued_.clear();
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            round.emplace_back(event);
        }
        if (round.empty()) {
            break;
        }
        handedOut = true;
        // Replies read while this round is handed out came after all of its events. What
        // arrives meanwhile (a listener's round trip may bring more) waits for the next
        // round and its fresh reads.
        properties_.clear();
        creators_.clear();
        const ReadScope shared(*this);
        for (const auto& event : round) {
            deliver(*event);
        }
    }
    dispatching_ = false;
    return handedOut;
}

void XcbConnection::deliver(const xcb_generic_event_t& event) {
    std::vector<std::uint64_t> due;
    due.reserve(listeners_.size());
    for (const auto& entry : listeners_) {
        due.push_back(entry.first);
    }
    for (const std::uint64_t id : due) {
        if (const auto found = listeners_.find(id); found != listeners_.end()) {
            const Listener listener = found->second;
            listener(event);
        }
    }
}

void XcbConnection::dispatchOnlyWhenRead(int idleDrainMilliseconds) {
    dispatchesWhenRead_ = true;
    notifier_->setEnabled(false);
    batch_->setInterval(idleDrainMilliseconds);
    batch_->start();
}

bool XcbConnection::hearRootPropertiesThrough(xcb_connection_t* toolkit) {
    if (toolkit == nullptr || toolkit == connection_ || QCoreApplication::instance() == nullptr ||
        xcb_connection_has_error(toolkit) != 0) {
        return false;
    }
    // Both connections are opened from DISPLAY; the toolkit's must have this root and
    // hear its property changes.
    bool sameRoot = false;
    for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(toolkit)); roots.rem > 0;
         xcb_screen_next(&roots)) {
        sameRoot = sameRoot || roots.data->root == root();
    }
    const auto attributes = owned(xcb_get_window_attributes_reply(
        toolkit, xcb_get_window_attributes(toolkit, root()), nullptr));
    if (!sameRoot || !attributes ||
        (attributes->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE) == 0) {
        return false;
    }
    const auto selected = selections_.find(root());
    const std::uint32_t before =
        selected != selections_.end() ? requestedMask(root(), selectedMask(selected->second)) : 0;
    toolkitEvents_ = std::make_unique<ToolkitEvents>(*this);
    if (selected != selections_.end()) {
        const std::uint32_t after = requestedMask(root(), selectedMask(selected->second));
        if (after != before) {
            xcb_change_window_attributes(connection_, root(), XCB_CW_EVENT_MASK, &after);
            xcb_flush(connection_);
        }
    }
    return true;
}

void XcbConnection::takeToolkitEvent(const xcb_generic_event_t& event) {
    // X events are 32 bytes; xcb's own copies are a little larger.
    auto* copy = static_cast<xcb_generic_event_t*>(std::calloc(1, sizeof(xcb_generic_event_t)));
    if (copy == nullptr) {
        return;
    }
    std::memcpy(copy, &event, sizeof(xcb_property_notify_event_t));
    queued_.emplace_back(copy);
    if (toolkitTurnScheduled_) {
        return;
    }
    toolkitTurnScheduled_ = true;
    // After the toolkit's own turn, which may hold more of them; the loop is awake anyway,
    // and this connection's rest, if any, goes on.
    QTimer::singleShot(0, notifier_.get(), [this] {
        toolkitTurnScheduled_ = false;
        dispatchPending();
    });
}

void XcbConnection::scheduleDispatch() {
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection_)) {
        queued_.emplace_back(event);
    }
    if (!queued_.empty() && !batch_->isActive()) {
        batch_->start();
    }
}

namespace {

std::uint32_t selectedMask(const std::map<std::uint32_t, int>& bits) {
    std::uint32_t selected = 0;
    for (const auto& [bit, count] : bits) {
        selected |= count > 0 ? bit : 0;
    }
    return selected;
}

} // namespace

std::uint32_t XcbConnection::requestedMask(xcb_window_t window, std::uint32_t selected) const {
    return toolkitEvents_ && window == root()
               ? selected & ~std::uint32_t{XCB_EVENT_MASK_PROPERTY_CHANGE}
               : selected;
}

void XcbConnection::selectInput(xcb_window_t window, std::uint32_t mask) {
    auto& bits = selections_[window];
    const std::uint32_t before = requestedMask(window, selectedMask(bits));
    for (std::uint32_t bit = 1; bit != 0; bit <<= 1) {
        if ((mask & bit) != 0) {
            ++bits[bit];
        }
    }
    const std::uint32_t selected = requestedMask(window, selectedMask(bits));
    // Another part already selected it all (the root's property changes, on every switch),
    // or the toolkit's connection hears it.
    if (selected == before) {
        return;
    }
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &selected);
    xcb_flush(connection_);
}

void XcbConnection::deselectInput(xcb_window_t window, std::uint32_t mask) {
    const auto found = selections_.find(window);
    if (found == selections_.end()) {
        return;
    }
    const std::uint32_t before = requestedMask(window, selectedMask(found->second));
    for (auto& [bit, count] : found->second) {
        if ((mask & bit) != 0 && count > 0) {
            --count;
        }
    }
    const std::uint32_t remaining = selectedMask(found->second);
    if (remaining == 0) {
        selections_.erase(found);
    }
    const std::uint32_t selected = requestedMask(window, remaining);
    if (selected == before) {
        return; // still selected by another part
    }
    // A window that is gone answers with an error event, which nobody listens for.
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &selected);
    xcb_flush(connection_);
}

XcbConnection::ReadScope::ReadScope(XcbConnection& connection) : connection_(connection) {
    ++connection_.readScopes_;
}

XcbConnection::ReadScope::~ReadScope() {
    if (--connection_.readScopes_ == 0) {
        connection_.properties_.clear();
        connection_.creators_.clear();
    }
}

XcbConnection::PropertyRequest XcbConnection::textRequest(xcb_window_t window, xcb_atom_t property,
                                                          xcb_atom_t type, std::uint32_t maxBytes) {
    return {window, property, type, maxBytes / 4 + (maxBytes % 4 != 0 ? 1 : 0)};
}

XcbConnection::PropertyRequest XcbConnection::itemsRequest(xcb_window_t window, xcb_atom_t property,
                                                           xcb_atom_t type,
                                                           std::uint32_t maxItems) {
    return {window, property, type, maxItems};
}

std::vector<const std::optional<XcbConnection::PropertyReply>*>
XcbConnection::propertyReplies(const std::vector<PropertyRequest>& requests) {
    const bool shared = readScopes_ > 0;
    // Every request goes out before the first reply is awaited.
    std::vector<std::optional<xcb_get_property_cookie_t>> cookies(requests.size());
    bool sent = false;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const PropertyRequest& request = requests[i];
        if (!shared || !properties_.contains(request)) {
            cookies[i] = xcb_get_property(connection_, 0, request.window, request.property,
                                          request.type, 0, request.length);
            sent = true;
        }
    }
    // Outside a shared read the replies live only until the caller's next read.
    if (!shared) {
        properties_.clear();
    }
    std::vector<const std::optional<PropertyReply>*> replies(requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        if (cookies[i]) {
            const auto reply = owned(xcb_get_property_reply(connection_, *cookies[i], nullptr));
            std::optional<PropertyReply> value;
            if (reply) {
                const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
                const auto length =
                    static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
                value = PropertyReply{reply->type, reply->format, std::string(bytes, length)};
            }
            properties_.insert_or_assign(requests[i], std::move(value));
        }
        replies[i] = &properties_.at(requests[i]);
    }
    if (sent) {
        scheduleDispatch();
    }
    return replies;
}

void XcbConnection::prefetch(const std::vector<PropertyRequest>& requests,
                             const std::vector<xcb_window_t>& creatorsOf) {
    if (readScopes_ == 0) {
        return;
    }
    // The X-Resource questions go out before the properties' replies are awaited, so both
    // take one round trip.
    const auto queries = !creatorsOf.empty() && hasExtension(&xcb_res_id)
                             ? askCreators(creatorsOf)
                             : std::vector<std::optional<unsigned int>>{};
    propertyReplies(requests);
    for (std::size_t i = 0; i < queries.size(); ++i) {
        if (queries[i]) {
            creatorFrom(creatorsOf[i], *queries[i]);
        }
    }
    scheduleDispatch();
}

std::optional<std::string> XcbConnection::property(xcb_window_t window, xcb_atom_t property,
                                                   xcb_atom_t type, std::uint32_t maxBytes) {
    const auto& reply = *propertyReplies({textRequest(window, property, type, maxBytes)}).front();
    if (!reply || reply->type == XCB_ATOM_NONE || (type != XCB_ATOM_ANY && reply->type != type) ||
        reply->format != 8) {
        return std::nullopt;
    }
    return reply->value.substr(0, maxBytes);
}

std::vector<std::uint32_t> XcbConnection::property32(xcb_window_t window, xcb_atom_t property,
                                                     xcb_atom_t type, std::uint32_t maxItems) {
    return std::move(property32(std::vector{window}, property, type, maxItems).front());
}

std::vector<std::vector<std::uint32_t>>
XcbConnection::property32(const std::vector<xcb_window_t>& windows, xcb_atom_t property,
                          xcb_atom_t type, std::uint32_t maxItems) {
    std::vector<PropertyRequest> requests;
    requests.reserve(windows.size());
    for (const xcb_window_t window : windows) {
        requests.push_back(itemsRequest(window, property, type, maxItems));
    }
    const auto replies = propertyReplies(requests);
    std::vector<std::vector<std::uint32_t>> values(windows.size());
    for (std::size_t i = 0; i < replies.size(); ++i) {
        const auto& reply = *replies[i];
        if (!reply || reply->type != type || reply->format != 32) {
            continue;
        }
        const std::size_t count = reply->value.size() / 4;
        values[i].resize(count);
        if (count > 0) {
            std::memcpy(values[i].data(), reply->value.data(), count * 4);
        }
    }
    return values;
}

std::optional<std::int32_t> XcbConnection::creatorProcess(xcb_window_t window) {
    return creatorProcesses({window}).front();
}

std::vector<std::optional<std::int32_t>>
XcbConnection::creatorProcesses(const std::vector<xcb_window_t>& windows) {
    std::vector<std::optional<std::int32_t>> processes(windows.size());
    if (windows.empty() || !hasExtension(&xcb_res_id)) {
        return processes;
    }
    const auto queries = askCreators(windows);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        processes[i] =
            queries[i] ? creatorFrom(windows[i], *queries[i]) : creators_.find(windows[i])->second;
    }
    if (std::ranges::any_of(queries, [](const auto& query) { return query.has_value(); })) {
        scheduleDispatch();
    }
    return processes;
}

std::vector<std::optional<unsigned int>>
XcbConnection::askCreators(const std::vector<xcb_window_t>& windows) {
    std::vector<std::optional<unsigned int>> queries(windows.size());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (readScopes_ > 0 && creators_.contains(windows[i])) {
            continue;
        }
        const xcb_res_client_id_spec_t spec{windows[i], XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
        queries[i] = xcb_res_query_client_ids(connection_, 1, &spec).sequence;
    }
    return queries;
}

std::optional<std::int32_t> XcbConnection::creatorFrom(xcb_window_t window, unsigned int query) {
    std::optional<std::int32_t> process;
    const auto reply = owned(xcb_res_query_client_ids_reply(
        connection_, xcb_res_query_client_ids_cookie_t{query}, nullptr));
    for (auto ids = reply ? xcb_res_query_client_ids_ids_iterator(reply.get())
                          : xcb_res_client_id_value_iterator_t{};
         ids.rem > 0; xcb_res_client_id_value_next(&ids)) {
        if ((ids.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) != 0 &&
            xcb_res_client_id_value_value_length(ids.data) == 1) {
            const std::uint32_t value = *xcb_res_client_id_value_value(ids.data);
            if (value > 0 && value <= 0x7fffffffU) {
                process = static_cast<std::int32_t>(value);
                break;
            }
        }
    }
    if (readScopes_ > 0) {
        creators_.insert_or_assign(window, process);
    }
    return process;
}

} // namespace larkvale
