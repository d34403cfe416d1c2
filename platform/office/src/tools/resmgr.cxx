/*
 * Finds, parses and serves the text resource files that hold a program's strings, message boxes,
 * dialogs, controls and pictures for one language. CreateResMgr turns a language into a file
 * number, Open looks for that file in the search folders, and Load and Parse build the manager,
 * which the caller then owns. The getters hand out copies and pass their texts through the string
 * hook. Search path, hook and default manager are shared behind one mutex; the stack of open
 * dialog scopes, which local lookups search, belongs to each thread.
 */
#include <tools/resmgr.hxx>

#include "syspath.hxx"

#include <osl/file.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Searched in both directions, so numbers and languages must each be unique. The order matters
// too: CreateResMgr tries the rows from the top when any language will do.
struct LanguageNumber {
  LanguageType language;
  sal_uInt16 number;
};
// The resource files this suite ships; further languages join here.
constexpr LanguageNumber kLanguages[] = {
    {LANGUAGE_ENGLISH_US, 1},
    {LANGUAGE_CHINESE_SIMPLIFIED, 86},
};

// Every access to these fields takes the mutex first. It is not recursive, so no code holding it
// may call a function here that locks it again.
struct Globals {
  std::mutex mutex;
  std::vector<fs::path> searchPath;  // empty: "resource" beside the program
  StringHook hook = nullptr;
  ResMgr* defaultManager = nullptr;
};
Globals& globals() {
  static Globals g;
  return g;
}

// The folder of the program, as the runtime names it (tests may point it elsewhere).
fs::path ProgramFolder() {
  rtl::OUString url, path;
  if (osl_getExecutableFile(&url) != osl_File_E_None || osl_getSystemPathFromFileURL(url, &path) != osl_File_E_None) {
    return fs::current_path();
  }
  return fs::path(tools::detail::ToSystem(std::u16string(path.getStr(), size_t(path.getLength())))).parent_path();
}

// Returns a copy made under the lock, so the caller can open files without holding it and a
// SetSearchPath meanwhile does not disturb its loop.
std::vector<fs::path> SearchFolders() {
  std::lock_guard lock(globals().mutex);
  if (!globals().searchPath.empty()) return globals().searchPath;
  return {ProgramFolder() / "resource"};
}

// "Abc" and 1 give "abc01.res", and 86 gives "abc86.res". The % 100 keeps the number to two
// digits, so it fits the buffer.
std::string FileName(const char* prefix, sal_uInt16 number) {
  std::string name = prefix;
  for (char& c : name) c = (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
  char digits[8];
  std::snprintf(digits, sizeof digits, "%02u", unsigned(number % 100));
  return name + digits + ".res";
}

// "\n", "\t" and "\\" in compiled texts; anything else after a backslash stays as it is.
std::string Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    // Steps over the escaped character too, so two backslashes and an 'n' give one backslash and
    // an 'n', not a line break. A lone backslash at the very end was already copied above.
    char next = text[++i];
    if (next == 'n') {
      out += '\n';
    } else if (next == 't') {
      out += '\t';
    } else if (next != '\\') {
      out += '\\';
      out += next;
    } else {
      out += '\\';
    }
  }
  return out;
}

String Utf8(std::string_view text) { return String(ByteString(text), RTL_TEXTENCODING_UTF8); }
String Text(std::string_view escaped) { return Utf8(Unescape(escaped)); }

