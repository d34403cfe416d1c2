#include <setup/script.hxx>

#include <setup/environment.hxx>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>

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

struct ModeName {
  const char* name;
  int32_t mode;
};
constexpr ModeName kModes[] = {
    {"LOCAL", IM_LOCAL}, {"NETWORK", IM_NETWORK}, {"WORKSTATION", IM_WORKSTATION},
    {"APPSERVER", IM_APPSERVER}, {"PATCH", IM_PATCH},
};

}  // namespace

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
  size_t start = 0;
  while (start <= InstalledLanguages.size()) {
    size_t end = InstalledLanguages.find(',', start);
    std::string piece(Trim(std::string_view(InstalledLanguages).substr(start, end == std::string::npos ? std::string::npos : end - start)));
    uint64_t number = 0;
    if (ParseNumber(piece, 0xFFFF, &number) && number == language) found = true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (first) *first = found;
  if (second) *second = found;
  return found;
}

void SiInstallation::SetInstalledLanguages(const SiEnvironment& env) {
  std::string list;
  for (const SiLanguage& language : env.ResponseLanguages) {
    uint16_t number = language.nLanguage == 0xFFFF ? DefaultLanguage : language.nLanguage;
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
    case 3: case 6: Selected = Default; break;
    case 4: Selected = false; break;
    case 5: Selected = Installed; break;
    default: break;
  }
  for (SiModule* child : Children) child->Select(value);
}

SiModule* SiCompiledScript::FindModule(std::string_view id) {
  for (auto& module : modules_)
    if (module->Id == id) return module.get();
  return nullptr;
}

const SiDirectory* SiCompiledScript::FindDirectory(std::string_view id) const {
  for (const SiDirectory& directory : directories_)
    if (directory.Id == id) return &directory;
  return nullptr;
}

const SiProcedure* SiCompiledScript::FindProcedure(std::string_view id) const {
  for (const SiProcedure& procedure : procedures_)
    if (procedure.Id == id) return &procedure;
  return nullptr;
}

const SiProcedure* SiCompiledScript::FindPreSelectProc() const {
  for (const SiProcedure& procedure : procedures_)
    if (procedure.Kind == "PRESELECT") return &procedure;
  return nullptr;
}

