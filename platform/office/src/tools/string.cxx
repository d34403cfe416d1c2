/*
 * Converts between 8-bit and UTF-16 strings and lets String work with plain char literals, which
 * are widened first and then handled as String text.
 */
#include <tools/string.hxx>

#include <ostream>

namespace {

std::u16string Widen(const char* ascii) {
  std::u16string wide;
  // Going through unsigned char keeps bytes from 0x80 up positive: 0xE4 becomes U+00E4, not
  // U+FFE4. A null pointer gives an empty string.
  for (; ascii && *ascii; ++ascii) wide += static_cast<sal_Unicode>(static_cast<unsigned char>(*ascii));
  return wide;
}

}  // namespace

ByteString::ByteString(const String& text, rtl_TextEncoding encoding) {
  rtl::OString bytes(text.GetBuffer(), text.Len(), encoding);
  // The limit counts encoded bytes, which can be more than the characters in text.
  text_.assign(bytes.getStr(), std::min<size_t>(bytes.getLength(), STRING_LONGEST));
}

String::String(const ByteString& text, rtl_TextEncoding encoding) : String(text.GetBuffer(), text.Len(), encoding) {}

String::String(const char* text, StringLength length, rtl_TextEncoding encoding) {
  rtl::OUString wide(text, length, encoding);
  text_.assign(wide.getStr(), std::min<size_t>(wide.getLength(), STRING_LONGEST));
}

String String::CreateFromAscii(const char* ascii) {
  String text;
  text.text_ = Widen(ascii);
  return text;
}

// A null pointer equals the empty string, because Widen turns it into one.
bool String::EqualsAscii(const char* ascii) const { return text_ == Widen(ascii); }

bool String::EqualsIgnoreCaseAscii(const char* ascii) const { return EqualsIgnoreCaseAscii(CreateFromAscii(ascii)); }

StringLength String::SearchAscii(const char* ascii, StringLength from) const { return Search(CreateFromAscii(ascii), from); }

String& String::AppendAscii(const char* ascii) { return Append(CreateFromAscii(ascii)); }

String& String::AssignAscii(const char* ascii) {
  text_ = Widen(ascii);
  return *this;
}

std::ostream& operator<<(std::ostream& out, const String& text) { return out << rtl::OUString(text).toUtf8(); }
