/*
 * Computes SHA-256 digests of input that comes in pieces of any size. Update collects loose bytes
 * in a 64-byte buffer and hands whole blocks to Compress, which runs them through the processor's
 * instructions or through plain C++ rounds; both work on the same eight state words. Final pads by
 * way of Update, reads the digest out of the state and resets the object. Between calls fewer than
 * 64 bytes are buffered, and length_ counts the bytes fed so far.
 */
#include "platform/integrity/Sha256.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#include <immintrin.h>
#define DUSTREL_SHA_EXTENSIONS 1
#endif

namespace platform {

namespace {

constexpr std::array<std::uint32_t, 64> kRound = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must lie between 1 and 31: with 0 the left shift would be by 32, which is undefined for a
// 32-bit value.
constexpr std::uint32_t Rotr(std::uint32_t x, int n)
{
    return (x >> n) | (x << (32 - n));
}

#ifdef DUSTREL_SHA_EXTENSIONS

// The processor's SHA extensions do two rounds an instruction: the program
// file's check at every start costs a tenth of the portable rounds.
bool HasShaExtensions()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    // The compression also uses byte shuffles, alignr and blends, so SSSE3 and SSE4.1 are asked
    // for beside the SHA bit.
    const bool ssse3 = c & (1u << 9);
    const bool sse41 = c & (1u << 19);
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d))
        return false;
    return ssse3 && sse41 && (b & (1u << 29));
}

// The state is kept as the instructions want it: one register holds A, B,
// E and F, the other C, D, G and H. Each group of four rounds takes four
// message words; from the fifth group on they are made from the earlier
// ones, with the last four groups' words kept in turn in msg[].
__attribute__((target("sha,ssse3,sse4.1"))) void CompressWithExtensions(std::uint32_t* state,
                                                                        const std::uint8_t* blocks, std::size_t count)
{
    // Message words are big-endian: the mask reverses each four bytes, so that 01 02 03 04 in
    // memory becomes 0x01020304.
    const __m128i byteSwap = _mm_set_epi8(12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3);
    // Written from the high lane down, the shuffles give C D A B and E F G H. alignr joins the low
    // half of the first to the high half of the second as A B E F; the blend joins the other
    // halves as C D G H.
    const __m128i dcba = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
    const __m128i hgfe = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
    __m128i abef = _mm_alignr_epi8(dcba, hgfe, 8);
    __m128i cdgh = _mm_blend_epi16(hgfe, dcba, 0xF0);
    for (; count > 0; --count, blocks += 64) {
        const __m128i abefBefore = abef;
        const __m128i cdghBefore = cdgh;
        __m128i msg[4];
        for (int i = 0; i < 4; ++i)
            msg[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * i)), byteSwap);
        for (int group = 0; group < 16; ++group) {
            __m128i& words = msg[group & 3];
            if (group >= 4) {
                const __m128i& back1 = msg[(group + 3) & 3];
                const __m128i& back2 = msg[(group + 2) & 3];
                const __m128i& back3 = msg[(group + 1) & 3];
                // In group 4, `words` holds w[0..3] and back3, back2 and back1 hold w[4..7],
                // w[8..11] and w[12..15]. msg1 adds the s0 terms, alignr picks w[9..12] as the w[i
                // - 7] terms, and msg2 adds the s1 terms.
                __m128i next = _mm_sha256msg1_epu32(words, back3);
                next = _mm_add_epi32(next, _mm_alignr_epi8(back1, back2, 4));
                words = _mm_sha256msg2_epu32(next, back1);
            }
            const __m128i sum =
                _mm_add_epi32(words, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kRound.data() + 4 * group)));
            // Each call gives A, B, E and F after two more rounds, while their former values have
            // become C, D, G and H. The registers thus trade roles and are back in their own after
            // the second call, which takes the upper two sums.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, sum);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(sum, 0x0E));
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }
    // Undoes the packing: from the low lane up these hold A B E F and G H C D, which the last two
    // steps sort into A to D and E to H.
    const __m128i abefInOrder = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i ghcd = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(abefInOrder, ghcd, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(ghcd, abefInOrder, 8));
}

