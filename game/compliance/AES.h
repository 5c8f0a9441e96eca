#pragma once
// AES: the services' symmetric cipher. Despite the name it is Rijndael with a 256-bit block
// and a 256-bit key (not AES's 128-bit block), CBC, PKCS#7 padding. Key and IV are the UTF-8
// bytes of two 32-character texts, the settings "CipherKey" and "CipherIV" (an empty IV uses
// the key's text, as the default configuration shares one text for both).
//
//   encrypt: UTF-8 text -> cipher bytes -> Base64 -> URL-escaped ("+" "/" "=" as %2B %2F %3D)
//   decrypt: the reverse; "" for anything that does not decrypt (logged)
#include <string>
#include <string_view>

namespace Crashline {

class AES {
  public:
    /// With the settings' key and IV. "" (logged) when they are empty or not 32 bytes.
    static std::string encrypt(std::string_view text);
    static std::string decrypt(std::string_view text);
    /// With an explicit key and IV (each 32 bytes).
    static std::string Encrypt(std::string_view text, std::string_view key, std::string_view iv);
    static std::string Decrypt(std::string_view text, std::string_view key, std::string_view iv);
};

}  // namespace Crashline