bool SiCompiledScript::RelativeFolder(std::string_view directoryId, std::string* folder) const {
  folder->clear();
  std::set<std::string> seen;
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

SiCompiler::SiCompiler(std::string bytes, int osType, int flags)
    : bytes_(std::move(bytes)), osType_(osType), flags_(flags) {}

bool SiCompiler::CompileTo(SiCompiledScript* script, int) {
  error_.clear();
  auto fail = [&](size_t line, const std::string& why) {
    error_ = "line " + std::to_string(line) + ": " + why;
    return false;
  };
  if (bytes_.size() > kMaxScriptSize) return fail(0, "the script is too large");
  if (bytes_.find('\0') != std::string::npos) return fail(0, "the script holds a NUL byte");
  // The installer reads a script's header without compiling it (for its usage text and the
  // patch mode), from the very first line: a script that compiles must read the same there.
  {
    std::string_view first = std::string_view(bytes_).substr(0, bytes_.find('\n'));
    std::string_view word = first.substr(0, first.find_first_of(" \t\r"));
    if (!EqualsNoCase(word, "Installation"))
      return fail(1, "a script starts with the line Installation (no comment or blank before it)");
  }

  // Names a record's keys may take; each maps onto a field of the record being read.
  struct Record {
    std::string kind, id;
    size_t line = 0;
    std::map<std::string, std::string> values;  // key lower-cased
  };
  std::vector<Record> records;
  Record* open = nullptr;

  std::string_view text = bytes_;
  size_t lineNo = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNo;
    std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') continue;
    if (!open) {
      size_t blank = line.find_first_of(" \t");
      std::string kind(line.substr(0, blank));
      std::string_view rest = blank == std::string_view::npos ? std::string_view() : Trim(line.substr(blank));
      Record record;
      record.line = lineNo;
      for (char& c : kind) c = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
      record.kind = kind;
      static const char* const kKinds[] = {"INSTALLATION", "INSTALLINFO", "MODULE", "DIRECTORY",
                                           "FILE", "ARCHIVE", "PROCEDURE", "SLIDE"};
      if (std::none_of(std::begin(kKinds), std::end(kKinds), [&](const char* k) { return kind == k; }))
        return fail(lineNo, "unknown record \"" + std::string(line.substr(0, blank)) + "\"");
      if (records.empty() && kind != "INSTALLATION") return fail(lineNo, "a script starts with Installation");
      if (kind == "INSTALLATION" || kind == "INSTALLINFO") {
        if (kind == "INSTALLATION" && !records.empty()) return fail(lineNo, "a second Installation record");
        if (!rest.empty()) return fail(lineNo, "a " + kind + " record takes no id");
      } else {
        if (!ReadQuoted(rest, &record.id) || !Trim(rest).empty() || record.id.empty())
          return fail(lineNo, "a " + kind + " record needs a quoted id");
      }
      records.push_back(std::move(record));
      open = &records.back();
      continue;
    }
    if (EqualsNoCase(line, "end")) {
      open = nullptr;
      continue;
    }
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) return fail(lineNo, "expected key = value; or end");
    std::string key(Trim(line.substr(0, eq)));
    if (key.empty()) return fail(lineNo, "a value without a key");
    for (char& c : key) c = (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
    std::string_view rest = Trim(line.substr(eq + 1));
    std::string value;
    if (!rest.empty() && rest.front() == '"') {
      if (!ReadQuoted(rest, &value)) return fail(lineNo, "an unterminated or badly escaped value, or a control character in it");
      rest = Trim(rest);
    } else {
      size_t stop = rest.find(';');
      value = std::string(Trim(rest.substr(0, stop)));
      rest = stop == std::string_view::npos ? std::string_view() : rest.substr(stop);
      if (value.empty() || value.find_first_of(" \t\"") != std::string::npos ||
          std::any_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        return fail(lineNo, "a bad value");
    }
    if (rest != ";") return fail(lineNo, "a value must end with \";\"");
    if (!open->values.emplace(key, value).second) return fail(lineNo, "\"" + key + "\" given twice");
  }
  if (open) return fail(open->line, open->kind + " record without end");
  if (records.empty()) return fail(lineNo, "an empty script");

  SiCompiledScript& out = *script;
  std::set<std::string> ids;
  for (Record& record : records) {
    auto take = [&](const char* key, std::string* field) {
      auto it = record.values.find(key);
      if (it == record.values.end()) return;
      *field = it->second;
      record.values.erase(it);
    };
    std::string number;
    auto takeNumber = [&](const char* key, uint64_t max, auto* field) {
      auto it = record.values.find(key);
      if (it == record.values.end()) return true;
      uint64_t value = 0;
      if (!ParseNumber(it->second, max, &value)) return false;
      *field = static_cast<std::remove_pointer_t<decltype(field)>>(value);
      record.values.erase(it);
      return true;
    };
    bool numbersOk = true;
    if (record.kind != "INSTALLATION" && !ids.insert(record.kind + "/" + record.id).second)
      return fail(record.line, "the id \"" + record.id + "\" is used twice");

    if (record.kind == "INSTALLATION") {
      SiInstallation& in = out.installation_;
      out.hasInstallation_ = true;
      take("productname", &in.ProductName);
      take("productversion", &in.ProductVersion);
      take("productname2", &in.ProductName2);
      take("productversion2", &in.ProductVersion2);
      take("productstring1", &in.ProductString1);
      take("productstring2", &in.ProductString2);
      take("sourcepath", &in.SourcePath);
      take("destpath", &in.DestPath);
      take("languages", &in.Languages);
      take("uiprocedure", &in.UiProcedure);
      take("followprogram", &in.FollowProgram);
      take("oldversions", &in.OldVersions);
      take("vendorbitmap", &in.VendorBitmap);
      take("logobitmap", &in.LogoBitmap);
      take("productbitmap", &in.ProductBitmap);
      take("installedlanguages", &in.InstalledLanguages);
      std::string mode;
      take("mode", &mode);
      if (!mode.empty()) {
        in.Mode = -1;
        for (const ModeName& m : kModes)
          if (EqualsNoCase(mode, m.name)) in.Mode = m.mode;
        if (in.Mode < 0) return fail(record.line, "unknown Mode \"" + mode + "\"");
      }
      uint8_t patched = 0;
      numbersOk = takeNumber("flags", 0xFF, &in.Flags) && takeNumber("defaultlanguage", 0xFFFF, &in.DefaultLanguage) &&
                  takeNumber("patchlevel", 0xFFFF, &in.PatchLevel) && takeNumber("patched", 1, &patched);
      in.Patched = patched != 0;
    } else if (record.kind == "INSTALLINFO") {
      if (out.hasInstallInfo_) return fail(record.line, "a second InstallInfo record");
      out.hasInstallInfo_ = true;
      take("folder", &out.installInfo_.Folder);
      take("file", &out.installInfo_.File);
      take("group", &out.installInfo_.Group);
      take("key", &out.installInfo_.Key);
    } else if (record.kind == "MODULE") {
      auto module = std::make_unique<SiModule>();
      module->Id = record.id;
      take("name", &module->Name);
      take("parent", &module->ParentId);
      uint8_t def = 1, installed = 0;
      numbersOk = takeNumber("default", 1, &def) && takeNumber("installed", 1, &installed);
      module->Default = def != 0;
      module->Installed = installed != 0;
      out.modules_.push_back(std::move(module));
    } else if (record.kind == "DIRECTORY") {
      SiDirectory directory;
      directory.Id = record.id;
      take("name", &directory.Name);
      take("parent", &directory.ParentId);
      if (directory.Name.empty() || directory.Name == "." || directory.Name == ".." ||
          directory.Name.find('/') != std::string::npos)
        return fail(record.line, "a Directory needs a plain Name");
      out.directories_.push_back(directory);
    } else if (record.kind == "FILE" || record.kind == "ARCHIVE") {
      SiFile file;
      file.Id = record.id;
      file.IsArchive = record.kind == "ARCHIVE";
      take("module", &file.ModuleId);
      take("directory", &file.DirectoryId);
      take("name", &file.Name);
      take("source", &file.Source);
      take("members", &file.Members);
      numbersOk = takeNumber("size", UINT64_MAX, &file.Size) && takeNumber("date", 99991231, &file.Date) &&
                  takeNumber("time", 235959, &file.Time) && takeNumber("overwrite", 7, &file.Overwrite);
      if (file.Source.empty()) file.Source = file.Name;
      if (file.Name.empty() || file.Name == "." || file.Name == ".." || file.Name.find('/') != std::string::npos)
        return fail(record.line, "a " + record.kind + " needs a plain Name");
      if (file.Source.front() == '/' || file.Source.find("..") != std::string::npos)
        return fail(record.line, "a Source must lie on the medium");
      out.files_.push_back(file);
    } else if (record.kind == "PROCEDURE") {
      SiProcedure procedure;
      procedure.Id = record.id;
      std::string kind;
      take("kind", &kind);
      for (char& c : kind) c = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
      if (kind != "PRESELECT" && kind != "UI") return fail(record.line, "a Procedure's Kind is PRESELECT or UI");
      procedure.Kind = kind;
      uint8_t result = 1;
      numbersOk = takeNumber("result", 1, &result);
      procedure.Result = result != 0;
      out.procedures_.push_back(procedure);
    } else if (record.kind == "SLIDE") {
      SiSlide slide;
      slide.Id = record.id;
      take("bitmap", &slide.Bitmap);
      take("text", &slide.Text);
      take("fade", &slide.Fade);
      take("speed", &slide.Speed);
      numbersOk = takeNumber("language", 0xFFFF, &slide.Language) && takeNumber("font", 0xFFFF, &slide.Font) &&
                  takeNumber("offset", 0xFFFF, &slide.Offset);
      out.slides_.push_back(slide);
    }
    if (!numbersOk) return fail(record.line, "a bad number in " + record.kind);
    if (!record.values.empty())
      return fail(record.line, "unknown key \"" + record.values.begin()->first + "\" in " + record.kind);
  }

  // Link the module tree: exactly one module without a parent is the root.
  for (auto& module : out.modules_) {
    if (module->ParentId.empty()) {
      if (out.root_) return fail(0, "two root modules: " + out.root_->Id + " and " + module->Id);
      out.root_ = module.get();
      continue;
    }
    SiModule* parent = out.FindModule(module->ParentId);
    if (!parent) return fail(0, "module " + module->Id + " has no parent " + module->ParentId);
    module->Parent = parent;
    parent->Children.push_back(module.get());
  }
  for (auto& module : out.modules_) {
    // A parent chain that never reaches the root is a loop.
    size_t steps = 0;
    for (SiModule* m = module.get(); m->Parent; m = m->Parent)
      if (++steps > out.modules_.size()) return fail(0, "modules in a loop at " + module->Id);
  }
  for (const SiFile& file : out.files_) {
    std::string folder;
    if (!file.ModuleId.empty() && !out.FindModule(file.ModuleId))
      return fail(0, "file " + file.Id + " names no module " + file.ModuleId);
    if (!out.RelativeFolder(file.DirectoryId, &folder))
      return fail(0, "file " + file.Id + " lies in no known folder");
  }
  (void)osType_;
  (void)flags_;
  return true;
}