#endif

} // namespace

Sha256::Sha256(Rounds rounds) : rounds_(rounds)
{
    Reset();
}

void Sha256::Reset()
{
    state_ = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    buffered_ = 0;
    length_ = 0;
}

void Sha256::Compress(const std::uint8_t* blocks, std::size_t count)
{
#ifdef DUSTREL_SHA_EXTENSIONS
    // Asked once for all objects; C++ lets only one thread initialise a local static.
    static const bool extensions = HasShaExtensions();
    if (extensions && rounds_ == Rounds::Fastest) {
        CompressWithExtensions(state_.data(), blocks, count);
        return;
    }
#endif
    for (; count > 0; --count, blocks += 64)
        CompressPortable(blocks);
}

void Sha256::CompressPortable(const std::uint8_t* block)
{
    std::array<std::uint32_t, 64> w{};
    for (int i = 0; i < 16; ++i)
        w[i] = std::uint32_t(block[4 * i]) << 24 | std::uint32_t(block[4 * i + 1]) << 16
               | std::uint32_t(block[4 * i + 2]) << 8 | std::uint32_t(block[4 * i + 3]);
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    std::uint32_t e = state_[4], f = state_[5], g = state_[6], h = state_[7];
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t s1 = Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25);
        const std::uint32_t ch = (e & f) ^ (~e & g);
        const std::uint32_t t1 = h + s1 + ch + kRound[i] + w[i];
        const std::uint32_t s0 = Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22);
        const std::uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
        const std::uint32_t t2 = s0 + maj;
        // From h upwards, so that each value is passed on before it is overwritten.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
    state_[4] += e;
    state_[5] += f;
    state_[6] += g;
    state_[7] += h;
}

// With 60 bytes buffered and 200 coming in, 4 complete the buffered block, 192 go to Compress
// directly as three blocks, and the last 4 are kept.
void Sha256::Update(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    length_ += size;
    if (buffered_ > 0) {
        const std::size_t take = std::min(size, buffer_.size() - buffered_);
        std::memcpy(buffer_.data() + buffered_, bytes, take);
        buffered_ += take;
        bytes += take;
        size -= take;
        if (buffered_ < buffer_.size())
            return;
        Compress(buffer_.data());
        buffered_ = 0;
    }
    if (size >= 64) {
        Compress(bytes, size / 64);
        bytes += size / 64 * 64;
        size %= 64;
    }
    if (size > 0) {
        std::memcpy(buffer_.data(), bytes, size);
        buffered_ = size;
    }
}

Sha256::Digest Sha256::Final()
{
    // Taken before the padding, because Update counts the pad bytes into length_ too.
    const std::uint64_t bits = length_ * 8;
    static constexpr std::uint8_t kPad[64] = {0x80};
    // Fills up to 56 bytes of a block and leaves eight for the length: 10 buffered bytes take 46,
    // while 60 take 60 and run into a further block. The result lies between 1 and 64, so the 0x80
    // always fits and kPad is long enough.
    const std::size_t padding = buffered_ < 56 ? 56 - buffered_ : 120 - buffered_;
    Update(kPad, padding);
    std::uint8_t tail[8];
    for (int i = 0; i < 8; ++i)
        tail[i] = std::uint8_t(bits >> (56 - 8 * i));
    // Brings the buffer to exactly 64 bytes, so the last block is compressed before the state is
    // read.
    Update(tail, sizeof tail);

    Digest digest{};
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j)
            digest[4 * i + j] = std::uint8_t(state_[i] >> (24 - 8 * j));
    Reset();
    return digest;
}

Sha256::Digest Sha256::Of(std::string_view bytes, Rounds rounds)
{
    Sha256 sha(rounds);
    sha.Update(bytes);
    return sha.Final();
}

std::string Sha256::Hex(const Digest& digest)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(digest.size() * 2);
    for (std::uint8_t byte : digest) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

} // namespace platform
