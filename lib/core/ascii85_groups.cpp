// Groups of four bytes as ASCII85, eight at a time in the 256-bit vector
// registers where the processor has them (AVX2), else one at a time.
#include "core/ascii85_groups.h"

#include <cstdint>

#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#include <immintrin.h>
#define VELDRIS_ASCII85_AVX2 1
#endif

namespace veldris {

void put_ascii85_digits(char *at, const unsigned char *bytes) {
  std::uint32_t value = std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
                        std::uint32_t{bytes[2]} << 8 | bytes[3];
  // The two halves are divided apart, so that the divisions do not wait
  // on one another.
  std::uint32_t high = value / (85 * 85), low = value % (85 * 85);
  std::uint32_t top = high / (85 * 85), middle = high % (85 * 85);
  at[0] = static_cast<char>('!' + top);
  at[1] = static_cast<char>('!' + middle / 85);
  at[2] = static_cast<char>('!' + middle % 85);
  at[3] = static_cast<char>('!' + low / 85);
  at[4] = static_cast<char>('!' + low % 85);
}

#if VELDRIS_ASCII85_AVX2

namespace {

// x / 85 in each 32-bit lane: x * 0xC0C0C0C1 >> 38 is exact for every
// 32-bit x (0xC0C0C0C1 * 85 exceeds 2^38 by 21, less than 2^6).  The
// multiplication takes the even lanes, so the odd ones go through it
// shifted down, and their quotient comes back in the upper half.
__attribute__((target("avx2"))) inline __m256i div85(__m256i x) {
  const __m256i magic = _mm256_set1_epi32(static_cast<int>(0xC0C0C0C1u));
  __m256i even = _mm256_srli_epi64(_mm256_mul_epu32(x, magic), 38);
  __m256i odd = _mm256_srli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(x, 32), magic), 6);
  return _mm256_blend_epi32(even, odd, 0xAA);
}

// Eight groups from bytes at at: forty characters, and three more stored
// past them.  Returns the lanes that are four zeros, as a mask.
__attribute__((target("avx2"))) inline unsigned put_eight(char *at, const unsigned char *bytes) {
  const __m256i swap = _mm256_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12,
                                        3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
  const __m256i k85 = _mm256_set1_epi32(85);
  __m256i v = _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(bytes)),
                                  swap);
  unsigned zeros = static_cast<unsigned>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi32(v, _mm256_setzero_si256())));
  __m256i q1 = div85(v), q2 = div85(q1), q3 = div85(q2), q4 = div85(q3);
  __m256i d4 = _mm256_sub_epi32(v, _mm256_mullo_epi32(q1, k85));
  __m256i d3 = _mm256_sub_epi32(q1, _mm256_mullo_epi32(q2, k85));
  __m256i d2 = _mm256_sub_epi32(q2, _mm256_mullo_epi32(q3, k85));
  __m256i d1 = _mm256_sub_epi32(q3, _mm256_mullo_epi32(q4, k85));
  // The first four characters of each group as the four bytes of its
  // lane, the fifth in a lane of its own; no digit carries into the next
  // byte when "!" is added.
  __m256i first = _mm256_or_si256(_mm256_or_si256(q4, _mm256_slli_epi32(d1, 8)),
                                  _mm256_or_si256(_mm256_slli_epi32(d2, 16),
                                                  _mm256_slli_epi32(d3, 24)));
  first = _mm256_add_epi32(first, _mm256_set1_epi32(0x21212121));
  __m256i fifth = _mm256_add_epi32(d4, _mm256_set1_epi32('!'));
  // Each group's five characters in the low bytes of a 64-bit lane:
  // groups 0, 1, 4, 5 and 2, 3, 6, 7.
  __m256i low = _mm256_unpacklo_epi32(first, fifth), high = _mm256_unpackhi_epi32(first, fifth);
  __m128i g01 = _mm256_castsi256_si128(low), g45 = _mm256_extracti128_si256(low, 1);
  __m128i g23 = _mm256_castsi256_si128(high), g67 = _mm256_extracti128_si256(high, 1);
  // In order, each store's last three bytes overwritten by the next.
  _mm_storel_epi64(reinterpret_cast<__m128i *>(at), g01);
  _mm_storel_epi64(reinterpret_cast<__m128i *>(at + 5), _mm_unpackhi_epi64(g01, g01));
  _mm_storel_epi64(reinterpret_cast<__m128i *>(at + 10), g23);
  _mm_storel_epi64(reinterpret_cast<__m128i *>(at + 15), _mm_unpackhi_epi64(g23, g23));
  _mm_storel_epi64(reinterpret_cast<__m128i *>(at + 20), g45);
  _mm_storel_epi64(reinterpret_cast<__m128i *>(at + 25), _mm_unpackhi_epi64(g45, g45));
  _mm_storel_epi64(reinterpret_cast<__m128i *>(at + 30), g67);
  _mm_storel_epi64(reinterpret_cast<__m128i *>(at + 35), _mm_unpackhi_epi64(g67, g67));
  return zeros;
}

}  // namespace

bool ascii85_groups_at_once() { return __builtin_cpu_supports("avx2"); }

__attribute__((target("avx2"))) static bool put_groups_avx2(char *at, const unsigned char *bytes,
                                                            std::size_t count) {
  unsigned zeros = 0;
  // Blocks of eight, the last one ending with the last group: it may
  // write again groups of the block before, the same characters.
  for (std::size_t group = 0;; group += 8) {
    if (group + 8 > count) group = count - 8;
    zeros |= put_eight(at + 5 * group, bytes + 4 * group);
    if (group + 8 == count) break;
  }
  return zeros == 0;
}

bool put_ascii85_groups(char *at, const unsigned char *bytes, std::size_t count) {
  return count >= 8 && ascii85_groups_at_once() && put_groups_avx2(at, bytes, count);
}

#else

bool ascii85_groups_at_once() { return false; }

bool put_ascii85_groups(char *, const unsigned char *, std::size_t) { return false; }

#endif

}  // namespace veldris
