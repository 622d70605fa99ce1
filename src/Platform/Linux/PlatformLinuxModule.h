#pragma once

#include <array>
#include <string_view>

namespace larkvale::PlatformLinuxModule {

inline constexpr std::string_view name = "PlatformLinux";

inline constexpr auto publicSurface = std::to_array<std::string_view>({
    "SecretServiceCredentialStore(service, applicationName[, module]): the CredentialStore of "
    "the desktop session's Secret Service, one item per account in the default collection, "
    "through libsecret in a module opened once an item is found or a secret stored; an "
    "unlocked match is read without asking the user to unlock the keyring",
    "AtSpiAccessibility(sessionBus): the Accessibility of AT-SPI2 on the accessibility bus: "
    "roles mapped to the role names, EDITABLE as settable, CharacterCount (never the text), "
    "documents' DocURL or URI (a window's: the one holding the focus), the focused element "
    "and active window of every application; calls wait at most the messaging "
    "time-out and never ask this process; trusted while the desktop's accessibility is on, "
    "switched on only after setConsent's consent says yes",
    "AccessibilitySwitch(sessionBus): the desktop's assistive-technologies switch "
    "(org.a11y.Status.IsEnabled, and GNOME's toolkit-accessibility key where installed), "
    "followed from the launcher's own change signal",
    "IdleInhibitorAssertions(systemBus, sessionBus): the PowerAssertions of the inhibitors "
    "of logind, GNOME's session manager, KDE's policy agent and Xfce's power manager, one "
    "holder per process or per named application, read in the background",
    "PulseAudioHardware(mainQueue, server): the AudioHardware of the sound server's playback "
    "and recording streams (monitors left out), read in its native protocol on the main "
    "thread a bounded amount at a time",
    "LogindSession(systemBus): sleep, wake, shutdown, logout and the session's lock state "
    "from logind, heard only from the owner of its name; holds a delay inhibitor while awake "
    "so that willSleep's observers finish before the system sleeps",
    "SessionPresenceCenter(session, sessionBus): the PresenceCenter of lock and unlock "
    "(logind) and screensaver start and stop (org.freedesktop.ScreenSaver and GNOME's, KDE's, "
    "Xfce's, Cinnamon's and MATE's screensavers), with the sending owner's unique name",
    "XdgBrowserOpener(mainQueue, program): the BrowserOpener that starts xdg-open without a "
    "shell, the http or https address as its one argument; a failure status is posted to the "
    "caller's failure callback",
    "DesktopFolderRevealer(bus, opener): the FolderRevealer through "
    "org.freedesktop.FileManager1.ShowFolders, else the folder's file URI to xdg-open",
    "DesktopAccessibilitySettings(currentDesktop): the SystemSettingsOpener that starts the "
    "desktop's own settings program at its accessibility panel, with a fixed argv",
    "DetachedProcess::start(program, arguments, ended): a helper started without a shell and "
    "reaped, its exit status handed to `ended`",
    "XcbConnection: open(display), isX11Session(environment); one X connection read on the "
    "main thread through a socket notifier, listeners of its events, counted input selection, "
    "property reads",
    "X11Applications(connection, dataDirectories, localeSuffixes): the RunningApplications of "
    "the window manager's client list, named by desktop entry (StartupWMClass, then id) or "
    "WM_CLASS; processOf(window) by _NET_WM_PID or XRes",
    "X11Workspace(connection, applications, queue, displayPollInterval): the Workspace of "
    "_NET_ACTIVE_WINDOW (activation on a change of process) and DPMS display sleep, polled",
    "X11WindowAccessibility(connection, applications): the window level of Accessibility: "
    "focused window, title, AXFocusedWindowChanged and AXTitleChanged from X properties",
    "DesktopAccessibility(windows, elements): the Accessibility of an X11 desktop: "
    "applications, windows, titles and their notifications from the window level, the "
    "focused element and everything inside a window from the application's tree; works "
    "without the tree",
    "X11InputCounters(connection): the InputCounters of XInput2 raw events of master devices, "
    "the pointer in points and XFixes CLIPBOARD owner changes",
    "ProcfsProcessTable(processes): the ProcessTable of /proc/<pid>/stat; parentInStat(line)",
});

} // namespace larkvale::PlatformLinuxModule