// Accepts plain decimal digits only, so no sign and no blanks. The limit of six keeps std::stol
// from overflowing; "65536" passes it but fails against a max of 0xFFFF.
bool Number(const std::string& word, long max, long& value) {
  if (word.empty() || word.size() > 6 || word.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::stol(word);
  return value <= max;
}

// Splits off `count` blank-separated words; the rest of the line (after one blank) is left in
// `rest`.
bool Words(std::string_view line, size_t count, std::vector<std::string>& words, std::string_view* rest) {
  // Without `rest` the words must use up the line exactly: "1 2" with count 2 ends with at 4, past
  // the size of 3, and succeeds, but a trailing blank fails. With `rest`, "5 Hello world" and
  // count 1 leave "Hello world". Two blanks in a row give an empty word, which Number then
  // refuses.
  words.clear();
  size_t at = 0;
  while (words.size() < count) {
    // The line ran out before `count` words were found, so this gives false.
    if (at >= line.size()) return rest == nullptr && words.size() == count;
    size_t end = line.find(' ', at);
    if (end == std::string_view::npos) end = line.size();
    words.emplace_back(line.substr(at, end - at));
    at = end + 1;
  }
  // After a word that ends the line, at is one past the size, where substr would throw.
  if (rest) *rest = at <= line.size() ? line.substr(at) : std::string_view();
  return rest != nullptr || at > line.size();
}

// Standard base64 with padding, as rescompile writes it; false for anything else.
bool Base64(std::string_view text, std::string& out) {
  out.clear();
  if (text.size() % 4) return false;
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  // Four characters carry 24 bits, so three bytes. "TQ==" has pad 2: 19 << 18 | 16 << 12, shifted
  // right by 16, is 77, the single byte 'M'.
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // '=' counts as padding only in the last group; elsewhere value() refuses it.
    const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
    // A '=' in third place needs another in fourth place.
    if (pad == 1 && text[i + 2] == '=') return false;
    int v[4];
    for (int k = 0; k < 4 - pad; ++k) {
      if ((v[k] = value(text[i + k])) < 0) return false;
    }
    for (int k = 4 - pad; k < 4; ++k) v[k] = 0;
    const unsigned triple = unsigned(v[0]) << 18 | unsigned(v[1]) << 12 | unsigned(v[2]) << 6 | unsigned(v[3]);
    out += char(triple >> 16);
    if (pad < 2) out += char(triple >> 8 & 0xFF);
    if (pad < 1) out += char(triple & 0xFF);
  }
  return true;
}

// The largest picture a resource file may hold.
constexpr size_t kMaxPicture = 16u << 20;

// A picture of a format the toolkit reads: BMP, GIF or XPM.
bool Picture(std::string_view text, std::string& bytes) {
  // The prefix tests below look at position 0 only. Empty text decodes without error but matches
  // no prefix, so it is refused as well.
  if (!Base64(text, bytes) || bytes.size() > kMaxPicture) return false;
  return bytes.rfind("BM", 0) == 0 || bytes.rfind("GIF8", 0) == 0 || bytes.rfind("/* XPM */", 0) == 0;
}

// One open dialog of one manager. The manager is not owned; its destructor removes its entries
// from the calling thread's stack.
struct Scope {
  const ResMgr* manager;
  sal_uInt16 dialog;
};
// The innermost scope is last. Being thread_local, the stack needs no lock, and a scope opened on
// one thread is not seen on another.
thread_local std::vector<Scope> scopes;

}  // namespace

// An exact row wins; otherwise the low ten bits, which name the language without its country,
// decide. 0x0809 keeps 0x009 and reads the English file, number 1. 0 means that no file fits,
// which CreateResMgr takes as a reason not to open one.
sal_uInt16 LanguageToResourceNumber(LanguageType language) {
  for (auto& entry : kLanguages) {
    if (entry.language == language) return entry.number;
  }
  // Chinese variants read the simplified texts, every English variant the American ones.
  if ((language & 0x3FF) == (LANGUAGE_CHINESE_SIMPLIFIED & 0x3FF)) return 86;
  if ((language & 0x3FF) == (LANGUAGE_ENGLISH_US & 0x3FF)) return 1;
  return 0;
}

LanguageType ResourceNumberToLanguage(sal_uInt16 number) {
  for (auto& entry : kLanguages) {
    if (entry.number == number) return entry.language;
  }
  return LANGUAGE_UNKNOWN;
}

// A file that cannot be opened gives null and leaves *error alone, while a parse failure fills it.
// Open relies on this difference when it decides what to report.
ResMgr* ResMgr::Load(const fs::path& path, LanguageType language, String* error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return nullptr;
  std::string bytes((std::istreambuf_iterator<char>(file)), {});
  std::u8string name = path.u8string();
  return Parse(bytes, std::string(name.begin(), name.end()), language, error);
}

