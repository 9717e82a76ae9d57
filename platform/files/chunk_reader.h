// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

// Reads a regular file front to back in chunks of a fixed size, so that a file of any size is
// read in bounded memory. Reads are made at explicit offsets: the descriptor's own offset is left
// alone. A hole of a sparse file comes as one chunk of zero bytes known by its length only, so
// that gigabytes of holes are crossed without being read.
class ChunkReader {
  public:
    static constexpr std::size_t kChunkSize = 64 * 1024;

    struct Chunk {
        std::uint64_t offset = 0;  // where in the file it begins
        std::string_view bytes;    // the bytes read; empty for a hole
        std::uint64_t holeLength = 0;
        std::uint64_t Length() const { return bytes.empty() ? holeLength : bytes.size(); }
    };

    // `fd` of -1 reads as an empty file.
    explicit ChunkReader(int fd);
    ChunkReader(const ChunkReader&) = delete;
    ChunkReader& operator=(const ChunkReader&) = delete;

    // The next chunk; nothing at the end of the file or after a read error.
    std::optional<Chunk> Next();
    // A read error ended the chunks before the end of the file.
    bool Failed() const { return failed_; }

  private:
    int fd_;
    std::uint64_t offset_ = 0;
    std::uint64_t nextData_ = 0;  // where data is known to continue; below it, no hole was seen
    bool failed_ = false;
    std::unique_ptr<char[]> buffer_;
};
