# Every library the project uses comes from the Debian packages that
# scripts/install-deps installs; nothing is vendored.
find_package(Threads REQUIRED)
find_package(Boost 1.81 REQUIRED COMPONENTS json url)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(OpenSSL 3 REQUIRED)
find_package(CURL REQUIRED)
find_package(PkgConfig REQUIRED)
# date/tz reads the system tzdata (USE_OS_TZDB); it never downloads a database.
find_package(date CONFIG REQUIRED)
# GLib (already in the process through Qt's event loop) for the sign-in's SHA-256.
pkg_check_modules(Glib REQUIRED IMPORTED_TARGET glib-2.0)
# The Secret Service client of the credential store (only its loadable module links it).
pkg_check_modules(Libsecret REQUIRED IMPORTED_TARGET libsecret-1)
# The sound server's streams (PulseAudio, or PipeWire's pulse server) for the audio adapter.
pkg_check_modules(Libpulse REQUIRED IMPORTED_TARGET libpulse)
# The X11 desktop probes (only PlatformLinux links them): the core protocol in its headers,
# the extensions for input counters, clipboard, client processes and display sleep.
pkg_check_modules(Xcb REQUIRED IMPORTED_TARGET xcb)
pkg_check_modules(XcbExtensions REQUIRED IMPORTED_TARGET xcb-xinput xcb-xfixes xcb-res xcb-dpms
    xcb-xkb)
# The Wayland desktop probes (only PlatformLinux links them): the client library, and the
# protocol descriptions of Debian's wayland-protocols and plasma-wayland-protocols, turned
# into code by wayland-scanner at build time.
pkg_check_modules(WaylandClient REQUIRED IMPORTED_TARGET wayland-client)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
pkg_get_variable(WAYLAND_SCANNER wayland-scanner wayland_scanner)
find_package(PlasmaWaylandProtocols REQUIRED)
# Adds the client code of each protocol description to `target`, its headers included by name.
function(larkvale_wayland_protocols target)
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}-protocols)
    file(MAKE_DIRECTORY ${generated})
    foreach(protocol IN LISTS ARGN)
        get_filename_component(name ${protocol} NAME_WE)
        set(header ${generated}/${name}-client-protocol.h)
        set(code ${generated}/${name}-protocol.c)
        add_custom_command(OUTPUT ${header} ${code}
            COMMAND ${WAYLAND_SCANNER} client-header ${protocol} ${header}
            COMMAND ${WAYLAND_SCANNER} private-code ${protocol} ${code}
            DEPENDS ${protocol} VERBATIM)
        target_sources(${target} PRIVATE ${header} ${code})
    endforeach()
    # Generated C, held to the library's own warnings rather than ours.
    target_include_directories(${target} SYSTEM PRIVATE ${generated})
endfunction()
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Svg DBus Network)
if(LARKVALE_BUILD_TESTS)
    find_package(GTest REQUIRED)
    # Key and mouse events on real widgets.
    find_package(Qt6 6.4 REQUIRED COMPONENTS Test)
    # The loopback test backend's HTTP server (Debian builds it as a shared library).
    pkg_check_modules(CppHttplib REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(LARKVALE_BUILD_BENCH)
    find_package(benchmark REQUIRED)
endif()
