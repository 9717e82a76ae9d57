// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// Where a chunk's line ends (LF) and "=" signs are, one bit a byte, found for the whole chunk in
// one pass of vector compares, so that each line's end and its first "=" are a few bit
// operations away instead of a library search each.

// The bits of one block of 64 bytes: bit i stands for the block's byte i. Left unset until
// classified, so that room for a chunk's masks costs no clearing.
struct BlockMasks {
    std::uint64_t lineEnds;
    std::uint64_t equals;
};

inline constexpr std::size_t kMaskBlockSize = 64;

// The ways of making the masks; all give the same bits. The plain one runs anywhere.
enum class MaskKernel { kPlain, kSse2, kAvx2 };

// The kernels this machine runs, the plain one first and the fastest last.
std::vector<MaskKernel> AvailableMaskKernels();

// The masks of `size` bytes into `out`, one per block begun; bits past `size` are clear.
void ClassifyBlocks(MaskKernel kernel, const char* bytes, std::size_t size, BlockMasks* out);

// The masks of one text at a time, made with the fastest kernel. Room for them is made as texts
// need it: a small file's reading takes no more than its size asks.
class LineMasks {
  public:
    static constexpr std::size_t npos = std::string_view::npos;

    LineMasks();

    // Classifies `text`; the offsets below are into it.
    void Classify(std::string_view text);

    // The first LF at or after `from`, or npos.
    std::size_t FindLineEnd(std::size_t from) const {
        return Find(&BlockMasks::lineEnds, from, size_);
    }
    // The first "=" in [from, to), or npos.
    std::size_t FindEquals(std::size_t from, std::size_t to) const {
        return Find(&BlockMasks::equals, from, to);
    }

  private:
    std::size_t Find(std::uint64_t BlockMasks::*mask, std::size_t from, std::size_t to) const {
        if (from >= to) {
            return npos;
        }
        std::size_t block = from / kMaskBlockSize;
        std::uint64_t bits = blocks_[block].*mask & (~std::uint64_t{0} << (from % kMaskBlockSize));
        while (bits == 0) {
            ++block;
            if (block * kMaskBlockSize >= to) {
                return npos;
            }
            bits = blocks_[block].*mask;
        }
        const std::size_t at =
            block * kMaskBlockSize + static_cast<std::size_t>(__builtin_ctzll(bits));
        return at < to ? at : npos;
    }

    void Reserve(std::size_t capacity);

    MaskKernel kernel_;
    std::size_t capacity_ = 0;
    std::unique_ptr<BlockMasks[]> blocks_;
    std::size_t size_ = 0;
};
