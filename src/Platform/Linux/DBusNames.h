#pragma once

// D-Bus names that several of the desktop's services are reached by.

namespace larkvale::dbus {

inline constexpr const char* propertiesInterface = "org.freedesktop.DBus.Properties";

} // namespace larkvale::dbus

namespace larkvale::atspi {

// The launcher on the session bus that hands out the accessibility bus and its switch.
inline constexpr const char* launcherService = "org.a11y.Bus";
inline constexpr const char* launcherPath = "/org/a11y/bus";

inline constexpr const char* registryService = "org.a11y.atspi.Registry";
inline constexpr const char* rootPath = "/org/a11y/atspi/accessible/root";
inline constexpr const char* accessibleInterface = "org.a11y.atspi.Accessible";
inline constexpr const char* objectEvents = "org.a11y.atspi.Event.Object";
inline constexpr const char* windowEvents = "org.a11y.atspi.Event.Window";

// Bit numbers in an accessible's state set (two 32-bit words).
inline constexpr int stateActive = 1;

} // namespace larkvale::atspi
