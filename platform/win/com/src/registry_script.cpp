#include "com/registry_script.h"

#include <cwctype>

namespace com {
namespace {

struct Token {
  std::wstring text;
  bool quoted = false;
};

class Parser {
 public:
  Parser(const std::wstring& text, const ScriptReplacements& replacements, std::wstring& error)
      : text_(text), replacements_(replacements), error_(error) {}

  bool Run(RegistryScript& out) {
    if (!Tokenize()) return false;
    while (pos_ < tokens_.size()) {
      ScriptRoot root;
      const Token& hive = tokens_[pos_++];
      if (hive.quoted || !KnownHive(hive.text)) return Fail(L"unknown registry hive '" + hive.text + L"'");
      root.hive = hive.text;
      if (!Expect(L"{")) return false;
      if (!Keys(root.keys, 0)) return false;
      out.roots.push_back(std::move(root));
    }
    return true;
  }

 private:
  static bool KnownHive(const std::wstring& h) {
    static const wchar_t* const hives[] = {L"HKCR", L"HKCU", L"HKLM", L"HKU", L"HKEY_CLASSES_ROOT",
                                           L"HKEY_CURRENT_USER", L"HKEY_LOCAL_MACHINE", L"HKEY_USERS"};
    for (const wchar_t* k : hives)
      if (h == k) return true;
    return false;
  }

  static bool Is(const Token& t, const wchar_t* word) { return !t.quoted && t.text == word; }
  static bool IsNoCase(const Token& t, const wchar_t* word) {
    if (t.quoted) return false;
    std::size_t i = 0;
    for (; word[i]; ++i)
      if (i >= t.text.size() || std::towlower(t.text[i]) != std::towlower(word[i])) return false;
    return i == t.text.size();
  }

  bool Fail(const std::wstring& why) {
    error_ = why + L" (token " + std::to_wstring(pos_) + L")";
    return false;
  }

  bool Expect(const wchar_t* word) {
    if (pos_ >= tokens_.size()) return Fail(std::wstring(L"script ends where '") + word + L"' belongs");
    if (!Is(tokens_[pos_], word)) return Fail(std::wstring(L"'") + word + L"' expected, found '" + tokens_[pos_].text + L"'");
    ++pos_;
    return true;
  }

  // Keys up to and including the closing brace of their block.
  bool Keys(std::vector<ScriptKey>& keys, int depth) {
    if (depth > 32) return Fail(L"keys nested too deep");
    for (;;) {
      if (pos_ >= tokens_.size()) return Fail(L"'}' missing");
      if (Is(tokens_[pos_], L"}")) {
        ++pos_;
        return true;
      }
      ScriptKey key;
      bool isValue = false;
      if (IsNoCase(tokens_[pos_], L"NoRemove")) {
        key.flag = ScriptKey::kNoRemove;
        ++pos_;
      } else if (IsNoCase(tokens_[pos_], L"ForceRemove")) {
        key.flag = ScriptKey::kForceRemove;
        ++pos_;
      }
      if (pos_ < tokens_.size() && IsNoCase(tokens_[pos_], L"val")) {
        if (key.flag != ScriptKey::kNormal) return Fail(L"a value takes no removal flag");
        isValue = true;
        ++pos_;
      }
      if (pos_ >= tokens_.size()) return Fail(L"name missing");
      const Token& name = tokens_[pos_];
      if (!name.quoted && (name.text == L"{" || name.text == L"}" || name.text == L"=")) return Fail(L"name missing");
      if (name.text.empty() && !isValue) return Fail(L"empty key name");
      key.name = name.text;
      ++pos_;
      ScriptValue value;
      bool hasValue = false;
      if (pos_ < tokens_.size() && Is(tokens_[pos_], L"=")) {
        ++pos_;
        if (!Value(value)) return false;
        hasValue = true;
      }
      if (isValue) {
        if (!hasValue) return Fail(L"value '" + key.name + L"' has no '='");
        value.name = key.name;
        // Named values belong to the key whose block holds them.
        if (depth == 0) return Fail(L"a value needs a key");
        owner_.push_back(std::move(value));
        continue;
      }
      if (hasValue) {
        key.hasDefault = true;
        key.defaultValue = std::move(value);
      }
      if (pos_ < tokens_.size() && Is(tokens_[pos_], L"{")) {
        ++pos_;
        std::vector<ScriptValue> outer;
        outer.swap(owner_);
        bool ok = Keys(key.subkeys, depth + 1);
        key.values = std::move(owner_);
        owner_.swap(outer);
        if (!ok) return false;
      }
      keys.push_back(std::move(key));
    }
  }

