#include "Platform/Linux/X11InputCounters.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <xcb/xfixes.h>
#include <xcb/xinput.h>

namespace larkvale {

namespace {

template <class Reply> auto owned(Reply* reply) {
    return std::unique_ptr<Reply, decltype(&std::free)>(reply, &std::free);
}

constexpr std::uint32_t rawEventMask =
    XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE |
    XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE |
    XCB_INPUT_XI_EVENT_MASK_RAW_MOTION;

bool isWheel(std::uint32_t button) {
    return button >= 4 && button <= 7;
}

// "Xft.dpi:\t120" in the resource database text.
double dpiFromResources(std::string_view resources) {
    constexpr std::string_view key = "Xft.dpi:";
    std::size_t at = 0;
    while ((at = resources.find(key, at)) != std::string_view::npos) {
        if (at == 0 || resources[at - 1] == '\n') {
            const std::string value(resources.substr(at + key.size(), 16));
            char* end = nullptr;
            const double dpi = std::strtod(value.c_str(), &end);
            return end != value.c_str() ? dpi : 0;
        }
        at += key.size();
    }
    return 0;
}

} // namespace

X11InputCounters::X11InputCounters(XcbConnection& connection) : connection_(connection) {
    xcb_connection_t* c = connection_.connection();
    scale_ = readScale();
    if (connection_.extensionEvent(&xcb_input_id)) {
        const auto version = owned(
            xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr));
        if (version && (version->major_version > 2 ||
                        (version->major_version == 2 && version->minor_version >= 1))) {
            xinputOpcode_ = xcb_get_extension_data(c, &xcb_input_id)->major_opcode;
            readModifierMap();
            selectRawEvents(rawEventMask);
        }
    }
    if (const auto first = connection_.extensionEvent(&xcb_xfixes_id)) {
        const auto version =
            owned(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 1, 0), nullptr));
        if (version) {
            xfixesEvent_ = *first;
            clipboard_ = connection_.atom("CLIPBOARD");
            xcb_xfixes_select_selection_input(c, connection_.root(), clipboard_,
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
        }
    }
    xcb_flush(c);
    connection_.scheduleDispatch();
    listener_ =
        connection_.addListener([this](const xcb_generic_event_t& event) { handle(event); });
}

X11InputCounters::~X11InputCounters() {
    connection_.removeListener(listener_);
    xcb_connection_t* c = connection_.connection();
    if (xinputOpcode_) {
        selectRawEvents(0);
    }
    if (xfixesEvent_) {
        xcb_xfixes_select_selection_input(c, connection_.root(), clipboard_, 0);
    }
    xcb_flush(c);
}

double X11InputCounters::readScale() {
    const auto resources =
        connection_.property(connection_.root(), XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING);
    const double dpi = resources ? dpiFromResources(*resources) : 0;
    return dpi > 96 ? dpi / 96 : 1;
}

void X11InputCounters::selectRawEvents(std::uint32_t mask) {
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t mask;
    } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, mask};
    xcb_input_xi_select_events(connection_.connection(), connection_.root(), 1, &selection.head);
    xcb_flush(connection_.connection());
}

