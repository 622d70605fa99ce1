#pragma once

#include "Platform/InputCounters.h"
#include "Platform/Linux/XcbConnection.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <set>

namespace larkvale {

/// The session's input counters on X11, kept from XInput2 raw events (XI 2.1 or later) of
/// the master devices (selecting every device would count each event twice, once from the
/// physical device and once from its master):
/// - a key press is keyDown, unless the key is a modifier (from the server's modifier map,
///   refreshed when the mapping changes): then its press and its release are each one
///   flagsChanged (a release only after a press was seen); auto-repeated presses do not
///   count;
/// - buttons 1 and 3 are left and right mouse downs, 4 to 7 (the wheel) one scrollWheel
///   tick each, any other an otherMouseDown;
/// - motion while a button is held counts one drag of that button per event (left before
///   right before others); the connection's batches keep a moving pointer cheap;
/// - the clipboard (CLIPBOARD, not the PRIMARY selection) counts every new owner reported
///   by XFixes, except a clipboard manager (the owner of CLIPBOARD_MANAGER) taking over the
///   contents within a second of the copy it keeps.
/// Key codes serve only to tell modifiers apart; they are never kept. Events are read as
/// they come, whether or not anyone reads the counters. A server without XInput 2.1 or
/// XFixes leaves those counters at 0.
class X11InputCounters final : public InputCounters {
public:
    explicit X11InputCounters(XcbConnection& connection);
    ~X11InputCounters() override;

    /// Every read first hands out the connection's events that have arrived (once per
    /// reading of all counters), so a connection read only when asked
    /// (XcbConnection::dispatchOnlyWhenRead) counts everything up to the read.
    std::uint32_t eventSourceCounter(InputEventType type) override;
    /// The pointer in points: pixels divided by the screen scale (Xft.dpi / 96, at least 1).
    /// Asks the server only after motion was heard since the last answer (always without
    /// XInput).
    ScreenPoint mouseLocation() override;
    std::int64_t pasteboardChangeCount() override;

    /// Whether the raw input and the clipboard owner changes are heard.
    bool hearsInput() const { return xinputOpcode_.has_value(); }
    bool hearsClipboard() const { return xfixesEvent_.has_value(); }

private:
    void handle(const xcb_generic_event_t& event);
    void handleRaw(std::uint16_t type, std::uint32_t detail, std::uint32_t flags);
    void handleClipboardOwner(xcb_window_t owner, xcb_timestamp_t time);
    void selectRawEvents(std::uint32_t mask);
    void readModifierMap();
    void count(InputEventType type) { ++counters_[static_cast<std::size_t>(type)]; }
    double readScale();
    void catchUp();

    XcbConnection& connection_;
    std::uint64_t listener_ = 0;
    std::optional<std::uint8_t> xinputOpcode_;
    std::optional<std::uint8_t> xfixesEvent_;
    xcb_atom_t clipboard_ = XCB_ATOM_NONE;
    std::array<std::uint32_t, 32> counters_{};
    bool isModifier(std::uint32_t keycode) const {
        return keycode < modifierKeys_.size() && modifierKeys_[keycode];
    }

    std::array<bool, 256> modifierKeys_{};
    // Which modifier keys are down (only modifiers: ordinary keys are never remembered).
    std::array<bool, 256> heldModifiers_{};
    std::set<std::uint32_t> heldButtons_;
    std::int64_t pasteboardChanges_ = 0;
    std::optional<xcb_timestamp_t> lastClipboardChange_;
    double scale_ = 1;
    // The pointer as last asked, and whether it has moved since.
    std::optional<ScreenPoint> pointer_;
    bool pointerMoved_ = true;
    std::chrono::steady_clock::time_point caughtUp_{};
};

} // namespace larkvale