  bool Value(ScriptValue& value) {
    if (pos_ + 1 >= tokens_.size()) return Fail(L"value missing after '='");
    const Token& type = tokens_[pos_];
    const Token& data = tokens_[pos_ + 1];
    if (IsNoCase(type, L"s")) {
      value.type = L's';
      value.text = data.text;
    } else if (IsNoCase(type, L"d")) {
      value.type = L'd';
      if (!Number(data.text, value.number)) return Fail(L"'" + data.text + L"' is not a number");
    } else {
      return Fail(L"value type '" + type.text + L"' is not s or d");
    }
    pos_ += 2;
    return true;
  }

  static bool Number(const std::wstring& text, std::uint32_t& out) {
    std::size_t i = 0;
    unsigned base = 10;
    if (text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) {
      base = 16;
      i = 2;
    }
    if (i >= text.size()) return false;
    std::uint64_t v = 0;
    for (; i < text.size(); ++i) {
      wchar_t c = text[i];
      unsigned d;
      if (c >= L'0' && c <= L'9')
        d = c - L'0';
      else if (base == 16 && c >= L'a' && c <= L'f')
        d = c - L'a' + 10;
      else if (base == 16 && c >= L'A' && c <= L'F')
        d = c - L'A' + 10;
      else
        return false;
      v = v * base + d;
      if (v > 0xFFFFFFFFull) return false;
    }
    out = static_cast<std::uint32_t>(v);
    return true;
  }

  // Splits at blanks; 'quoted text' is one token, with '' for a quote inside it.
  bool Tokenize() {
    std::size_t i = 0, n = text_.size();
    while (i < n) {
      wchar_t c = text_[i];
      if (std::iswspace(c) || c == 0xFEFF) {
        ++i;
        continue;
      }
      Token t;
      std::wstring raw;
      if (c == L'\'') {
        t.quoted = true;
        ++i;
        for (;;) {
          if (i >= n) return Fail(L"quoted text not closed");
          if (text_[i] == L'\'') {
            if (i + 1 < n && text_[i + 1] == L'\'') {
              raw += L'\'';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          raw += text_[i++];
        }
      } else {
        while (i < n && !std::iswspace(text_[i])) raw += text_[i++];
      }
      if (!Replace(raw, t.text)) return false;
      tokens_.push_back(std::move(t));
    }
    return true;
  }

  bool Replace(const std::wstring& raw, std::wstring& out) {
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != L'%') {
        out += raw[i];
        continue;
      }
      std::size_t end = raw.find(L'%', i + 1);
      if (end == std::wstring::npos) return Fail(L"'%' not closed in '" + raw + L"'");
      std::wstring name = raw.substr(i + 1, end - i - 1);
      if (name.empty()) {
        out += L'%';
      } else {
        auto it = replacements_.find(name);
        if (it == replacements_.end()) return Fail(L"nothing to replace %" + name + L"% with");
        out += it->second;
      }
      i = end;
    }
    return true;
  }

  const std::wstring& text_;
  const ScriptReplacements& replacements_;
  std::wstring& error_;
  std::vector<Token> tokens_;
  std::size_t pos_ = 0;
  std::vector<ScriptValue> owner_;  // named values of the block being read
};

}  // namespace

bool ParseRegistryScript(const std::wstring& text, const ScriptReplacements& replacements, RegistryScript& out,
                         std::wstring& error) {
  out = RegistryScript();
  error.clear();
  Parser parser(text, replacements, error);
  if (parser.Run(out)) return true;
  out = RegistryScript();
  return false;
}

}  // namespace com
