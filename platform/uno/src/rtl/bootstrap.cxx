#include "rtl/bootstrap.hxx"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "osl/file.h"
#include "rtl/ustrbuf.hxx"

using rtl::OUString;

namespace {

constexpr int kMaxDepth = 16;
constexpr std::uintmax_t kMaxIniSize = 1 << 20;

// One ini file: its groups of name=value pairs, as read once.
struct IniFile {
  OUString url;
  std::map<OUString, std::map<OUString, OUString>> groups;
};

OUString Trim(const OUString& s) {
  sal_Int32 begin = 0, end = s.getLength();
  while (begin < end && (s[begin] == ' ' || s[begin] == '\t')) ++begin;
  while (end > begin && (s[end - 1] == ' ' || s[end - 1] == '\t' || s[end - 1] == '\r')) --end;
  return s.copy(begin, end - begin);
}

std::unique_ptr<IniFile> ReadIni(const OUString& url) {
  OUString path;
  if (osl_getSystemPathFromFileURL(url, &path) != osl_File_E_None) return nullptr;
  auto ini = std::make_unique<IniFile>();
  ini->url = url;
  std::filesystem::path file(std::u16string(path.view()));
  // A missing file reads as an empty one; so does anything that is no plain file of a sane
  // size (a macro may name any path, "/dev/zero" included).
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error) || std::filesystem::file_size(file, error) > kMaxIniSize) return ini;
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  OUString text = OUString::fromUtf8(bytes);
  OUString group;
  sal_Int32 start = 0;
  while (start < text.getLength()) {
    sal_Int32 end = text.indexOf(u'\n', start);
    if (end < 0) end = text.getLength();
    OUString line = Trim(text.copy(start, end - start));
    start = end + 1;
    if (line.isEmpty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      sal_Int32 close = line.indexOf(u']');
      group = close > 0 ? Trim(line.copy(1, close - 1)) : OUString();
      continue;
    }
    sal_Int32 equals = line.indexOf(u'=');
    if (equals <= 0) continue;
    OUString name = Trim(line.copy(0, equals));
    auto& values = ini->groups[group];
    // The first of two equal names counts, as for every other reader of these files.
    if (!values.count(name)) values[name] = Trim(line.copy(equals + 1));
  }
  return ini;
}

OUString FolderOf(const OUString& url) {
  sal_Int32 slash = url.lastIndexOf(u'/');
  return slash > 0 ? url.copy(0, slash) : url;
}

OUString UrlOfEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return OUString();
  OUString url;
  if (osl_getFileURLFromSystemPath(OUString::fromUtf8(value), &url) != osl_File_E_None) return OUString();
  return url;
}

struct State {
  std::recursive_mutex mutex;
  OUString processIniUrl;  // empty: not decided yet
  std::unique_ptr<IniFile> processIni;
  std::map<OUString, OUString> setValues;
};

State& state() {
  static State s;
  return s;
}

IniFile* ProcessIni() {
  State& s = state();
  if (!s.processIni) {
    if (s.processIniUrl.isEmpty()) {
      OUString program;
      osl_getExecutableFile(&program);
#ifdef _WIN32
      s.processIniUrl = FolderOf(program) + OUString(u"/bootstrap.ini");
#else
      s.processIniUrl = FolderOf(program) + OUString(u"/bootstraprc");
#endif
    }
    s.processIni = ReadIni(s.processIniUrl);
    if (!s.processIni) {
      s.processIni = std::make_unique<IniFile>();
      s.processIni->url = s.processIniUrl;
    }
  }
  return s.processIni.get();
}

OUString Expand(const IniFile* ini, const OUString& text, int depth);

bool Lookup(const IniFile* ini, const OUString& name, OUString* value, int depth) {
  State& s = state();
  if (auto found = s.setValues.find(name); found != s.setValues.end()) {
    *value = found->second;
    return true;
  }
  for (const IniFile* file : {ini, static_cast<const IniFile*>(ProcessIni())}) {
    if (!file) continue;
    auto group = file->groups.find(OUString(u"Bootstrap"));
    if (group == file->groups.end()) continue;
    if (auto found = group->second.find(name); found != group->second.end()) {
      *value = Expand(file, found->second, depth + 1);
      return true;
    }
  }
  rtl::OString ascii = rtl::OUStringToOString(name, RTL_TEXTENCODING_UTF8);
  if (const char* env = std::getenv(ascii.getStr())) {
    *value = OUString::fromUtf8(env);
    return true;
  }
  if (name == OUString(u"ORIGIN")) {
    *value = FolderOf(ini ? ini->url : ProcessIni()->url);
    return true;
  }
  if (name == OUString(u"SYSBINDIR")) {
    OUString program;
    osl_getExecutableFile(&program);
    *value = FolderOf(program);
    return true;
  }
  if (name == OUString(u"SYSUSERHOME")) {
#ifdef _WIN32
    *value = UrlOfEnvironment("USERPROFILE");
#else
    *value = UrlOfEnvironment("HOME");
#endif
    return true;
  }
  if (name == OUString(u"SYSUSERCONFIG")) {
#ifdef _WIN32
    *value = UrlOfEnvironment("APPDATA");
#else
    *value = UrlOfEnvironment("XDG_CONFIG_HOME");
    if (value->isEmpty()) {
      OUString home = UrlOfEnvironment("HOME");
      *value = home.isEmpty() ? home : home + OUString(u"/.config");
    }
#endif
    return true;
  }
  return false;
}

