/*
 * Encrypts and decrypts with Rijndael for 16, 24 or 32-byte blocks and keys. Create checks the
 * sizes and expands the key into the round-key words w_; after that a cipher is only read, since
 * the block and CBC methods are const. The CBC methods pad and chain, and hand each block to
 * EncryptBlock or DecryptBlock. Those run the rounds from the small helpers here, which share one
 * pair of substitution tables built on first use.
 */
#include "engine/crypto/Rijndael.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

struct Tables {
    uint8_t sbox[256];
    uint8_t inv[256];
};

// For s in 1..7; the shift runs in int, and the cast drops the bits that have already come back in
// on the right.
uint8_t Rotl8(uint8_t x, int s) {
    return static_cast<uint8_t>(x << s | x >> (8 - s));
}

// Built from the field arithmetic rather than typed in, so a slipped digit cannot hide
// in a 256-entry table: p walks the multiplicative group by 3, q by its inverse 1/3.
Tables BuildTables() {
    Tables t{};
    uint8_t p = 1, q = 1;
    // Each pass keeps p * q = 1 in the field. The first gives p = 0x03 and q = 0xF6, and the
    // rotations and 0x63 turn q into sbox[3] = 0x7B. After 255 passes p is back at 1 and each
    // non-zero index has been filled.
    do {
        p = static_cast<uint8_t>(p ^ (p << 1) ^ ((p & 0x80) ? 0x1B : 0));
        q ^= static_cast<uint8_t>(q << 1);
        q ^= static_cast<uint8_t>(q << 2);
        q ^= static_cast<uint8_t>(q << 4);
        if (q & 0x80) q ^= 0x09;
        uint8_t x = static_cast<uint8_t>(q ^ Rotl8(q, 1) ^ Rotl8(q, 2) ^ Rotl8(q, 3) ^ Rotl8(q, 4));
        t.sbox[p] = x ^ 0x63;
    } while (p != 1);
    // Zero has no inverse, so the walk never reaches it; it takes the constant alone.
    t.sbox[0] = 0x63;
    // The S-box is a permutation, so this fills every slot of the inverse table.
    for (int i = 0; i < 256; ++i) t.inv[t.sbox[i]] = static_cast<uint8_t>(i);
    return t;
}

// A function-local static is initialised once, even when several threads make the first call
// together.
const Tables& T() {
    static const Tables tables = BuildTables();
    return tables;
}

// Multiplies by 2 in the field: when the top bit falls out, 0x1B folds it back in, so 0x80 becomes
// 0x1B.
uint8_t XTime(uint8_t x) {
    return static_cast<uint8_t>(x << 1 ^ ((x & 0x80) ? 0x1B : 0));
}

// Shift-and-add multiplication with XOR as the addition: for b = 9 (binary 1001) the result is a ^
// 8a.
uint8_t Mul(uint8_t a, uint8_t b) {
    uint8_t r = 0;
    while (b) {
        if (b & 1) r ^= a;
        a = XTime(a);
        b >>= 1;
    }
    return r;
}

// Applies the S-box to each of the four bytes and leaves them in their places.
uint32_t SubWord(uint32_t w) {
    const auto& s = T().sbox;
    return uint32_t(s[w >> 24]) << 24 | uint32_t(s[w >> 16 & 0xFF]) << 16 | uint32_t(s[w >> 8 & 0xFF]) << 8 |
           uint32_t(s[w & 0xFF]);
}

// Row shifts by block width: 4 and 6 columns shift rows by 1, 2, 3; 8 columns by 1, 3, 4.
void RowShifts(int nb, int (&c)[4]) {
    c[0] = 0;
    c[1] = 1;
    c[2] = nb == 8 ? 3 : 2;
    c[3] = nb == 8 ? 4 : 3;
}

// The state is column-major: byte (row r, column c) sits at state[4c + r].
void ShiftRows(uint8_t* s, int nb, bool inverse) {
    int shift[4];
    RowShifts(nb, shift);
    // Collects the whole shifted row before writing back, since an in-place copy would read
    // columns already overwritten. Eight entries hold the widest block.
    uint8_t row[8];
    for (int r = 1; r < 4; ++r) {
        for (int c = 0; c < nb; ++c) {
            // Adding nb keeps the left operand of % from going negative: with nb = 4, column 0 and
            // shift 1 the inverse reads column 3.
            int from = inverse ? (c - shift[r] + nb) % nb : (c + shift[r]) % nb;
            row[c] = s[4 * from + r];
        }
        for (int c = 0; c < nb; ++c) s[4 * c + r] = row[c];
    }
}

