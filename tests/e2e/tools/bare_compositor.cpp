// SPDX-License-Identifier: GPL-3.0-or-later
// A Wayland display with layer surfaces, shared memory and a seat, but no idle protocol and no
// outputs: what the session does where a compositor cannot tell it that the user is idle.
// Listens on $XDG_RUNTIME_DIR/<name> (the argument), prints "ready" once it accepts clients, and
// runs until it is ended.
#include <wayland-server.h>

#include <cstdint>
#include <cstdio>

namespace {

// Only the name and version reach a client: this display takes no layer-shell requests.
const wl_interface kLayerShell = {"zwlr_layer_shell_v1", 1, 0, nullptr, 0, nullptr};

void ReleaseSeat(wl_client*, wl_resource* resource) {
    wl_resource_destroy(resource);
}

const struct wl_seat_interface kSeat = {nullptr, nullptr, nullptr, &ReleaseSeat};

void BindSeat(wl_client* client, void*, std::uint32_t version, std::uint32_t id) {
    wl_resource* seat =
        wl_resource_create(client, &wl_seat_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(seat, &kSeat, nullptr, nullptr);
    wl_seat_send_capabilities(seat, 0);
}

// A client that sends a request here has gone beyond what this display is for.
void BindInert(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
    wl_resource_create(client, static_cast<const wl_interface*>(data), static_cast<int>(version),
                       id);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bare_compositor SOCKET-NAME\n");
        return 2;
    }
    wl_display* display = wl_display_create();
    if (display == nullptr || wl_display_add_socket(display, argv[1]) != 0) {
        std::fprintf(stderr, "bare_compositor: cannot listen on %s\n", argv[1]);
        return 1;
    }
    wl_display_init_shm(display);
    wl_global_create(display, &wl_compositor_interface, 4,
                     const_cast<wl_interface*>(&wl_compositor_interface), &BindInert);
    wl_global_create(display, &kLayerShell, 1, const_cast<wl_interface*>(&kLayerShell), &BindInert);
    wl_global_create(display, &wl_seat_interface, 5, nullptr, &BindSeat);
    std::printf("ready\n");
    std::fflush(stdout);
    wl_display_run(display);
    wl_display_destroy(display);
    return 0;
}
