#include "Platform/Linux/XcbConnection.h"

#include <QSocketNotifier>
#include <QTimer>
#include <cstdlib>
#include <cstring>

namespace larkvale {

namespace {

template <class Reply> using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply> ReplyPointer<Reply> owned(Reply* reply) {
    return ReplyPointer<Reply>(reply, &std::free);
}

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

XcbConnection::~XcbConnection() {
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
    // A listener's round trip may queue more while this runs; those come before whatever
    // the socket still holds.
    auto next = [this] {
        if (queued_.empty()) {
            return std::unique_ptr<xcb_generic_event_t, FreeEvent>(xcb_poll_for_event(connection_));
        }
        auto event = std::move(queued_.front());
        queued_.pop_front();
        return event;
    };
    while (const auto event = next()) {
        handedOut = true;
        std::vector<std::uint64_t> due;
        due.reserve(listeners_.size());
        for (const auto& entry : listeners_) {
            due.push_back(entry.first);
        }
        for (const std::uint64_t id : due) {
            if (const auto found = listeners_.find(id); found != listeners_.end()) {
                const Listener listener = found->second;
                listener(*event);
            }
        }
    }
    dispatching_ = false;
    return handedOut;
}

void XcbConnection::dispatchOnlyWhenRead(int idleDrainMilliseconds) {
    dispatchesWhenRead_ = true;
    notifier_->setEnabled(false);
    batch_->setInterval(idleDrainMilliseconds);
    batch_->start();
}

void XcbConnection::scheduleDispatch() {
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection_)) {
        queued_.emplace_back(event);
    }
    if (!queued_.empty() && !batch_->isActive()) {
        batch_->start();
    }
}

void XcbConnection::selectInput(xcb_window_t window, std::uint32_t mask) {
    auto& bits = selections_[window];
    for (std::uint32_t bit = 1; bit != 0; bit <<= 1) {
        if ((mask & bit) != 0) {
            ++bits[bit];
        }
    }
    std::uint32_t selected = 0;
    for (const auto& [bit, count] : bits) {
        selected |= count > 0 ? bit : 0;
    }
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &selected);
    xcb_flush(connection_);
}

void XcbConnection::deselectInput(xcb_window_t window, std::uint32_t mask) {
    const auto found = selections_.find(window);
    if (found == selections_.end()) {
        return;
    }
    std::uint32_t selected = 0;
    for (auto& [bit, count] : found->second) {
        if ((mask & bit) != 0 && count > 0) {
            --count;
        }
        selected |= count > 0 ? bit : 0;
    }
    if (selected == 0) {
        selections_.erase(found);
    }
    // A window that is gone answers with an error event, which nobody listens for.
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &selected);
    xcb_flush(connection_);
}

std::optional<std::string> XcbConnection::property(xcb_window_t window, xcb_atom_t property,
                                                   xcb_atom_t type, std::uint32_t maxBytes) {
    const auto reply = owned(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window, property, type, 0, (maxBytes + 3) / 4), nullptr));
    scheduleDispatch();
    if (!reply || reply->type == XCB_ATOM_NONE || (type != XCB_ATOM_ANY && reply->type != type) ||
        reply->format != 8) {
        return std::nullopt;
    }
    const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
    const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return std::string(bytes, std::min<std::size_t>(length, maxBytes));
}

std::vector<std::uint32_t> XcbConnection::property32(xcb_window_t window, xcb_atom_t property,
                                                     xcb_atom_t type, std::uint32_t maxItems) {
    return std::move(property32(std::vector{window}, property, type, maxItems).front());
}

std::vector<std::vector<std::uint32_t>>
XcbConnection::property32(const std::vector<xcb_window_t>& windows, xcb_atom_t property,
                          xcb_atom_t type, std::uint32_t maxItems) {
    // Every request goes out before the first reply is awaited.
    std::vector<xcb_get_property_cookie_t> cookies;
    cookies.reserve(windows.size());
    for (const xcb_window_t window : windows) {
        cookies.push_back(xcb_get_property(connection_, 0, window, property, type, 0, maxItems));
    }
    std::vector<std::vector<std::uint32_t>> values(windows.size());
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        const auto reply = owned(xcb_get_property_reply(connection_, cookies[i], nullptr));
        if (!reply || reply->type != type || reply->format != 32) {
            continue;
        }
        const auto count = static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / 4;
        values[i].resize(count);
        if (count > 0) {
            std::memcpy(values[i].data(), xcb_get_property_value(reply.get()), count * 4);
        }
    }
    scheduleDispatch();
    return values;
}

} // namespace larkvale
