// The host's strings are text, and a script's are UTF-16 code units, as in the host's engine.
// Whatever bytes the stand-in holds (a stored setting, a name from a project file) reach a script
// as characters. Duktape takes a C string as its own internal
// encoding without checking it, and reads a string whose first byte is 0x80, 0x81, 0x82 or 0xFF as
// a symbol, a kind of value no ECMAScript 3 script can make or use; a substring a script cuts from
// malformed text can start with such a byte too. So every byte that does not belong to a
// well-formed character becomes U+FFFD, as the host's own text decoding leaves it.
// A character beyond U+FFFF reaches a script as its two surrogates, each encoded on its own
// (ED A0..BF xx), as the engine holds what a script writes: its length counts two, as in the host.
// The other way, the host keeps a script's surrogate pairs as the characters they make, so what a
// script saves is UTF-8 in the preferences file and a name it asks for is found.
#ifndef QUENVARLITH_HOSTSIM_ENGINE_SCRIPT_TEXT_H
#define QUENVARLITH_HOSTSIM_ENGINE_SCRIPT_TEXT_H

#include <cstddef>
#include <cstring>
#include <string>

namespace hostsim {

namespace script_text_detail {

// The length of the well-formed character at text[at], or 0 if the byte starts none.
inline std::size_t CharacterLength(const std::string& text, std::size_t at) {
  const auto byte = [&](std::size_t i) {
    return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
  };
  const auto continuation = [&](std::size_t i) { return (byte(i) & 0xC0u) == 0x80u; };
  if (at >= text.size()) return 0;
  const unsigned lead = byte(0);
  if (lead < 0x80u) return 1;
  if (lead >= 0xC2u && lead <= 0xDFu) return continuation(1) ? 2 : 0;
  if (lead >= 0xE0u && lead <= 0xEFu) {
    const unsigned second = byte(1);
    const bool overlong = lead == 0xE0u && second < 0xA0u;
    return !overlong && continuation(1) && continuation(2) ? 3 : 0;
  }
  if (lead >= 0xF0u && lead <= 0xF4u) {
    const unsigned second = byte(1);
    const bool out_of_range =
        (lead == 0xF0u && second < 0x90u) || (lead == 0xF4u && second > 0x8Fu);
    return !out_of_range && continuation(1) && continuation(2) && continuation(3) ? 4 : 0;
  }
  return 0;
}

// The code point of the well-formed character of the given length at text[at].
inline unsigned CodePoint(const std::string& text, std::size_t at, std::size_t length) {
  static const unsigned kLeadMask[] = {0, 0x7Fu, 0x1Fu, 0x0Fu, 0x07u};
  unsigned point = static_cast<unsigned char>(text[at]) & kLeadMask[length];
  for (std::size_t i = 1; i < length; ++i) {
    point = (point << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3Fu);
  }
  return point;
}

// Appends a code point of U+0800 or above (a surrogate too) in three or four bytes.
inline void AppendEncoded(std::string& text, unsigned point) {
  if (point >= 0x10000u) {
    text += static_cast<char>(0xF0u | (point >> 18));
    text += static_cast<char>(0x80u | ((point >> 12) & 0x3Fu));
  } else {
    text += static_cast<char>(0xE0u | (point >> 12));
  }
  text += static_cast<char>(0x80u | ((point >> 6) & 0x3Fu));
  text += static_cast<char>(0x80u | (point & 0x3Fu));
}

}  // namespace script_text_detail

// The text as a script reads it: bytes outside well-formed characters become U+FFFD, and a
// character beyond U+FFFF its two surrogates.
inline std::string AsScriptText(const std::string& bytes) {
  std::size_t at = 0;
  std::size_t length = 0;
  while ((length = script_text_detail::CharacterLength(bytes, at)) != 0 && length < 4) at += length;
  if (at == bytes.size()) return bytes;  // the common case: nothing to change
  std::string text = bytes.substr(0, at);
  while (at < bytes.size()) {
    length = script_text_detail::CharacterLength(bytes, at);
    if (length == 0) {
      text += "\xEF\xBF\xBD";
      ++at;
      continue;
    }
    if (length == 4) {
      const unsigned above = script_text_detail::CodePoint(bytes, at, length) - 0x10000u;
      script_text_detail::AppendEncoded(text, 0xD800u | (above >> 10));
      script_text_detail::AppendEncoded(text, 0xDC00u | (above & 0x3FFu));
    } else {
      text.append(bytes, at, length);
    }
    at += length;
  }
  return text;
}

// A script's text as the host keeps it: each surrogate pair the character it makes, in UTF-8.
inline std::string AsHostText(const char* data, std::size_t size) {
  std::string bytes(data, size);
  const auto surrogate = [&](std::size_t at, unsigned first) {
    if (script_text_detail::CharacterLength(bytes, at) != 3) return false;
    const unsigned point = script_text_detail::CodePoint(bytes, at, 3);
    return point >= first && point < first + 0x400u;
  };
  if (bytes.find('\xED') == std::string::npos) return bytes;  // no surrogate at all
  std::string text;
  for (std::size_t at = 0; at < bytes.size();) {
    if (surrogate(at, 0xD800u) && surrogate(at + 3, 0xDC00u)) {
      const unsigned point = 0x10000u +
                             ((script_text_detail::CodePoint(bytes, at, 3) - 0xD800u) << 10) +
                             (script_text_detail::CodePoint(bytes, at + 3, 3) - 0xDC00u);
      script_text_detail::AppendEncoded(text, point);
      at += 6;
    } else {
      text += bytes[at++];
    }
  }
  return text;
}

// The same, of a text that ends at its first NUL (the engine's string conversions give such).
inline std::string AsHostText(const char* text) {
  return AsHostText(text, std::strlen(text));
}

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_ENGINE_SCRIPT_TEXT_H