// Reads line by line: a header line such as "string 5" opens an entry, and the lines after it fill
// that entry until the next header. One bad line fails the whole file; the half-built manager is
// then freed and *error, if given, gets path, line number and reason.
ResMgr* ResMgr::Parse(std::string_view bytes, const std::string& path, LanguageType language, String* error) {
  std::istringstream in{std::string(bytes)};
  std::unique_ptr<ResMgr> manager(new ResMgr);
  manager->fileName_ = Utf8(path);
  manager->language_ = language;

  auto fail = [&](size_t number, const char* why) -> ResMgr* {
    std::ostringstream text;
    text << path << ':' << number << ": " << why;
    if (error) *error = Utf8(text.str());
    return nullptr;
  };

  std::string raw;
  size_t number = 0;
  std::vector<std::string> words;
  std::string_view rest;
  // The entry that "text", "title", "control" and similar lines add to. Each header sets it, and a
  // line that does not suit it is refused.
  enum { kNone, kString, kBox, kDialog, kWindow } current = kNone;
  sal_uInt16 currentId = 0;
  ResControl* lastControl = nullptr;  // what a "picture" line belongs to
  std::string picture;
  while (std::getline(in, raw)) {
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::string_view line(raw);
    if (number == 1) {
      if (line != "suite-resources 1") return fail(number, "not a resource file of this suite");
      continue;
    }
    if (line.empty()) continue;
    // "string 5" gives head "string" and tail "5". Without a blank, substr up to npos takes the
    // whole line as head.
    size_t blank = line.find(' ');
    std::string_view head = line.substr(0, blank);
    std::string_view tail = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
    long id = 0, a = 0, b = 0, c = 0, d = 0;
    if (head == "string") {
      if (!Words(tail, 1, words, nullptr) || !Number(words[0], 0xFFFF, id)) return fail(number, "bad string header");
      current = kString;
      currentId = sal_uInt16(id);
      lastControl = nullptr;
      // Created by the header, so a string without a "text" line exists and is empty. A second
      // header with the same number starts the entry anew.
      manager->strings_[currentId] = String();
    } else if (head == "box") {
      if (!Words(tail, 4, words, nullptr) || !Number(words[0], 0xFFFF, id)) return fail(number, "bad box header");
      current = kBox;
      currentId = sal_uInt16(id);
      lastControl = nullptr;
      manager->boxes_[currentId] = ResBox{ByteString(words[1]), ByteString(words[2]), ByteString(words[3]), String(), String()};
    } else if (head == "dialog") {
      if (!Words(tail, 3, words, nullptr) || !Number(words[0], 0xFFFF, id) || !Number(words[1], 0x7FFF, a) ||
          !Number(words[2], 0x7FFF, b)) {
        return fail(number, "bad dialog header");
      }
      current = kDialog;
      currentId = sal_uInt16(id);
      manager->dialogs_[currentId] = ResDialog{a, b, String(), {}, {}, {}};
      lastControl = nullptr;
    } else if (head == "text" && current == kString) {
      manager->strings_[currentId] = Text(tail);
    } else if (head == "title" && current == kBox) {
      manager->boxes_[currentId].title = Text(tail);
    } else if (head == "message" && current == kBox) {
      manager->boxes_[currentId].message = Text(tail);
    } else if (head == "title" && current == kDialog) {
      manager->dialogs_[currentId].title = Text(tail);
    } else if (head == "control" && current == kDialog) {
      // "control 5 button 10 20 60 14 OK now" gives id 5, type "button", the four numbers and the
      // text "OK now". The text may hold blanks or be empty.
      if (!Words(tail, 6, words, &rest) || !Number(words[0], 0xFFFF, id) || !Number(words[2], 0x7FFF, a) ||
          !Number(words[3], 0x7FFF, b) || !Number(words[4], 0x7FFF, c) || !Number(words[5], 0x7FFF, d)) {
        return fail(number, "bad control line");
      }
      auto& controls = manager->dialogs_[currentId].controls;
      controls.push_back(ResControl{sal_uInt16(id), ByteString(words[1]), a, b, c, d, Text(rest), {}});
      // Taken from the container after the push, so a following "picture" line reaches the stored
      // control and not a temporary.
      lastControl = &controls.back();
    } else if (head == "window") {
      if (!Words(tail, 6, words, &rest) || !Number(words[0], 0xFFFF, id) || !Number(words[2], 0x7FFF, a) ||
          !Number(words[3], 0x7FFF, b) || !Number(words[4], 0x7FFF, c) || !Number(words[5], 0x7FFF, d)) {
        return fail(number, "bad window line");
      }
      current = kWindow;
      // Type and number form the key together, so windows of different types may share a number.
      ResControl& control = manager->controls_[{words[1], sal_uInt16(id)}];
      control = ResControl{sal_uInt16(id), ByteString(words[1]), a, b, c, d, Text(rest), {}};
      lastControl = &control;
    } else if (head == "picture" && lastControl && (current == kDialog || current == kWindow)) {
      if (!Picture(tail, lastControl->picture)) return fail(number, "bad picture");
    } else if (head == "image") {
      if (!Words(tail, 2, words, nullptr) || !Number(words[0], 0xFFFF, id) || !Picture(words[1], picture)) return fail(number, "bad image");
      // Closes the open entry: a "text", "control" or "picture" line right after an image is
      // refused.
      current = kNone;
      manager->images_[sal_uInt16(id)] = picture;
    } else if (head == "local" && current == kDialog) {
      if (!Words(tail, 1, words, &rest) || !Number(words[0], 0xFFFF, id)) return fail(number, "bad local string");
      manager->dialogs_[currentId].strings[sal_uInt16(id)] = Text(rest);
    } else if (head == "localimage" && current == kDialog) {
      if (!Words(tail, 2, words, nullptr) || !Number(words[0], 0xFFFF, id) || !Picture(words[1], picture)) return fail(number, "bad local image");
      manager->dialogs_[currentId].images[sal_uInt16(id)] = picture;
    } else {
      return fail(number, "line does not belong to an entry");
    }
  }
  // No line was read at all, so the loop never checked the first line.
  if (number == 0) return fail(1, "empty file");
  // Ownership passes to the caller here.
  return manager.release();
}