// Multiplies each column by the matrix whose first row is 2, 3, 1, 1. XTime(a) ^ a is 3a, and the
// old values are saved first because every output byte needs all four.
void MixColumns(uint8_t* s, int nb) {
    for (int c = 0; c < nb; ++c) {
        uint8_t* col = s + 4 * c;
        uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
        col[0] = static_cast<uint8_t>(XTime(a0) ^ (XTime(a1) ^ a1) ^ a2 ^ a3);
        col[1] = static_cast<uint8_t>(a0 ^ XTime(a1) ^ (XTime(a2) ^ a2) ^ a3);
        col[2] = static_cast<uint8_t>(a0 ^ a1 ^ XTime(a2) ^ (XTime(a3) ^ a3));
        col[3] = static_cast<uint8_t>((XTime(a0) ^ a0) ^ a1 ^ a2 ^ XTime(a3));
    }
}

// Uses the inverse matrix, first row 14, 11, 13, 9, so it undoes MixColumns exactly.
void InvMixColumns(uint8_t* s, int nb) {
    for (int c = 0; c < nb; ++c) {
        uint8_t* col = s + 4 * c;
        uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
        col[0] = Mul(a0, 14) ^ Mul(a1, 11) ^ Mul(a2, 13) ^ Mul(a3, 9);
        col[1] = Mul(a0, 9) ^ Mul(a1, 14) ^ Mul(a2, 11) ^ Mul(a3, 13);
        col[2] = Mul(a0, 13) ^ Mul(a1, 9) ^ Mul(a2, 14) ^ Mul(a3, 11);
        col[3] = Mul(a0, 11) ^ Mul(a1, 13) ^ Mul(a2, 9) ^ Mul(a3, 14);
    }
}

bool ValidSize(size_t n) {
    return n == 16 || n == 24 || n == 32;
}

}  // namespace

// Rounds follow the larger of key and block. A 32-byte key and block give nk = nb = 8, 14 rounds
// and 8 * 15 = 120 words, which just fills w_; 16 bytes each give 10 rounds and 44 words.
CryptoResult<Rijndael> Rijndael::Create(const Bytes& key, size_t blockBytes) {
    if (!ValidSize(key.size()))
        return CryptoResult<Rijndael>::Failure("rijndael: key must be 16, 24 or 32 bytes, got " +
                                               std::to_string(key.size()));
    if (!ValidSize(blockBytes))
        return CryptoResult<Rijndael>::Failure("rijndael: block must be 16, 24 or 32 bytes, got " +
                                               std::to_string(blockBytes));
    Rijndael r;
    int nk = static_cast<int>(key.size() / 4);
    r.nb_ = static_cast<int>(blockBytes / 4);
    r.nr_ = std::max(nk, r.nb_) + 6;
    int total = r.nb_ * (r.nr_ + 1);
    for (int i = 0; i < nk; ++i)
        r.w_[i] = uint32_t(key[4 * i]) << 24 | uint32_t(key[4 * i + 1]) << 16 |
                  uint32_t(key[4 * i + 2]) << 8 | uint32_t(key[4 * i + 3]);
    uint8_t rcon = 1;
    for (int i = nk; i < total; ++i) {
        uint32_t temp = r.w_[i - 1];
        if (i % nk == 0) {
            // Rotates left by one byte, substitutes, then mixes the round constant into the top
            // byte.
            temp = SubWord(temp << 8 | temp >> 24) ^ (uint32_t(rcon) << 24);
            rcon = XTime(rcon);
        } else if (nk > 6 && i % nk == 4) {
            // Only 32-byte keys (nk = 8) take this extra substitution, halfway through each run of
            // eight words.
            temp = SubWord(temp);
        }
        r.w_[i] = r.w_[i - nk] ^ temp;
    }
    return CryptoResult<Rijndael>::Success(r);
}

// The top byte of a word belongs to row 0, matching how Create packs the key bytes.
void Rijndael::AddRoundKey(uint8_t* s, int round) const {
    for (int c = 0; c < nb_; ++c) {
        uint32_t k = w_[round * nb_ + c];
        s[4 * c] ^= static_cast<uint8_t>(k >> 24);
        s[4 * c + 1] ^= static_cast<uint8_t>(k >> 16);
        s[4 * c + 2] ^= static_cast<uint8_t>(k >> 8);
        s[4 * c + 3] ^= static_cast<uint8_t>(k);
    }
}

