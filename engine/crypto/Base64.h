#pragma once
// Standard Base64 (RFC 4648 alphabet "A-Z a-z 0-9 + /", "=" padding).
#include <string>
#include <string_view>

#include "engine/crypto/Bytes.h"

namespace engine {

class Base64 {
  public:
    /// Padded Base64 text of the bytes ("" for no bytes).
    static std::string Encode(const Bytes& bytes);
    static std::string Encode(std::string_view bytes);
    /// Decodes padded Base64. Whitespace (space, tab, CR, LF) is skipped, as mail and
    /// form encoders insert it; anything else outside the alphabet, a missing or misplaced
    /// "=" or non-zero leftover bits give an error result.
    static CryptoResult<Bytes> Decode(std::string_view text);
};

}  // namespace engine