// The first readable file for `number` in the search folders; a broken file is reported and
// passed over, so a broken copy in one folder does not hide a good one in the next.
ResMgr* ResMgr::Open(const char* prefix, sal_uInt16 number, LanguageType language) {
  for (const fs::path& folder : SearchFolders()) {
    fs::path file = folder / FileName(prefix, number);
    std::error_code ignored;
    if (!fs::is_regular_file(file, ignored)) continue;
    String error;
    if (ResMgr* manager = Load(file, language, &error)) return manager;
    // Empty when the file could not be opened; such a file is passed over silently.
    if (!error.IsEmpty()) std::fprintf(stderr, "resources: %s\n", ByteString(error, RTL_TEXTENCODING_UTF8).GetBuffer());
  }
  return nullptr;
}

// A given language is tried alone, while LANGUAGE_UNKNOWN means that any will do: first the
// system's, then the table in order. 0x0809 maps to number 1, and the manager then reports
// LANGUAGE_ENGLISH_US, the language of the file and not the one asked for.
ResMgr* ResMgr::CreateResMgr(const char* prefixName, LanguageType language) {
  if (!prefixName || !*prefixName) return nullptr;
  // Noted before the next line overwrites language.
  bool any = language == LANGUAGE_UNKNOWN;
  if (language == LANGUAGE_SYSTEM || any) language = GetSystemUILanguage();
  if (sal_uInt16 number = LanguageToResourceNumber(language)) {
    if (ResMgr* manager = Open(prefixName, number, ResourceNumberToLanguage(number))) return manager;
  }
  if (!any) return nullptr;
  for (auto& entry : kLanguages) {
    if (ResMgr* manager = Open(prefixName, entry.number, entry.language)) return manager;
  }
  return nullptr;
}

// Tries the wanted language, the system's, American English and finally any. On success language
// is set to the one found; on failure it is left as it was.
ResMgr* ResMgr::SearchCreateResMgr(const char* prefixName, LanguageType& language) {
  const LanguageType tries[] = {language, GetSystemUILanguage(), LANGUAGE_ENGLISH_US, LANGUAGE_UNKNOWN};
  for (LanguageType wanted : tries) {
    if (ResMgr* manager = CreateResMgr(prefixName, wanted)) {
      language = manager->GetLanguage();
      return manager;
    }
  }
  return nullptr;
}

// Folders are separated by ';' and empty ones dropped, so "a;;b" gives two. An empty list brings
// back the default folder beside the program.
void ResMgr::SetSearchPath(const String& folders) {
  std::vector<fs::path> list;
  for (StringLength i = 0; i < folders.GetTokenCount(';'); ++i) {
    String folder = folders.GetToken(i, ';');
    if (!folder.IsEmpty()) list.emplace_back(tools::detail::ToSystem(folder.str()));
  }
  // Taken only once the list is complete, so the lock covers no more than the move.
  std::lock_guard lock(globals().mutex);
  globals().searchPath = std::move(list);
}

void ResMgr::SetStringHook(StringHook hook) {
  std::lock_guard lock(globals().mutex);
  globals().hook = hook;
}

StringHook ResMgr::GetStringHook() {
  std::lock_guard lock(globals().mutex);
  return globals().hook;
}

// Does not take ownership; the manager's destructor clears the default again if it is still this
// one.
void ResMgr::SetDefault(ResMgr* manager) {
  std::lock_guard lock(globals().mutex);
  globals().defaultManager = manager;
}

