// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/distinct_names.h"

void DistinctNames::Remark(std::size_t bitCount) {
    bits_.assign(bitCount / 64, 0);
    bitMask_ = bitCount - 1;
    sharedBits_.clear();
    marked_ = 0;
    MarkUpTo(hashes_.size());
}

std::vector<std::uint64_t> DistinctNames::NamesOfSharedBits() const {
    std::vector<std::uint64_t> shared(bits_.size(), 0);
    for (const std::uint32_t bit : sharedBits_) {
        shared[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
    std::vector<std::uint64_t> keys;
    for (std::size_t i = 0; i < hashes_.size(); ++i) {
        const std::size_t bit = hashes_[i] & bitMask_;
        if ((shared[bit / 64] >> (bit % 64) & 1) != 0) {
            keys.push_back(std::uint64_t{hashes_[i]} << 32 | i);
        }
    }
    return keys;
}

void DistinctNames::Drop(const std::vector<std::size_t>& repeats) {
    if (repeats.empty()) {
        return;
    }
    std::size_t count = 0;
    std::size_t next = 0;  // the next repeat to drop
    for (std::size_t i = 0; i < hashes_.size(); ++i) {
        if (next < repeats.size() && repeats[next] == i) {
            ++next;
        } else {
            hashes_[count++] = hashes_[i];
        }
    }
    hashes_.resize(count);
    Remark(bits_.size() * 64);
}
