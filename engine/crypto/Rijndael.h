#pragma once
// The Rijndael block cipher at any of its block and key sizes (16, 24 or 32 bytes each).
// The game's services use the 32-byte (256-bit) block with a 32-byte key, which is wider
// than AES proper (AES is Rijndael with the 16-byte block); the same code runs both, so
// the AES test vectors check the shared rounds.
//
//   auto cipher = engine::Rijndael::Create(key32);            // 256-bit block by default
//   auto sealed = cipher.value.EncryptCbc(iv32, plainBytes);  // CBC + PKCS#7
//   if (!sealed) engine::Log::Warning("crypto", "{}", sealed.error);
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/crypto/Bytes.h"

namespace engine {

class Rijndael {
  public:
    static constexpr size_t kMaxRoundKeyWords = 8 * 15;  // Nb * (Nr + 1) at the widest

    /// A cipher for this key (16, 24 or 32 bytes) and block size (16, 24 or 32 bytes);
    /// an error result for any other length.
    static CryptoResult<Rijndael> Create(const Bytes& key, size_t blockBytes = 32);

    size_t BlockSize() const { return nb_ * 4; }
    int Rounds() const { return nr_; }

    /// One block of BlockSize() bytes; `in` and `out` may be the same buffer.
    void EncryptBlock(const uint8_t* in, uint8_t* out) const;
    void DecryptBlock(const uint8_t* in, uint8_t* out) const;

    /// CBC with PKCS#7 padding: the result is always a whole number of blocks, at least one.
    /// Fails only when the IV is not one block long.
    CryptoResult<Bytes> EncryptCbc(const Bytes& iv, const Bytes& plain) const;
    /// Reverses EncryptCbc. Fails on a wrong IV length, a cipher text that is empty or not
    /// a whole number of blocks, or padding that does not check out (wrong key or damage).
    CryptoResult<Bytes> DecryptCbc(const Bytes& iv, const Bytes& cipher) const;

  private:
    void AddRoundKey(uint8_t* state, int round) const;
    int nb_ = 8;  // block size in 32-bit words
    int nr_ = 14;
    std::array<uint32_t, kMaxRoundKeyWords> w_{};
};

}  // namespace engine
