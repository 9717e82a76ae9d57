// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/line_masks.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

// Byte by byte: the kernel of last resort, and the one for a block's tail.
void ClassifyPlainBlock(const char* bytes, std::size_t size, BlockMasks& out) {
    out = {};
    for (std::size_t i = 0; i < size; ++i) {
        // The shift needs i below 64, so a caller passes one block at most. For the four bytes
        // "a=1" and LF, equals becomes 2 (bit 1) and lineEnds 8 (bit 3).
        out.lineEnds |= std::uint64_t{bytes[i] == '\n'} << i;
        out.equals |= std::uint64_t{bytes[i] == '='} << i;
    }
}

#if defined(__SSE2__)
void ClassifySse2Block(const char* bytes, BlockMasks& out) {
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i equals = _mm_set1_epi8('=');
    std::uint64_t lineEnds = 0;
    std::uint64_t equalSigns = 0;
    for (int part = 0; part < 4; ++part) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
        // The compare sets matching bytes to 0xFF and movemask gathers their top bits, so byte i
        // of the 16 lands in bit i. Part 3 is then shifted by 48 to cover bytes 48 to 63.
        const auto lfBits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
        const auto eqBits =
            static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, equals)));
        lineEnds |= std::uint64_t{lfBits} << (16 * part);
        equalSigns |= std::uint64_t{eqBits} << (16 * part);
    }
    out.lineEnds = lineEnds;
    out.equals = equalSigns;
}
#endif

#if defined(__x86_64__) || defined(__i386__)
// The bits of the 32 bytes at `bytes` that equal `wanted`.
__attribute__((target("avx2"))) inline std::uint64_t Avx2Bits(const char* bytes, char wanted) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    // Movemask returns a signed int. Without the cast to 32 unsigned bits, a match in byte 31
    // would sign-extend and mark all of bytes 32 to 63 as well.
    return static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(wanted))));
}

__attribute__((target("avx2"))) void ClassifyAvx2Blocks(const char* bytes, std::size_t blocks,
                                                        BlockMasks* out) {
    for (std::size_t b = 0; b < blocks; ++b) {
        const char* block = bytes + b * kMaskBlockSize;
        out[b].lineEnds = Avx2Bits(block, '\n') | Avx2Bits(block + 32, '\n') << 32;
        out[b].equals = Avx2Bits(block, '=') | Avx2Bits(block + 32, '=') << 32;
    }
}
#endif

MaskKernel FastestKernel() {
    // Relies on the list ending with the fastest kernel; being static, it is worked out once per
    // process.
    static const MaskKernel fastest = AvailableMaskKernels().back();
    return fastest;
}

}  // namespace

std::vector<MaskKernel> AvailableMaskKernels() {
    std::vector<MaskKernel> kernels{MaskKernel::kPlain};
#if defined(__SSE2__)
    kernels.push_back(MaskKernel::kSse2);
#endif
#if defined(__x86_64__) || defined(__i386__)
    // The target attribute compiles the AVX2 code whatever the build's flags, so only this
    // run-time check keeps it off processors that lack it.
    if (__builtin_cpu_supports("avx2")) {
        kernels.push_back(MaskKernel::kAvx2);
    }
#endif
    return kernels;
}

void ClassifyBlocks(MaskKernel kernel, const char* bytes, std::size_t size, BlockMasks* out) {
    // For 150 bytes, whole is 2 and the tail of 22 bytes goes to out[2], so `out` needs room for
    // three blocks.
    const std::size_t whole = size / kMaskBlockSize;
    std::size_t done = 0;  // blocks classified
#if defined(__x86_64__) || defined(__i386__)
    if (kernel == MaskKernel::kAvx2) {
        ClassifyAvx2Blocks(bytes, whole, out);
        done = whole;
    }
#endif
#if defined(__SSE2__)
    if (kernel == MaskKernel::kSse2) {
        for (; done < whole; ++done) {
            ClassifySse2Block(bytes + done * kMaskBlockSize, out[done]);
        }
    }
#endif
    // Takes all whole blocks for the plain kernel, and for a kernel this build has no code for, as
    // done is then still 0.
    for (; done < whole; ++done) {
        ClassifyPlainBlock(bytes + done * kMaskBlockSize, kMaskBlockSize, out[done]);
    }
    // The last block begun holds fewer bytes than a vector load would read.
    if (const std::size_t tail = size % kMaskBlockSize; tail != 0) {
        ClassifyPlainBlock(bytes + whole * kMaskBlockSize, tail, out[whole]);
    }
}

LineMasks::LineMasks() : kernel_(FastestKernel()) {}

// The old masks are not carried over, so a Classify must follow. The extra block leaves room for a
// tail: 100 bytes get two blocks.
void LineMasks::Reserve(std::size_t capacity) {
    capacity_ = capacity;
    // Every block a text begins is written before it is read.
    blocks_ = std::make_unique_for_overwrite<BlockMasks[]>(capacity / kMaskBlockSize + 1);
}

void LineMasks::Classify(std::string_view text) {
    if (text.size() > capacity_) {
        Reserve(text.size());
    }
    // Bounds FindLineEnd, so masks left by a longer earlier text are not reached.
    size_ = text.size();
    ClassifyBlocks(kernel_, text.data(), size_, blocks_.get());
}