ResMgr* ResMgr::GetDefault() {
  std::lock_guard lock(globals().mutex);
  return globals().defaultManager;
}

ResMgr::~ResMgr() {
  std::erase_if(scopes, [this](const Scope& scope) { return scope.manager == this; });
  std::lock_guard lock(globals().mutex);
  if (globals().defaultManager == this) globals().defaultManager = nullptr;
}

// An unknown id gives an empty string. The hook changes a copy, so each read starts from the text
// in the file.
String ResMgr::ReadString(sal_uInt16 id) const {
  auto found = strings_.find(id);
  if (found == strings_.end()) return String();
  String text = found->second;
  Hook(text);
  return text;
}

void ResMgr::Hook(String& text) {
  // GetStringHook has released the mutex by the time the hook runs, so a hook may itself read
  // resources without a deadlock.
  if (StringHook hook = GetStringHook()) hook(text);
}

std::optional<ResBox> ResMgr::GetBox(sal_uInt16 id) const {
  auto found = boxes_.find(id);
  if (found == boxes_.end()) return std::nullopt;
  ResBox box = found->second;
  Hook(box.title);
  Hook(box.message);
  return box;
}

// The dialog's own strings go through the hook along with title and control texts; pictures are
// handed out unchanged.
std::optional<ResDialog> ResMgr::GetDialog(sal_uInt16 id) const {
  auto found = dialogs_.find(id);
  if (found == dialogs_.end()) return std::nullopt;
  ResDialog dialog = found->second;
  Hook(dialog.title);
  for (ResControl& control : dialog.controls) Hook(control.text);
  for (auto& [id, text] : dialog.strings) Hook(text);
  return dialog;
}

// The type must be spelled as in the file, since it is part of the key.
std::optional<ResControl> ResMgr::GetControl(sal_uInt16 id, const ByteString& type) const {
  auto found = controls_.find({type.str(), id});
  if (found == controls_.end()) return std::nullopt;
  ResControl control = found->second;
  Hook(control.text);
  return control;
}

std::optional<std::string> ResMgr::GetImage(sal_uInt16 id) const {
  auto found = images_.find(id);
  if (found == images_.end()) return std::nullopt;
  return found->second;
}

// Scopes nest, and the same dialog may be open more than once. Each open needs a close with the
// same pair on the same thread.
void ResMgr::OpenLocalScope(const ResMgr* manager, sal_uInt16 dialogId) { scopes.push_back({manager, dialogId}); }

void ResMgr::CloseLocalScope(const ResMgr* manager, sal_uInt16 dialogId) {
  for (auto it = scopes.rbegin(); it != scopes.rend(); ++it) {
    if (it->manager == manager && it->dialog == dialogId) {
      // A reverse iterator's base() lies one past the element it names, so the base of the next
      // one points at the element to erase.
      scopes.erase(std::next(it).base());
      return;
    }
  }
}

// Searches from the innermost scope outwards, passing over other managers' scopes and dialogs that
// lack the id, so an inner dialog hides the strings of an outer one. A string that is found but
// empty still ends the search.
std::optional<String> ResMgr::GetLocalString(const ResMgr* manager, sal_uInt16 id) {
  for (auto it = scopes.rbegin(); it != scopes.rend(); ++it) {
    if (it->manager != manager) continue;
    auto dialog = manager->dialogs_.find(it->dialog);
    if (dialog == manager->dialogs_.end()) continue;
    auto found = dialog->second.strings.find(id);
    if (found == dialog->second.strings.end()) continue;
    String text = found->second;
    Hook(text);
    return text;
  }
  return std::nullopt;
}

// Same search as GetLocalString, but the bytes do not go through the hook.
std::optional<std::string> ResMgr::GetLocalImage(const ResMgr* manager, sal_uInt16 id) {
  for (auto it = scopes.rbegin(); it != scopes.rend(); ++it) {
    if (it->manager != manager) continue;
    auto dialog = manager->dialogs_.find(it->dialog);
    if (dialog == manager->dialogs_.end()) continue;
    auto found = dialog->second.images.find(id);
    if (found != dialog->second.images.end()) return found->second;
  }
  return std::nullopt;
}

String ResourceId::toString() const {
  ResMgr* manager = GetResMgr();
  if (!manager) return String();
  // Strings of open dialogs come before the manager's general ones with the same id.
  if (auto local = ResMgr::GetLocalString(manager, id_)) return *local;
  return manager->ReadString(id_);
}