// "${FILE:KEY}" or "${FILE:GROUP:KEY}", with FILE already split off and expanded.
OUString FromOtherFile(const OUString& fileUrl, const OUString& rest, int depth) {
  std::unique_ptr<IniFile> other = ReadIni(fileUrl);
  if (!other) return OUString();
  sal_Int32 colon = rest.indexOf(u':');
  OUString group = colon < 0 ? OUString(u"Bootstrap") : rest.copy(0, colon);
  OUString key = colon < 0 ? rest : rest.copy(colon + 1);
  auto g = other->groups.find(group);
  if (g == other->groups.end()) return OUString();
  auto v = g->second.find(key);
  if (v == g->second.end()) return OUString();
  return Expand(other.get(), v->second, depth + 1);
}

bool IsNameChar(sal_Unicode c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The end of the "${...}" that starts at `open` (the index of "{"), or -1.
sal_Int32 MatchingBrace(const OUString& text, sal_Int32 open) {
  int level = 0;
  for (sal_Int32 i = open; i < text.getLength(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '{') {
      ++level;
    } else if (text[i] == '}' && --level == 0) {
      return i;
    }
  }
  return -1;
}

// The first ":" of `inside` that is outside any nested "${...}" and is no URL's own (those
// are followed by "/": "file:///x", "file:///C:/x").
sal_Int32 TopLevelColon(const OUString& inside) {
  int level = 0;
  for (sal_Int32 i = 0; i < inside.getLength(); ++i) {
    sal_Unicode c = inside[i];
    if (c == '\\') {
      ++i;
    } else if (c == '{') {
      ++level;
    } else if (c == '}') {
      --level;
    } else if (c == ':' && level == 0 && (i + 1 == inside.getLength() || inside[i + 1] != '/')) {
      return i;
    }
  }
  return -1;
}

OUString Expand(const IniFile* ini, const OUString& text, int depth) {
  if (depth > kMaxDepth) return OUString();
  rtl::OUStringBuffer out;
  for (sal_Int32 i = 0; i < text.getLength(); ++i) {
    sal_Unicode c = text[i];
    if (c == '\\' && i + 1 < text.getLength()) {
      out.append(text[++i]);
      continue;
    }
    if (c != '$' || i + 1 >= text.getLength()) {
      out.append(c);
      continue;
    }
    OUString value;
    if (text[i + 1] == '{') {
      sal_Int32 close = MatchingBrace(text, i + 1);
      if (close < 0) {  // an unclosed "${" stays as written
        out.append(text.copy(i));
        break;
      }
      OUString inside = text.copy(i + 2, close - i - 2);
      sal_Int32 colon = TopLevelColon(inside);
      if (colon < 0) {
        Lookup(ini, Expand(ini, inside, depth + 1), &value, depth);
      } else {
        value = FromOtherFile(Expand(ini, inside.copy(0, colon), depth + 1), inside.copy(colon + 1), depth);
      }
      i = close;
    } else {
      sal_Int32 end = i + 1;
      while (end < text.getLength() && IsNameChar(text[end])) ++end;
      if (end == i + 1) {  // a lone "$"
        out.append(c);
        continue;
      }
      Lookup(ini, text.copy(i + 1, end - i - 1), &value, depth);
      i = end - 1;
    }
    out.append(value);
  }
  return out.makeStringAndClear();
}

}  // namespace

void rtl_bootstrap_setIniFileName(const OUString& fileUrl) {
  std::lock_guard lock(state().mutex);
  state().processIniUrl = fileUrl;
  state().processIni.reset();
}

rtlBootstrapHandle rtl_bootstrap_args_open(const OUString& iniFileUrl) {
  std::lock_guard lock(state().mutex);
  return ReadIni(iniFileUrl).release();
}

void rtl_bootstrap_args_close(rtlBootstrapHandle handle) {
  std::lock_guard lock(state().mutex);
  delete static_cast<IniFile*>(handle);
}

bool rtl_bootstrap_get_from_handle(rtlBootstrapHandle handle, const OUString& name, OUString* value,
                                   const OUString* defaultValue) {
  if (!value) return false;
  std::lock_guard lock(state().mutex);
  const IniFile* ini = handle ? static_cast<IniFile*>(handle) : ProcessIni();
  if (Lookup(ini, name, value, 0)) return true;
  if (defaultValue) *value = Expand(ini, *defaultValue, 0);
  return false;
}

bool rtl_bootstrap_get(const OUString& name, OUString* value, const OUString* defaultValue) {
  return rtl_bootstrap_get_from_handle(nullptr, name, value, defaultValue);
}

void rtl_bootstrap_get_iniName_from_handle(rtlBootstrapHandle handle, OUString* iniName) {
  if (!iniName) return;
  std::lock_guard lock(state().mutex);
  *iniName = handle ? static_cast<IniFile*>(handle)->url : ProcessIni()->url;
}

void rtl_bootstrap_set(const OUString& name, const OUString& value) {
  std::lock_guard lock(state().mutex);
  state().setValues[name] = value;
}

void rtl_bootstrap_clearSetValues() {
  std::lock_guard lock(state().mutex);
  state().setValues.clear();
}

void rtl_bootstrap_expandMacros_from_handle(rtlBootstrapHandle handle, OUString* macro) {
  if (!macro) return;
  std::lock_guard lock(state().mutex);
  *macro = Expand(handle ? static_cast<IniFile*>(handle) : ProcessIni(), *macro, 0);
}

void rtl_bootstrap_expandMacros(OUString* macro) { rtl_bootstrap_expandMacros_from_handle(nullptr, macro); }