void X11InputCounters::readModifierMap() {
    xcb_connection_t* c = connection_.connection();
    const auto map = owned(xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    connection_.scheduleDispatch();
    modifierKeys_.fill(false);
    heldModifiers_.fill(false);
    if (!map) {
        return;
    }
    const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(map.get());
    const int length = xcb_get_modifier_mapping_keycodes_length(map.get());
    for (int i = 0; i < length; ++i) {
        if (keycodes[i] != 0) {
            modifierKeys_[keycodes[i]] = true;
        }
    }
}

void X11InputCounters::handle(const xcb_generic_event_t& event) {
    const std::uint8_t type = event.response_type & 0x7f;
    if (type == XCB_GE_GENERIC && xinputOpcode_) {
        const auto& generic = reinterpret_cast<const xcb_ge_generic_event_t&>(event);
        if (generic.extension != *xinputOpcode_) {
            return;
        }
        // Every raw event begins like a raw key press.
        const auto& raw = reinterpret_cast<const xcb_input_raw_key_press_event_t&>(event);
        handleRaw(raw.event_type, raw.detail, raw.flags);
    } else if (type == XCB_MAPPING_NOTIFY && xinputOpcode_) {
        const auto& mapping = reinterpret_cast<const xcb_mapping_notify_event_t&>(event);
        if (mapping.request == XCB_MAPPING_MODIFIER || mapping.request == XCB_MAPPING_KEYBOARD) {
            readModifierMap();
        }
    } else if (xfixesEvent_ && type == *xfixesEvent_ + XCB_XFIXES_SELECTION_NOTIFY) {
        const auto& notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(event);
        if (notify.selection == clipboard_) {
            handleClipboardOwner(notify.owner, notify.timestamp);
        }
    }
}

void X11InputCounters::handleRaw(std::uint16_t type, std::uint32_t detail, std::uint32_t flags) {
    switch (type) {
    case XCB_INPUT_RAW_KEY_PRESS:
        if ((flags & XCB_INPUT_KEY_EVENT_FLAGS_KEY_REPEAT) != 0) {
            return;
        }
        if (!isModifier(detail)) {
            count(InputEventType::keyDown);
        } else if (!heldModifiers_[detail]) {
            heldModifiers_[detail] = true;
            count(InputEventType::flagsChanged);
        }
        return;
    case XCB_INPUT_RAW_KEY_RELEASE:
        // Only the release of a modifier seen going down: synthetic input (xdotool) releases
        // modifiers that are already up.
        if (isModifier(detail) && heldModifiers_[detail]) {
            heldModifiers_[detail] = false;
            count(InputEventType::flagsChanged);
        }
        return;
    case XCB_INPUT_RAW_BUTTON_PRESS:
        if (isWheel(detail)) {
            count(InputEventType::scrollWheel);
            return;
        }
        count(detail == 1   ? InputEventType::leftMouseDown
              : detail == 3 ? InputEventType::rightMouseDown
                            : InputEventType::otherMouseDown);
        heldButtons_.insert(detail);
        return;
    case XCB_INPUT_RAW_BUTTON_RELEASE:
        heldButtons_.erase(detail);
        return;
    case XCB_INPUT_RAW_MOTION:
        pointerMoved_ = true;
        if (heldButtons_.contains(1)) {
            count(InputEventType::leftMouseDragged);
        } else if (heldButtons_.contains(3)) {
            count(InputEventType::rightMouseDragged);
        } else if (!heldButtons_.empty()) {
            count(InputEventType::otherMouseDragged);
        }
        return;
    default:
        return;
    }
}

void X11InputCounters::handleClipboardOwner(xcb_window_t owner, xcb_timestamp_t time) {
    if (owner == XCB_WINDOW_NONE) {
        return; // emptied, nothing new to paste
    }
    if (lastClipboardChange_ &&
        static_cast<xcb_timestamp_t>(time - *lastClipboardChange_) <= 1000) {
        xcb_connection_t* c = connection_.connection();
        const auto manager = owned(xcb_get_selection_owner_reply(
            c, xcb_get_selection_owner(c, connection_.atom("CLIPBOARD_MANAGER")), nullptr));
        connection_.scheduleDispatch();
        // Windows of one client share the bits above the server's resource id mask.
        const std::uint32_t clientBits = ~xcb_get_setup(c)->resource_id_mask;
        if (manager && manager->owner != XCB_WINDOW_NONE &&
            (manager->owner & clientBits) == (owner & clientBits)) {
            return;
        }
    }
    lastClipboardChange_ = time;
    ++pasteboardChanges_;
}

void X11InputCounters::catchUp() {
    // A reading asks every counter in turn: the events are handed out once for all of them.
    // The sampler reads once a second, so this also ends the connection's rest at a wake-up
    // the program has anyway.
    const auto now = std::chrono::steady_clock::now();
    if (now - caughtUp_ >= std::chrono::milliseconds(100)) {
        caughtUp_ = now;
        connection_.dispatchBatch();
    }
}

std::uint32_t X11InputCounters::eventSourceCounter(InputEventType type) {
    catchUp();
    return counters_[static_cast<std::size_t>(type)];
}

std::int64_t X11InputCounters::pasteboardChangeCount() {
    catchUp();
    return pasteboardChanges_;
}

ScreenPoint X11InputCounters::mouseLocation() {
    catchUp();
    // The pointer moves only with motion events, so a still one needs no round trip.
    if (pointer_ && !pointerMoved_ && hearsInput()) {
        return *pointer_;
    }
    xcb_connection_t* c = connection_.connection();
    const auto pointer =
        owned(xcb_query_pointer_reply(c, xcb_query_pointer(c, connection_.root()), nullptr));
    connection_.scheduleDispatch();
    if (!pointer) {
        pointer_.reset();
        return {};
    }
    pointerMoved_ = false;
    pointer_ = ScreenPoint{pointer->root_x / scale_, pointer->root_y / scale_};
    return *pointer_;
}

} // namespace larkvale
