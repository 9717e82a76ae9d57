// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

// A reply of libxcb, freed as libxcb asks, for the probes and tools of the tests.
struct XReplyFree {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, XReplyFree>;

template <typename T>
Reply<T> Take(T* reply) {
    return Reply<T>(reply);
}

// The atom of `name`, made when the server does not know it yet; with `onlyIfExists`, none then.
inline xcb_atom_t InternAtom(xcb_connection_t* c, const char* name, bool onlyIfExists) {
    const auto reply = Take(
        xcb_intern_atom_reply(c,
                              xcb_intern_atom(c, onlyIfExists ? 1 : 0,
                                              static_cast<std::uint16_t>(std::strlen(name)), name),
                              nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

inline xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    return InternAtom(c, name, /*onlyIfExists=*/false);
}
