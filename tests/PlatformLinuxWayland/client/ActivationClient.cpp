// A plain Wayland window that asks the compositor for an activation token, as a launcher
// does before it starts a program. Its window gets the application id and title of its
// arguments. It says "ready" once its window is up, then answers a line on standard input:
// "state" with "active" or "inactive", "token" with a token the compositor issued for the
// last input this window saw, "keys" with how many key presses it has seen.
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace {

constexpr int width = 320;
constexpr int height = 200;

struct Client {
    wl_display* display = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    wl_seat* seat = nullptr;
    wl_keyboard* keyboard = nullptr;
    wl_pointer* pointer = nullptr;
    xdg_wm_base* shell = nullptr;
    xdg_activation_v1* activation = nullptr;
    wl_surface* surface = nullptr;
    xdg_surface* shellSurface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    bool configured = false;
    bool active = false;
    // The serial of the last input event: a compositor grants a token for it.
    std::optional<std::uint32_t> serial;
    std::optional<std::string> token;
    int keys = 0;
};

Client client;

void noted(std::uint32_t serial) {
    client.serial = serial;
}

const wl_keyboard_listener keyboardListener{
    .keymap = [](void*, wl_keyboard*, std::uint32_t, int fd, std::uint32_t) { ::close(fd); },
    .enter = [](void*, wl_keyboard*, std::uint32_t serial, wl_surface*,
                wl_array*) { noted(serial); },
    .leave = [](void*, wl_keyboard*, std::uint32_t, wl_surface*) {},
    .key = [](void*, wl_keyboard*, std::uint32_t serial, std::uint32_t, std::uint32_t,
              std::uint32_t state) {
        noted(serial);
        client.keys += state == WL_KEYBOARD_KEY_STATE_PRESSED ? 1 : 0;
    },
    .modifiers = [](void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                    std::uint32_t) {},
    .repeat_info = [](void*, wl_keyboard*, std::int32_t, std::int32_t) {},
};

const wl_pointer_listener pointerListener{
    .enter = [](void*, wl_pointer*, std::uint32_t serial, wl_surface*, wl_fixed_t,
                wl_fixed_t) { noted(serial); },
    .leave = [](void*, wl_pointer*, std::uint32_t, wl_surface*) {},
    .motion = [](void*, wl_pointer*, std::uint32_t, wl_fixed_t, wl_fixed_t) {},
    .button = [](void*, wl_pointer*, std::uint32_t serial, std::uint32_t, std::uint32_t,
                 std::uint32_t) { noted(serial); },
    .axis = [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
    .frame = [](void*, wl_pointer*) {},
    .axis_source = [](void*, wl_pointer*, std::uint32_t) {},
    .axis_stop = [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
    .axis_discrete = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
    .axis_value120 = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
};

const wl_seat_listener seatListener{
    .capabilities =
        [](void*, wl_seat* seat, std::uint32_t capabilities) {
            if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0 && client.keyboard == nullptr) {
                client.keyboard = wl_seat_get_keyboard(seat);
                wl_keyboard_add_listener(client.keyboard, &keyboardListener, nullptr);
            }
            if ((capabilities & WL_SEAT_CAPABILITY_POINTER) != 0 && client.pointer == nullptr) {
                client.pointer = wl_seat_get_pointer(seat);
                wl_pointer_add_listener(client.pointer, &pointerListener, nullptr);
            }
        },
    .name = [](void*, wl_seat*, const char*) {},
};

const xdg_wm_base_listener shellListener{
    .ping = [](void*, xdg_wm_base* shell,
               std::uint32_t serial) { xdg_wm_base_pong(shell, serial); },
};

const wl_registry_listener registryListener{
    .global =
        [](void*, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
            const std::string_view offered(interface);
            if (offered == wl_compositor_interface.name) {
                client.compositor = static_cast<wl_compositor*>(
                    wl_registry_bind(registry, name, &wl_compositor_interface, 4));
            } else if (offered == wl_shm_interface.name) {
                client.shm =
                    static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
            } else if (offered == wl_seat_interface.name && client.seat == nullptr) {
                client.seat =
                    static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 5));
                wl_seat_add_listener(client.seat, &seatListener, nullptr);
            } else if (offered == xdg_wm_base_interface.name) {
                client.shell = static_cast<xdg_wm_base*>(
                    wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
                xdg_wm_base_add_listener(client.shell, &shellListener, nullptr);
            } else if (offered == xdg_activation_v1_interface.name) {
                client.activation = static_cast<xdg_activation_v1*>(
                    wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
            }
        },
    .global_remove = [](void*, wl_registry*, std::uint32_t) {},
};

// One grey frame, so that the compositor maps the window.
wl_buffer* frame() {
    const int stride = width * 4;
    const int size = stride * height;
    const int fd = ::memfd_create("larkvale-activation-client", 0);
    if (fd < 0 || ::ftruncate(fd, size) != 0) {
        std::exit(1);
    }
    void* pixels = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    std::memset(pixels, 0x80, size);
    ::munmap(pixels, size);
    wl_shm_pool* pool = wl_shm_create_pool(client.shm, fd, size);
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    ::close(fd);
    return buffer;
}

const xdg_surface_listener shellSurfaceListener{
    .configure =
        [](void*, xdg_surface* surface, std::uint32_t serial) {
            xdg_surface_ack_configure(surface, serial);
            if (!client.configured) {
                client.configured = true;
                wl_surface_attach(client.surface, frame(), 0, 0);
                wl_surface_damage(client.surface, 0, 0, width, height);
            }
            wl_surface_commit(client.surface);
        },
};

const xdg_toplevel_listener toplevelListener{
    .configure =
        [](void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array* states) {
            client.active = false;
            const auto* state = static_cast<const std::uint32_t*>(states->data);
            for (std::size_t i = 0; i < states->size / sizeof *state; ++i) {
                client.active = client.active || state[i] == XDG_TOPLEVEL_STATE_ACTIVATED;
            }
        },
    .close = [](void*, xdg_toplevel*) { std::exit(0); },
    .configure_bounds = [](void*, xdg_toplevel*, std::int32_t, std::int32_t) {},
    .wm_capabilities = [](void*, xdg_toplevel*, wl_array*) {},
};

const xdg_activation_token_v1_listener tokenListener{
    .done =
        [](void*, xdg_activation_token_v1* token, const char* text) {
            client.token = text;
            xdg_activation_token_v1_destroy(token);
        },
};

void roundtripUntil(bool (*condition)()) {
    while (!condition()) {
        if (wl_display_dispatch(client.display) < 0) {
            std::exit(1);
        }
    }
}

std::string requestToken(const std::string& appId) {
    xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(client.activation);
    xdg_activation_token_v1_add_listener(token, &tokenListener, nullptr);
    if (client.serial) {
        xdg_activation_token_v1_set_serial(token, *client.serial, client.seat);
    }
    xdg_activation_token_v1_set_surface(token, client.surface);
    xdg_activation_token_v1_set_app_id(token, appId.c_str());
    xdg_activation_token_v1_commit(token);
    client.token.reset();
    roundtripUntil([] { return client.token.has_value(); });
    return *client.token;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s APP-ID TITLE\n", argv[0]);
        return 2;
    }
    const std::string appId = argv[1];
    client.display = wl_display_connect(nullptr);
    if (client.display == nullptr) {
        std::fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    wl_registry_add_listener(wl_display_get_registry(client.display), &registryListener, nullptr);
    wl_display_roundtrip(client.display);
    if (client.compositor == nullptr || client.shm == nullptr || client.shell == nullptr) {
        std::fprintf(stderr, "the compositor lacks wl_compositor, wl_shm or xdg_wm_base\n");
        return 1;
    }
    client.surface = wl_compositor_create_surface(client.compositor);
    client.shellSurface = xdg_wm_base_get_xdg_surface(client.shell, client.surface);
    xdg_surface_add_listener(client.shellSurface, &shellSurfaceListener, nullptr);
    client.toplevel = xdg_surface_get_toplevel(client.shellSurface);
    xdg_toplevel_add_listener(client.toplevel, &toplevelListener, nullptr);
    xdg_toplevel_set_app_id(client.toplevel, appId.c_str());
    xdg_toplevel_set_title(client.toplevel, argv[2]);
    wl_surface_commit(client.surface);
    roundtripUntil([] { return client.configured; });
    wl_display_roundtrip(client.display);
    std::printf("ready\n");
    std::fflush(stdout);

    char line[256];
    pollfd watched[2]{{wl_display_get_fd(client.display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    for (;;) {
        wl_display_flush(client.display);
        if (::poll(watched, 2, -1) < 0) {
            return 1;
        }
        if ((watched[0].revents & POLLIN) != 0 && wl_display_dispatch(client.display) < 0) {
            return 1;
        }
        if ((watched[1].revents & (POLLIN | POLLHUP)) == 0) {
            continue;
        }
        if (std::fgets(line, sizeof line, stdin) == nullptr) {
            return 0;
        }
        const std::string command(line, std::strcspn(line, "\n"));
        wl_display_roundtrip(client.display);
        if (command == "state") {
            std::printf("%s\n", client.active ? "active" : "inactive");
        } else if (command == "keys") {
            std::printf("%d\n", client.keys);
        } else if (command == "token") {
            std::printf("%s\n", client.activation != nullptr ? requestToken(appId).c_str() : "");
        } else {
            std::printf("unknown\n");
        }
        std::fflush(stdout);
    }
}
