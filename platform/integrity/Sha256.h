#pragma once
// SHA-256 (FIPS 180-4), fed in pieces so that a large file never has to be
// held in memory at once.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    // The processor's SHA instructions where it has them; the portable
    // rounds on request, so that both are tested on any machine.
    enum class Rounds { Fastest, Portable };

    explicit Sha256(Rounds rounds = Rounds::Fastest);
    void Update(const void* data, std::size_t size);
    void Update(std::string_view bytes) { Update(bytes.data(), bytes.size()); }
    // Ends the computation; the object starts afresh afterwards.
    Digest Final();

    static Digest Of(std::string_view bytes, Rounds rounds = Rounds::Fastest);
    static std::string Hex(const Digest& digest);

private:
    void Reset();
    // Runs the compression over `count` blocks of 64 bytes.
    void Compress(const std::uint8_t* blocks, std::size_t count = 1);
    void CompressPortable(const std::uint8_t* block);

    std::array<std::uint32_t, 8> state_{};
    std::array<std::uint8_t, 64> buffer_{};
    std::size_t buffered_ = 0;
    std::uint64_t length_ = 0;
    Rounds rounds_;
};

} // namespace platform
