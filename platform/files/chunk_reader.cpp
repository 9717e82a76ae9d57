// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/chunk_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

ChunkReader::ChunkReader(int fd) : fd_(fd), buffer_(new char[kChunkSize]) {}

std::optional<ChunkReader::Chunk> ChunkReader::Next() {
    if (fd_ < 0 || failed_) {
        return std::nullopt;
    }
    // Where the next data lies, once per region of data: a file system that keeps no holes
    // reports data everywhere.
    if (offset_ >= nextData_) {
        const off_t data = ::lseek(fd_, static_cast<off_t>(offset_), SEEK_DATA);
        if (data < 0 && errno == ENXIO) {
            // No data from here on: the end of the file, or a hole that runs to it.
            const off_t end = ::lseek(fd_, 0, SEEK_END);
            if (end < 0 || static_cast<std::uint64_t>(end) <= offset_) {
                return std::nullopt;
            }
            Chunk hole{offset_, {}, static_cast<std::uint64_t>(end) - offset_};
            offset_ = static_cast<std::uint64_t>(end);
            nextData_ = offset_;
            return hole;
        }
        if (data >= 0 && static_cast<std::uint64_t>(data) > offset_) {
            Chunk hole{offset_, {}, static_cast<std::uint64_t>(data) - offset_};
            offset_ = static_cast<std::uint64_t>(data);
            nextData_ = offset_;
            return hole;
        }
        // The data region runs to the next hole; without hole support, to the end.
        const off_t hole = ::lseek(fd_, static_cast<off_t>(offset_), SEEK_HOLE);
        nextData_ =
            hole > static_cast<off_t>(offset_) ? static_cast<std::uint64_t>(hole) : UINT64_MAX;
    }
    for (;;) {
        const ssize_t count = ::pread(fd_, buffer_.get(), kChunkSize, static_cast<off_t>(offset_));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            failed_ = true;
            return std::nullopt;
        }
        if (count == 0) {
            return std::nullopt;
        }
        Chunk chunk{offset_, std::string_view(buffer_.get(), static_cast<std::size_t>(count)), 0};
        offset_ += static_cast<std::uint64_t>(count);
        return chunk;
    }
}
