// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/wayland/shm_buffer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

// Makes pixel memory in an anonymous file that this process and the compositor both map, and wraps
// it in a wl_buffer. Make sizes the file, maps it and only then hands its descriptor to the
// compositor. The busy flag is cleared in OnRelease, which runs only while the connection
// dispatches events.
std::unique_ptr<TShmBuffer> TShmBuffer::Make(wl_shm* shm, int width, int height) {
    if (width <= 0 || height <= 0 || width > 32768 || height > 32768) {
        return nullptr;
    }
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    const int descriptor = memfd_create("desktop", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (descriptor < 0) {
        return nullptr;
    }
    int result = 0;
    do {
        // A new memfd has no length, so it must grow before it is mapped; only a call interrupted
        // by a signal is repeated.
        result = ftruncate(descriptor, static_cast<off_t>(size));
    } while (result < 0 && errno == EINTR);
    void* memory = result == 0
                       ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0)
                       : MAP_FAILED;
    if (memory == MAP_FAILED) {
        close(descriptor);
        return nullptr;
    }
    // The compositor maps the same memory; a shrinking file would end its reads with a fault.
    fcntl(descriptor, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_SEAL);
    wl_shm_pool* pool = wl_shm_create_pool(shm, descriptor, static_cast<std::int32_t>(size));
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the memory; pool and descriptor are not needed any more.
    wl_shm_pool_destroy(pool);
    // libwayland duplicated the descriptor when it queued the pool request, so this one can go
    // before anything is flushed.
    close(descriptor);
    std::unique_ptr<TShmBuffer> made(
        new TShmBuffer(width, height, static_cast<std::uint32_t*>(memory), size, buffer));
    // The listener is static because libwayland keeps only its address. The object's own address
    // also stays the same when the unique_ptr is moved.
    static const wl_buffer_listener listener = {&TShmBuffer::OnRelease};
    wl_buffer_add_listener(buffer, &listener, made.get());
    return made;
}

TShmBuffer::TShmBuffer(int width, int height, std::uint32_t* pixels, std::size_t size,
                       wl_buffer* buffer)
    : width_(width), height_(height), pixels_(pixels), size_(size), buffer_(buffer) {}

TShmBuffer::~TShmBuffer() {
    // Destroyed first, so that no release event can reach the object afterwards.
    wl_buffer_destroy(buffer_);
    munmap(pixels_, size_);
}

void TShmBuffer::OnRelease(void* data, wl_buffer*) {
    static_cast<TShmBuffer*>(data)->busy_ = false;
}
