#pragma once

#include <array>
#include <string_view>

namespace larkvale::PlatformModule {

inline constexpr std::string_view name = "Platform";

inline constexpr auto publicSurface = std::to_array<std::string_view>({
    "Date, Seconds: a point in time in microseconds (the years 0000 to 9999 and far beyond); "
    "durations in seconds as the rules compute them; shifted() stops at the clock's ends",
    "Calendar: a time zone plus first weekday, minimum days in the first week and the weekend "
    "days (the locale's, through ICU: Friday and Saturday in much of the world); start of "
    "day, day/week/month/year/hour intervals (23- or 25-hour days), weekday (1 = Sunday), "
    "hour, week of year, weekend and same-day checks",
    "Calendar::adding / date(from:): days keep wall time, months and years clamp the day, "
    "skipped wall times move forward, repeated ones take the earlier instant",
    "TimeZone, PosixZoneRule: a zone's offsets from the system's zone files, the changes they "
    "list and, after the last (2037), the rule of the file's footer",
    "DateInterval: a half-open span of time [start, end) with its duration",
    "Text: valid-UTF-8 sanitizing, platform whitespace trimming, Unicode lower-casing and NFC, "
    "and number formatting that never depends on the locale",
    "Uuid and SecureRandom: random version-4 identifiers and bytes from the operating "
    "system's secure source; identifiers parse in either case and print in upper case",
    "Files, FileDescriptor: atomic whole-file replacement, one-line appends that never "
    "interleave, whole-file reads, taking a file of appended lines without losing one "
    "appended meanwhile, directory creation with a given mode; an owned descriptor with "
    "positioned reads, complete writes and the file's size and identity",
    "JsonWriter: compact JSON with keys in written order, \"\\/\" escaping, shortest "
    "round-trip doubles, and a JsonEncodingError on NaN or infinity",
    "Json: parse (doubles read back exactly) and required/optional readers by key that treat "
    "missing and null alike and throw DecodingError naming the key on a wrong type",
    "Iso8601: format a Date as UTC or local time with its offset, floored to the second, and "
    "parse strict internet date-times with Z or +HH:MM",
    "ObserverRegistry: a notification center's registrations by name, posting to those "
    "registered when the post began and still registered at their turn",
    "Signal, Connection, Published: synchronous change notification with RAII subscriptions; "
    "a value plus its change signal",
    "Clock, MainQueue, Timer: the current time, work posted to the main thread, one-shot and "
    "repeating timers that cancel when their handle goes away",
    "ContinuousTimers: one-shot timers on a clock that counts while the system sleeps",
    "BackgroundTasks, runInBackground, HttpTransport: work off the main thread whose result "
    "or exception comes back through the main queue; one HTTP exchange in, status, headers "
    "and body out",
    "CurlHttpTransport: HTTP through libcurl, http and https only (redirects too, or a "
    "redirect handed back unfollowed), TLS "
    "verified, credentials never carried by a redirect to another origin, control characters "
    "in headers refused; libcurl lives in a module opened at the first request, and a module "
    "that cannot be opened is a transport error; isLoopbackHost tells hosts that never leave "
    "the machine",
    "WorkQueue: tasks run in posted order on threads of its own; with one thread a serial queue",
    "SharedRows, RowBlocks: rows kept on one thread in frozen blocks that a snapshot shares "
    "with readers on any thread instead of copying them; a list of rows is one block",
    "HeapMemory: keeps the heap to a few pools shared by every thread",
    "IdlePriority: long work run on one thread at idle scheduling priority, with a heap pool "
    "of its own, the caller waiting for it",
    "PageArena: memory mapped on its own in huge pages, filled by many threads at once and "
    "given back whole",
    "Environment, processEnvironment: the process's environment variables by name",
    "UserLocale::name(time | numbers | text): the locale the user chose for that kind of text "
    "(LC_ALL, then LC_TIME, LC_NUMERIC or LC_CTYPE, then LANG)",
    "CredentialStore: read, save and remove one secret per account in the user's protected "
    "store; CredentialStoreError when the store cannot",
    "BrowserOpener: hand a web address to the user's default browser; an opener that gives "
    "up later says so through a failure callback",
    "SaveDialog, FolderRevealer, SystemSettingsOpener, ApplicationLifecycle: ask where to save "
    "a file, show a folder, open the desktop's accessibility settings, the application's "
    "activation and quit",
    "NetworkAvailability: whether the system reports a usable network path (published; "
    "available when it cannot tell)",
    "Workspace, RunningApplications: the frontmost application, running applications by "
    "process and by identifier, and the activation, sleep, wake and display notes",
    "PresenceCenter: lock, unlock and screensaver notices from the owning service, with "
    "their sender",
    "Accessibility: trust, its prompt and its changes, messaging time-out, application "
    "elements, observers of notifications, attribute reads, settable test and set, in "
    "AccessibilityNames' terms",
    "AccessibilityConsent: asks the user whether the desktop's accessibility may be switched on",
    "InputCounters, AudioHardware, PowerAssertions, ProcessTable: input event counters, "
    "pointer and pasteboard count; audio process objects; idle requests by process; parents",
    "DesktopEntry: parse/read of a desktop entry's localized name, program, type, window "
    "class and visibility; the application entries of data folders by id; commandWords and "
    "programName of a command line",
});

} // namespace larkvale::PlatformModule
