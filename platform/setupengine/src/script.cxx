#include <setup/script.hxx>

#include <setup/agentdlg.hxx>
#include <setup/environment.hxx>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <unordered_map>

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x + 32);
    if (y >= 'A' && y <= 'Z') y = char(y + 32);
    if (x != y) return false;
  }
  return true;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
  return out;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Reads a quoted value from the start of `s`; advances past it.
bool ReadQuoted(std::string_view& s, std::string* value) {
  if (s.empty() || s.front() != '"') return false;
  value->clear();
  for (size_t i = 1; i < s.size(); ++i) {
    char c = s[i];
    if (c == '\\') {
      if (i + 1 >= s.size() || (s[i + 1] != '\\' && s[i + 1] != '"')) return false;
      *value += s[++i];
    } else if (c == '"') {
      s.remove_prefix(i + 1);
      return true;
    } else if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
      return false;  // control characters have no place in a value
    } else {
      *value += c;
    }
  }
  return false;
}

bool ParseNumber(const std::string& text, uint64_t max, uint64_t* out) {
  if (text.empty() || text.size() > 20) return false;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    uint64_t digit = uint64_t(c - '0');
    if (value > (max - digit) / 10) return false;
    value = value * 10 + digit;
  }
  *out = value;
  return true;
}

std::vector<std::string> SplitList(const std::string& list, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find(separator, start);
    std::string part(Trim(std::string_view(list).substr(start, end == std::string::npos ? std::string::npos : end - start)));
    if (!part.empty()) parts.push_back(part);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

struct ModeName {
  const char* name;
  int32_t mode;
};
constexpr ModeName kModes[] = {
    {"LOCAL", IM_LOCAL}, {"NETWORK", IM_NETWORK}, {"WORKSTATION", IM_WORKSTATION},
    {"APPSERVER", IM_APPSERVER}, {"PATCH", IM_PATCH},
};

// The largest values the numeric keys take.
constexpr uint64_t kMaxByte = 0xFF, kMaxWord = 0xFFFF, kMaxFlag = 1, kMaxDate = 99991231, kMaxTime = 235959;

struct FlagName {
  const char* name;
  uint32_t bit;
};
constexpr FlagName kFileFlags[] = {
    {"OVERWRITE", SiFile::FLAG_OVERWRITE},
    {"OVERWRITE_ALWAYS", SiFile::FLAG_OVERWRITE_ALWAYS},
    {"OVERWRITE_EXCEPTION", SiFile::FLAG_OVERWRITE_EXCEPTION},
    {"COMPARE", SiFile::FLAG_COMPARE},
    {"LANGUAGE_SIZES", SiFile::FLAG_LANGUAGE_SIZES},
};

// "OVERWRITE;COMPARE" into bits; false with the unknown name.
bool ParseFileFlags(const std::string& list, uint32_t* flags, std::string* unknown) {
  *flags = 0;
  for (const std::string& name : SplitList(list, ';')) {
    const FlagName* found = nullptr;
    for (const FlagName& flag : kFileFlags)
      if (EqualsNoCase(name, flag.name)) found = &flag;
    if (!found) {
      *unknown = name;
      return false;
    }
    *flags |= found->bit;
  }
  return true;
}

// "name:size;name:size"; a name may hold ":" itself, the size follows the last one.
bool ParseFileSizes(const std::string& list, std::vector<SiFileSize>* sizes) {
  sizes->clear();
  for (const std::string& entry : SplitList(list, ';')) {
    size_t colon = entry.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    SiFileSize size;
    size.Name = std::string(Trim(std::string_view(entry).substr(0, colon)));
    if (size.Name.empty() || !ParseNumber(std::string(Trim(std::string_view(entry).substr(colon + 1))), UINT64_MAX, &size.Size))
      return false;
    sizes->push_back(size);
  }
  return true;
}

}  // namespace