void Rijndael::EncryptBlock(const uint8_t* in, uint8_t* out) const {
    // Working on a local copy is what lets in and out be the same buffer; 32 bytes fit the widest
    // block.
    uint8_t s[32];
    size_t n = BlockSize();
    std::memcpy(s, in, n);
    const auto& sbox = T().sbox;
    AddRoundKey(s, 0);
    for (int round = 1; round <= nr_; ++round) {
        for (size_t i = 0; i < n; ++i) s[i] = sbox[s[i]];
        ShiftRows(s, nb_, false);
        // The last round leaves out the column mix, and DecryptBlock relies on that by skipping it
        // at its end.
        if (round != nr_) MixColumns(s, nb_);
        AddRoundKey(s, round);
    }
    std::memcpy(out, s, n);
}

// Runs the encryption steps backwards from the last round key. The row shift and the byte
// substitution may swap places, as one only moves bytes and the other only changes their values.
// InvMixColumns must follow AddRoundKey, because encryption mixed before adding the key.
void Rijndael::DecryptBlock(const uint8_t* in, uint8_t* out) const {
    uint8_t s[32];
    size_t n = BlockSize();
    std::memcpy(s, in, n);
    const auto& inv = T().inv;
    AddRoundKey(s, nr_);
    for (int round = nr_ - 1; round >= 0; --round) {
        ShiftRows(s, nb_, true);
        for (size_t i = 0; i < n; ++i) s[i] = inv[s[i]];
        AddRoundKey(s, round);
        if (round != 0) InvMixColumns(s, nb_);
    }
    std::memcpy(out, s, n);
}

CryptoResult<Bytes> Rijndael::EncryptCbc(const Bytes& iv, const Bytes& plain) const {
    size_t n = BlockSize();
    if (iv.size() != n)
        return CryptoResult<Bytes>::Failure("rijndael: IV must be one block (" + std::to_string(n) +
                                            " bytes), got " + std::to_string(iv.size()));
    size_t pad = n - plain.size() % n;  // 1..n: a full block of padding when already aligned
    Bytes out(plain);
    // With 32-byte blocks, 40 bytes of plain text get 24 bytes of value 24, making 64. Padding
    // goes in before the loop, so out does not reallocate while prev points into it.
    out.insert(out.end(), pad, static_cast<uint8_t>(pad));
    const uint8_t* prev = iv.data();
    for (size_t off = 0; off < out.size(); off += n) {
        for (size_t i = 0; i < n; ++i) out[off + i] ^= prev[i];
        EncryptBlock(out.data() + off, out.data() + off);
        // The next block is chained to this cipher block, already written in place.
        prev = out.data() + off;
    }
    return CryptoResult<Bytes>::Success(std::move(out));
}

CryptoResult<Bytes> Rijndael::DecryptCbc(const Bytes& iv, const Bytes& cipher) const {
    size_t n = BlockSize();
    if (iv.size() != n)
        return CryptoResult<Bytes>::Failure("rijndael: IV must be one block (" + std::to_string(n) +
                                            " bytes), got " + std::to_string(iv.size()));
    if (cipher.empty() || cipher.size() % n != 0)
        return CryptoResult<Bytes>::Failure("rijndael: cipher text of " + std::to_string(cipher.size()) +
                                            " bytes is not a whole number of " + std::to_string(n) +
                                            "-byte blocks");
    Bytes out(cipher.size());
    const uint8_t* prev = iv.data();
    for (size_t off = 0; off < cipher.size(); off += n) {
        DecryptBlock(cipher.data() + off, out.data() + off);
        for (size_t i = 0; i < n; ++i) out[off + i] ^= prev[i];
        // Chains on the cipher text, not on out, which now holds plain text.
        prev = cipher.data() + off;
    }
    // There is a last byte to read because empty cipher text was refused above. A count within
    // 1..n also keeps the check and the resize inside the buffer.
    uint8_t pad = out.back();
    bool good = pad >= 1 && pad <= n;
    for (size_t i = 0; good && i < pad; ++i) good = out[out.size() - 1 - i] == pad;
    if (!good) return CryptoResult<Bytes>::Failure("rijndael: bad padding (wrong key or damaged data)");
    out.resize(out.size() - pad);
    return CryptoResult<Bytes>::Success(std::move(out));
}

}  // namespace engine
