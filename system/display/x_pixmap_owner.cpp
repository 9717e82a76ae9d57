// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/x_pixmap_owner.h"

#include <xcb/res.h>

#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <optional>

namespace {

// The client whose resource range holds `resource`: its base, when the server lists it.
std::optional<std::uint32_t> OwnerBase(const TXConnection& x, std::uint32_t resource) {
    xcb_connection_t* connection = x.Get();
    const TReply<xcb_res_query_clients_reply_t> clients(
        xcb_res_query_clients_reply(connection, xcb_res_query_clients(connection), nullptr));
    if (!clients) {
        return std::nullopt;
    }
    for (auto it = xcb_res_query_clients_clients_iterator(clients.get()); it.rem > 0;
         xcb_res_client_next(&it)) {
        if ((resource & ~it.data->resource_mask) == it.data->resource_base) {
            return it.data->resource_base;
        }
    }
    return std::nullopt;
}

// The local process id the server knows for the client owning `resource`.
std::optional<pid_t> OwnerProcess(const TXConnection& x, std::uint32_t resource) {
    const std::optional<std::uint32_t> base = OwnerBase(x, resource);
    if (!base) {
        return std::nullopt;
    }
    xcb_connection_t* connection = x.Get();
    const xcb_res_client_id_spec_t spec{*base, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    const TReply<xcb_res_query_client_ids_reply_t> ids(xcb_res_query_client_ids_reply(
        connection, xcb_res_query_client_ids(connection, 1, &spec), nullptr));
    if (!ids) {
        return std::nullopt;
    }
    for (auto it = xcb_res_query_client_ids_ids_iterator(ids.get()); it.rem > 0;
         xcb_res_client_id_value_next(&it)) {
        if ((it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) != 0 &&
            xcb_res_client_id_value_value_length(it.data) == 1) {
            return static_cast<pid_t>(*xcb_res_client_id_value_value(it.data));
        }
    }
    return std::nullopt;
}

// A process id the server gives means the same process here only when the server gives ours
// as ours (not across a PID namespace, nor for a connection from another machine).
bool SameProcessIds(const TXConnection& x) {
    const std::optional<pid_t> ours = OwnerProcess(x, xcb_get_setup(x.Get())->resource_id_base);
    return ours && *ours == getpid();
}

bool ProcessRuns(pid_t process) {
    return process > 0 && (kill(process, 0) == 0 || errno != ESRCH);
}

}  // namespace

bool PixmapOwnerGone(const TXConnection& x, xcb_pixmap_t pixmap, bool ourPainting) {
    const xcb_setup_t& setup = *xcb_get_setup(x.Get());
    if ((pixmap & ~setup.resource_id_mask) == setup.resource_id_base) {
        return false;  // a number of our own connection's range: never end ourselves
    }
    const std::optional<pid_t> owner = OwnerProcess(x, pixmap);
    const bool comparable = owner && SameProcessIds(x);
    if (ourPainting) {
        // Our painter's number range may have gone to another program since (a client ended
        // from outside): a running process other than ours is not our painter.
        return !(comparable && ProcessRuns(*owner) && *owner != getpid());
    }
    return comparable && !ProcessRuns(*owner);
}