std::string SiFileFlagNames(uint32_t flags) {
  std::string out;
  for (const FlagName& flag : kFileFlags)
    if (flags & flag.bit) out += (out.empty() ? "" : ";") + std::string(flag.name);
  return out;
}

uint64_t SiFile::SizeFor(std::string_view existingName) const {
  if (!HasLanguageSizes()) return Size;
  for (auto it = Sizes.rbegin(); it != Sizes.rend(); ++it)
    if (it->Name.find(existingName) != std::string::npos) return it->Size;
  return Size;
}

const SiSlide* SiSlide::GetLanguageSlide(uint16_t language) const {
  for (const SiSlide& variant : Variants)
    if (variant.Language == language) return &variant;
  return nullptr;
}

std::string SiQuote(std::string_view value) {
  std::string out = "\"";
  for (char c : value) {
    if (c == '\n' || c == '\r') continue;
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string SiModeName(int32_t mode) {
  for (const ModeName& m : kModes)
    if (m.mode == mode) return m.name;
  return std::to_string(mode);
}

bool SiProfileItem::SetProperty(std::string_view name, const std::string& value) {
  std::string* field = EqualsNoCase(name, "Folder") ? &Folder
                       : EqualsNoCase(name, "File") ? &File
                       : EqualsNoCase(name, "Group") ? &Group
                       : EqualsNoCase(name, "Key") ? &Key : nullptr;
  if (!field) return false;
  *field = value;
  return true;
}

std::string SiProfileItem::ConfigPath() const {
  const char* home = std::getenv("HOME");
  if (!home || !*home || File.empty()) return std::string();
  std::string path = home;
  if (!Folder.empty()) path += "/" + Folder;
  return path + "/" + File;
}

bool SiInstallation::IsLanguageInstalled(uint16_t language, bool* first, bool* second) const {
  bool found = false;
  for (const std::string& piece : SplitList(InstalledLanguages, ',')) {
    uint64_t number = 0;
    if (ParseNumber(piece, kMaxWord, &number) && number == language) found = true;
  }
  if (first) *first = found;
  if (second) *second = found;
  return found;
}

void SiInstallation::SetInstalledLanguages(const SiEnvironment& env) {
  std::string list;
  for (const SiLanguage& language : env.ResponseLanguages) {
    uint16_t number = language.nLanguage == kDefaultLanguage ? DefaultLanguage : language.nLanguage;
    char text[8];
    std::snprintf(text, sizeof text, "%02u", unsigned(number));
    if (!list.empty()) list += ",";
    list += text;
  }
  InstalledLanguages = list;
}

void SiModule::Select(int value) {
  switch (value) {
    case 1: case 2: Selected = true; break;
    case 4: Selected = false; break;
    case 5: Selected = Installed; break;
    case 6: Selected = Default; break;
    default: break;
  }
  for (SiModule* child : Children) child->Select(value);
  // Settling: a module whose sub-module is chosen is needed too.
  if (value == 3 && !Selected)
    Selected = std::any_of(Children.begin(), Children.end(), [](const SiModule* c) { return c->Selected; });
}

void SiModuleSet::Select(SiCompiledScript& script, int value) {
  Selected = true;
  Selection = value;
  for (const std::string& id : ModuleIds) {
    SiModule* module = script.FindModule(id);
    if (!module) continue;
    module->Selected = true;
    for (SiModule* up = module->Parent; up; up = up->Parent) up->Selected = true;
  }
}

SiDeclarator* SiCompiledScript::FindDeclarator(std::string_view id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

const SiProcedure* SiCompiledScript::FindPreSelectProc() const {
  for (const auto& procedure : procedures_)
    if (procedure->Kind == "PRESELECT") return procedure.get();
  return nullptr;
}

SiModuleSet* SiCompiledScript::FindModuleSetByName(std::string_view name) const {
  for (const auto& set : moduleSets_)
    if (set->Name == name || set->Id == name) return set.get();
  return nullptr;
}

bool SiCompiledScript::RelativeFolder(std::string_view directoryId, std::string* folder) const {
  folder->clear();
  std::set<std::string, std::less<>> seen;
  std::string_view id = directoryId;
  while (!id.empty()) {
    const SiDirectory* directory = FindDirectory(id);
    if (!directory || !seen.insert(directory->Id).second) return false;
    *folder = folder->empty() ? directory->Name : directory->Name + "/" + *folder;
    id = directory->ParentId;
  }
  return true;
}

std::string SiCompiledScript::GetSetupExePath(const SiEnvironment& env) const {
  std::string dest = env.DestPath;
  if (!dest.empty() && dest.back() != '/') dest += '/';
  return dest + "program";
}

void SiCompiledScript::PrepareForLocalInstallation() {
  if (hasInstallation_ && installation_.Mode == IM_NETWORK) installation_.Mode = IM_WORKSTATION;
}

template <>
SiList<SiModule>& SiCompiledScript::ListOf<SiModule>() { return modules_; }
template <>
SiList<SiModuleSet>& SiCompiledScript::ListOf<SiModuleSet>() { return moduleSets_; }
template <>
SiList<SiDirectory>& SiCompiledScript::ListOf<SiDirectory>() { return directories_; }
template <>
SiList<SiFile>& SiCompiledScript::ListOf<SiFile>() { return files_; }
template <>
SiList<SiProcedure>& SiCompiledScript::ListOf<SiProcedure>() { return procedures_; }
template <>
SiList<SiSlide>& SiCompiledScript::ListOf<SiSlide>() { return slides_; }
template <>
SiList<SiCustomActionDecl>& SiCompiledScript::ListOf<SiCustomActionDecl>() { return customActions_; }
template <>
SiList<SiHelpIndex>& SiCompiledScript::ListOf<SiHelpIndex>() { return helpIndexes_; }
template <>
SiList<SiUnoComponent>& SiCompiledScript::ListOf<SiUnoComponent>() { return unoComponents_; }

bool SiCompiledScript::Insert(std::unique_ptr<SiDeclarator> declarator) {
  if (declarator->Id.empty() || !byId_.emplace(declarator->Id, declarator.get()).second) return false;
  auto into = [&](auto* typed) {
    using T = std::remove_pointer_t<decltype(typed)>;
    declarator.release();
    ListOf<T>().emplace_back(typed);
  };
  switch (declarator->GetType()) {
    case SiType::Module: into(static_cast<SiModule*>(declarator.get())); break;
    case SiType::ModuleSet: into(static_cast<SiModuleSet*>(declarator.get())); break;
    case SiType::Directory: into(static_cast<SiDirectory*>(declarator.get())); break;
    case SiType::File: into(static_cast<SiFile*>(declarator.get())); break;
    case SiType::Procedure: into(static_cast<SiProcedure*>(declarator.get())); break;
    case SiType::Slide: into(static_cast<SiSlide*>(declarator.get())); break;
    case SiType::CustomAction: into(static_cast<SiCustomActionDecl*>(declarator.get())); break;
    case SiType::Help: into(static_cast<SiHelpIndex*>(declarator.get())); break;
    case SiType::UnoComponent: into(static_cast<SiUnoComponent*>(declarator.get())); break;
  }
  return true;
}

void SiCompiledScript::Link(SiModule* module) {
  SiModule* parent = module->ParentId.empty() ? nullptr : FindModule(module->ParentId);
  if (!parent || parent == module) return;
  module->Parent = parent;
  parent->Children.push_back(module);
}

bool SiCompiledScript::Add(const SiDeclarator& declarator) {
  std::unique_ptr<SiDeclarator> copy = declarator.Clone();
  SiModule* module = copy->GetType() == SiType::Module ? static_cast<SiModule*>(copy.get()) : nullptr;
  if (module) {
    module->Parent = nullptr;
    module->Children.clear();
  }
  if (!Insert(std::move(copy))) return false;
  if (module) Link(module);
  return true;
}

void SiCompiledScript::AddUnlinkedObjectsToRoot() {
  if (!root_) return;
  for (const auto& module : modules_) {
    if (module.get() == root_ || module->Parent) continue;
    module->ParentId = root_->Id;
    Link(module.get());
  }
}

std::vector<const SiDeclarator*> SiCompiledScript::Declarators() const {
  std::vector<const SiDeclarator*> all;
  auto take = [&](const auto& list) {
    for (const auto& declarator : list) all.push_back(declarator.get());
  };
  take(modules_);
  take(moduleSets_);
  take(directories_);
  take(files_);
  take(procedures_);
  take(slides_);
  take(customActions_);
  take(helpIndexes_);
  take(unoComponents_);
  return all;
}

void SiCompiledScript::Join(const SiCompiledScript& other) {
  for (const SiDeclarator* declarator : other.Declarators())
    if (!FindDeclarator(declarator->Id)) Add(*declarator);
  AddUnlinkedObjectsToRoot();
}

bool SiBasic::Call(const SiProcedure& procedure) {
  if (procedure.Result && dialog_ && procedure.Kind == "UI") dialog_->CreateModel_UiProcedure(procedure.Id);
  return procedure.Result;
}

// One record as the file holds it, before it is turned into a declaration.
struct SiCompiler::Record {
  std::string kind, id;
  size_t line = 0;
  std::map<std::string, std::string> values;  // key lower-cased

  // Takes a text value; false when the key is missing.
  bool Take(const char* key, std::string* field) {
    auto it = values.find(key);
    if (it == values.end()) return false;
    *field = it->second;
    values.erase(it);
    return true;
  }
  template <class N>
  bool TakeNumber(const char* key, uint64_t max, N* field) {
    auto it = values.find(key);
    if (it == values.end()) return true;
    uint64_t value = 0;
    if (!ParseNumber(it->second, max, &value)) return false;
    *field = static_cast<N>(value);
    values.erase(it);
    return true;
  }
  bool TakeFlag(const char* key, bool* field) {
    uint8_t flag = *field ? 1 : 0;
    if (!TakeNumber(key, kMaxFlag, &flag)) return false;
    *field = flag != 0;
    return true;
  }
};

SiCompiler::SiCompiler(std::string bytes, int osType, int flags)
    : bytes_(std::move(bytes)), osType_(osType), flags_(flags) {}

bool SiCompiler::Fail(size_t line, const std::string& why) {
  error_ = "line " + std::to_string(line) + ": " + why;
  return false;
}

bool SiCompiler::ReadValueLine(std::string_view line, std::string* key, std::string* value, std::string* why) {
  auto fail = [&](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  line = Trim(line);
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return fail("expected key = value; or end");
  std::string_view name = Trim(line.substr(0, eq));
  if (name.empty()) return fail("a value without a key");
  std::string_view rest = Trim(line.substr(eq + 1));
  value->clear();
  if (!rest.empty() && rest.front() == '"') {
    if (!ReadQuoted(rest, value)) return fail("an unterminated or badly escaped value, or a control character in it");
    rest = Trim(rest);
  } else {
    size_t stop = rest.find(';');
    *value = std::string(Trim(rest.substr(0, stop)));
    rest = stop == std::string_view::npos ? std::string_view() : rest.substr(stop);
    if (value->empty() || value->find_first_of(" \t\"") != std::string::npos ||
        std::any_of(value->begin(), value->end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
      return fail("a bad value");
  }
  if (rest != ";") return fail("a value must end with \";\"");
  *key = Lower(name);
  return true;
}

bool SiCompiler::ReadHeader(std::string_view bytes, SiScriptHeader* header) {
  *header = SiScriptHeader();
  size_t at = 0;
  auto nextLine = [&](std::string_view* line) {
    if (at >= bytes.size()) return false;
    size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) end = bytes.size();
    *line = bytes.substr(at, end - at);
    at = end + 1;
    return true;
  };
  std::string_view line;
  if (!nextLine(&line)) return false;
  if (!EqualsNoCase(line.substr(0, line.find_first_of(" \t\r")), "Installation")) return false;
  for (int n = 0; n < kHeaderLines && nextLine(&line); ++n) {
    if (EqualsNoCase(Trim(line), "end")) break;
    std::string key, value;
    if (!ReadValueLine(line, &key, &value)) continue;
    if (key == "productname") {
      header->ProductName = value;
      header->HasName = true;
    } else if (key == "productversion") {
      header->ProductVersion = value;
      header->HasVersion = true;
    } else if (key == "mode") {
      header->Patch = Upper(value) == "PATCH";
    }
  }
  return true;
}

bool SiCompiler::CheckBytes() {
  if (bytes_.size() > kMaxScriptSize) return Fail(0, "the script is too large");
  if (bytes_.find('\0') != std::string::npos) return Fail(0, "the script holds a NUL byte");
  // The installer reads a script's header without compiling (for its usage text and the
  // patch mode), from the very first line: a script that compiles must read the same there.
  std::string_view first = std::string_view(bytes_).substr(0, bytes_.find('\n'));
  if (!EqualsNoCase(first.substr(0, first.find_first_of(" \t\r")), "Installation"))
    return Fail(1, "a script starts with the line Installation (no comment or blank before it)");
  return true;
}

bool SiCompiler::ReadRecords(std::vector<Record>* records) {
  static const char* const kKinds[] = {"INSTALLATION", "INSTALLINFO", "MODULE", "MODULESET", "DIRECTORY", "FILE",
                                       "ARCHIVE", "PROCEDURE", "SLIDE", "CUSTOMACTION", "HELP", "UNOCOMPONENT"};
  Record* open = nullptr;
  std::string_view text = bytes_;
  size_t lineNo = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNo;
    if (line.empty() || line.front() == '#') continue;
    if (open) {
      if (EqualsNoCase(line, "end")) {
        open = nullptr;
        continue;
      }
      std::string key, value, why;
      if (!ReadValueLine(line, &key, &value, &why)) return Fail(lineNo, why);
      if (!open->values.emplace(key, value).second) return Fail(lineNo, "\"" + key + "\" given twice");
      continue;
    }
    size_t blank = line.find_first_of(" \t");
    std::string kind = Upper(line.substr(0, blank));
    std::string_view rest = blank == std::string_view::npos ? std::string_view() : Trim(line.substr(blank));
    if (std::none_of(std::begin(kKinds), std::end(kKinds), [&](const char* k) { return kind == k; }))
      return Fail(lineNo, "unknown record \"" + std::string(line.substr(0, blank)) + "\"");
    if (records->empty() && kind != "INSTALLATION") return Fail(lineNo, "a script starts with Installation");
    Record record;
    record.line = lineNo;
    record.kind = kind;
    if (kind == "INSTALLATION" || kind == "INSTALLINFO") {
      if (kind == "INSTALLATION" && !records->empty()) return Fail(lineNo, "a second Installation record");
      if (!rest.empty()) return Fail(lineNo, "a " + kind + " record takes no id");
    } else if (!ReadQuoted(rest, &record.id) || !Trim(rest).empty() || record.id.empty()) {
      return Fail(lineNo, "a " + kind + " record needs a quoted id");
    }
    records->push_back(std::move(record));
    open = &records->back();
  }
  if (open) return Fail(open->line, open->kind + " record without end");
  if (records->empty()) return Fail(lineNo, "an empty script");
  return true;
}

bool SiCompiler::BuildRecord(Record& record, SiCompiledScript& out) {
  bool numbersOk = true;
  std::unique_ptr<SiDeclarator> made;
  SiSlide* variantOf = nullptr;
  const std::string& kind = record.kind;
  if (kind == "INSTALLATION") {
    SiInstallation& in = out.installation_;
    out.hasInstallation_ = true;
    record.Take("productname", &in.ProductName);
    record.Take("productversion", &in.ProductVersion);
    record.Take("productname2", &in.ProductName2);
    record.Take("productversion2", &in.ProductVersion2);
    record.Take("productstring1", &in.ProductString1);
    record.Take("productstring2", &in.ProductString2);
    record.Take("sourcepath", &in.SourcePath);
    record.Take("destpath", &in.DestPath);
    record.Take("languages", &in.Languages);
    record.Take("secondlanguages", &in.SecondLanguages);
    record.Take("uiprocedure", &in.UiProcedure);
    record.Take("followprogram", &in.FollowProgram);
    record.Take("oldversions", &in.OldVersions);
    record.Take("vendorbitmap", &in.VendorBitmap);
    record.Take("logobitmap", &in.LogoBitmap);
    record.Take("productbitmap", &in.ProductBitmap);
    record.Take("installedlanguages", &in.InstalledLanguages);
    std::string mode;
    if (record.Take("mode", &mode)) {
      in.Mode = -1;
      for (const ModeName& m : kModes)
        if (EqualsNoCase(mode, m.name)) in.Mode = m.mode;
      if (in.Mode < 0) return Fail(record.line, "unknown Mode \"" + mode + "\"");
    }
    numbersOk = record.TakeNumber("flags", kMaxByte, &in.Flags) &&
                record.TakeNumber("defaultlanguage", kMaxWord, &in.DefaultLanguage) &&
                record.TakeNumber("patchlevel", kMaxWord, &in.PatchLevel) && record.TakeFlag("patched", &in.Patched);
  } else if (kind == "INSTALLINFO") {
    if (out.hasInstallInfo_) return Fail(record.line, "a second InstallInfo record");
    out.hasInstallInfo_ = true;
    record.Take("folder", &out.installInfo_.Folder);
    record.Take("file", &out.installInfo_.File);
    record.Take("group", &out.installInfo_.Group);
    record.Take("key", &out.installInfo_.Key);
  } else if (kind == "MODULE") {
    auto module = std::make_unique<SiModule>();
    record.Take("name", &module->Name);
    record.Take("parent", &module->ParentId);
    numbersOk = record.TakeFlag("default", &module->Default) && record.TakeFlag("installed", &module->Installed);
    made = std::move(module);
  } else if (kind == "MODULESET") {
    auto set = std::make_unique<SiModuleSet>();
    std::string modules;
    record.Take("name", &set->Name);
    record.Take("modules", &modules);
    set->ModuleIds = SplitList(modules, ';');
    made = std::move(set);
  } else if (kind == "DIRECTORY") {
    auto directory = std::make_unique<SiDirectory>();
    record.Take("name", &directory->Name);
    record.Take("parent", &directory->ParentId);
    if (!IsPlainName(directory->Name)) return Fail(record.line, "a Directory needs a plain Name");
    made = std::move(directory);
  } else if (kind == "FILE" || kind == "ARCHIVE") {
    auto file = std::make_unique<SiFile>();
    file->IsArchive = kind == "ARCHIVE";
    record.Take("module", &file->ModuleId);
    record.Take("directory", &file->DirectoryId);
    record.Take("name", &file->Name);
    record.Take("source", &file->Source);
    record.Take("members", &file->Members);
    std::string flags, sizes, unknown;
    if (record.Take("flags", &flags) && !ParseFileFlags(flags, &file->Flags, &unknown))
      return Fail(record.line, "unknown flag \"" + unknown + "\" in " + kind);
    if (record.Take("sizes", &sizes) && !ParseFileSizes(sizes, &file->Sizes))
      return Fail(record.line, "Sizes are \"NAME:SIZE\" entries separated by \";\"");
    numbersOk = record.TakeNumber("size", UINT64_MAX, &file->Size) && record.TakeNumber("date", kMaxDate, &file->Date) &&
                record.TakeNumber("time", kMaxTime, &file->Time) &&
                record.TakeFlag("workstation", &file->Workstation) && record.TakeFlag("removed", &file->Removed);
    if (file->Source.empty()) file->Source = file->Name;
    if (!IsPlainName(file->Name)) return Fail(record.line, "a " + kind + " needs a plain Name");
    if (file->Source.front() == '/' || file->Source.find("..") != std::string::npos)
      return Fail(record.line, "a Source must lie on the medium");
    made = std::move(file);
  } else if (kind == "PROCEDURE") {
    auto procedure = std::make_unique<SiProcedure>();
    record.Take("kind", &procedure->Kind);
    procedure->Kind = Upper(procedure->Kind);
    if (procedure->Kind != "PRESELECT" && procedure->Kind != "UI")
      return Fail(record.line, "a Procedure's Kind is PRESELECT or UI");
    numbersOk = record.TakeFlag("result", &procedure->Result);
    made = std::move(procedure);
  } else if (kind == "SLIDE") {
    auto slide = std::make_unique<SiSlide>();
    std::string of;
    if (record.Take("variantof", &of)) {
      // A variant starts as a copy of its slide, which must come before it.
      variantOf = out.Find<SiSlide>(of);
      if (!variantOf) return Fail(record.line, "the slide variant " + record.id + " names no earlier slide \"" + of + "\"");
      *slide = *variantOf;
      slide->Variants.clear();
      slide->VariantOf = of;
      slide->Language = 0;
    }
    record.Take("bitmap", &slide->Bitmap);
    record.Take("bitmap2", &slide->Bitmap2);
    record.Take("text", &slide->Text);
    record.Take("fade", &slide->Fade);
    record.Take("speed", &slide->Speed);
    numbersOk = record.TakeNumber("language", kMaxWord, &slide->Language) &&
                record.TakeNumber("font", kMaxWord, &slide->Font) &&
                record.TakeNumber("width", kMaxWord, &slide->TextWidth) &&
                record.TakeNumber("offsetx", kMaxWord, &slide->OffsetX) &&
                record.TakeNumber("offsety", kMaxWord, &slide->OffsetY);
    if (variantOf && numbersOk) {
      if (slide->Language == 0) return Fail(record.line, "the slide variant " + record.id + " needs a Language");
      if (variantOf->GetLanguageSlide(slide->Language))
        return Fail(record.line, "slide " + of + " has a second variant for language " + std::to_string(slide->Language));
    }
    made = std::move(slide);
  } else if (kind == "CUSTOMACTION") {
    auto action = std::make_unique<SiCustomActionDecl>();
    record.Take("module", &action->ModuleId);
    record.Take("program", &action->Program);
    record.Take("arguments", &action->Arguments);
    if (record.Take("kind", &action->Kind)) action->Kind = Upper(action->Kind);
    numbersOk = record.TakeFlag("adminpassword", &action->AdminPassword);
    if (action->Kind != "INSTALL" && action->Kind != "REMOVE" && action->Kind != "RESPONSE")
      return Fail(record.line, "a CustomAction's Kind is INSTALL, REMOVE or RESPONSE");
    if (action->Program.empty() || action->Program.front() == '/' || action->Program.find("..") != std::string::npos)
      return Fail(record.line, "a CustomAction's Program must lie on the medium");
    made = std::move(action);
  } else if (kind == "HELP") {
    auto help = std::make_unique<SiHelpIndex>();
    record.Take("module", &help->ModuleId);
    record.Take("directory", &help->DirectoryId);
    record.Take("name", &help->Name);
    if (!IsPlainName(help->Name)) return Fail(record.line, "a Help needs a plain Name");
    made = std::move(help);
  } else if (kind == "UNOCOMPONENT") {
    auto component = std::make_unique<SiUnoComponent>();
    record.Take("module", &component->ModuleId);
    record.Take("file", &component->FileId);
    made = std::move(component);
  }
  if (!numbersOk) return Fail(record.line, "a bad number in " + kind);
  if (!record.values.empty()) return Fail(record.line, "unknown key \"" + record.values.begin()->first + "\" in " + kind);
  if (!made) return true;
  made->Id = record.id;
  if (!ids_.insert(record.id).second)
    return Fail(record.line, "the id \"" + record.id + "\" is used twice");
  if (variantOf) {
    // Not a declaration of its own: it lives in its slide and is found through it.
    variantOf->Variants.push_back(std::move(static_cast<SiSlide&>(*made)));
    return true;
  }
  out.Insert(std::move(made));
  return true;
}

bool SiCompiler::LinkModules(SiCompiledScript& out) {
  // Exactly one module without a parent is the root.
  for (const auto& module : out.modules_) {
    if (module->ParentId.empty()) {
      if (out.root_) return Fail(0, "two root modules: " + out.root_->Id + " and " + module->Id);
      out.root_ = module.get();
      continue;
    }
    SiModule* parent = out.FindModule(module->ParentId);
    if (!parent) return Fail(0, "module " + module->Id + " has no parent " + module->ParentId);
    module->Parent = parent;
    parent->Children.push_back(module.get());
  }
  // A parent chain that never reaches the root is a loop. One walk over every module: a
  // module is marked while its chain is followed and settled once the chain ends, so no
  // chain is followed twice.
  enum Mark { kUnseen, kOnPath, kSettled };
  std::unordered_map<const SiModule*, Mark> marks;
  for (const auto& module : out.modules_) {
    std::vector<const SiModule*> path;
    const SiModule* m = module.get();
    while (m && marks[m] == kUnseen) {
      marks[m] = kOnPath;
      path.push_back(m);
      m = m->Parent;
    }
    if (m && marks[m] == kOnPath) return Fail(0, "modules in a loop at " + m->Id);
    for (const SiModule* settled : path) marks[settled] = kSettled;
  }
  return true;
}

bool SiCompiler::CheckReferences(const SiCompiledScript& out) {
  auto hasModule = [&](const std::string& id) { return id.empty() || out.FindModule(id); };
  for (const auto& file : out.files_) {
    std::string folder;
    if (!hasModule(file->ModuleId)) return Fail(0, "file " + file->Id + " names no module " + file->ModuleId);
    if (!out.RelativeFolder(file->DirectoryId, &folder)) return Fail(0, "file " + file->Id + " lies in no known folder");
  }
  for (const auto& set : out.moduleSets_)
    for (const std::string& id : set->ModuleIds)
      if (!out.FindModule(id)) return Fail(0, "module set " + set->Id + " names no module " + id);
  for (const auto& action : out.customActions_)
    if (!hasModule(action->ModuleId)) return Fail(0, "custom action " + action->Id + " names no module " + action->ModuleId);
  for (const auto& help : out.helpIndexes_) {
    std::string folder;
    if (!hasModule(help->ModuleId) || !out.RelativeFolder(help->DirectoryId, &folder))
      return Fail(0, "help " + help->Id + " names no module or folder");
  }
  for (const auto& component : out.unoComponents_)
    if (!hasModule(component->ModuleId) || !out.Find<SiFile>(component->FileId))
      return Fail(0, "component " + component->Id + " names no module or file");
  return true;
}

bool SiCompiler::CompileTo(SiCompiledScript* script, int) {
  error_.clear();
  ids_.clear();
  std::vector<Record> records;
  if (!CheckBytes() || !ReadRecords(&records)) return false;
  for (Record& record : records)
    if (!BuildRecord(record, *script)) return false;
  (void)osType_;
  (void)flags_;
  return LinkModules(*script) && CheckReferences(*script);
}
