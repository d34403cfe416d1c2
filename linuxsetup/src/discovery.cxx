// Finding, compiling and evaluating the setup script or the installed database.
#include "setupapp.hxx"

#include <setup/archive.hxx>
#include <setup/critical.hxx>
#include <setup/fileutil.hxx>
#include <setup/script.hxx>
#include <setup/sihelp.hxx>

#include <vos/process.hxx>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::string Absolute(const std::string& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec) return path;
  std::string text = absolute.lexically_normal().string();
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

size_t Levels(const std::string& folder) {
  size_t levels = 0;
  bool inName = false;
  for (char c : folder) {
    if (c != '/' && !inName) ++levels;
    inName = c != '/';
  }
  return levels;
}

std::string Parent(const std::string& folder) {
  std::string trimmed = folder;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  size_t slash = trimmed.rfind('/');
  if (slash == std::string::npos) return std::string();
  return trimmed.substr(0, slash + 1);
}

std::vector<uint16_t> LanguageNumbers(const std::string& list) {
  std::vector<uint16_t> numbers;
  size_t start = 0;
  while (start <= list.size() && !list.empty()) {
    size_t end = list.find(',', start);
    std::string piece = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!piece.empty() && piece.size() <= 5 && piece.find_first_not_of("0123456789") == std::string::npos) {
      unsigned long value = std::stoul(piece);
      if (value <= 0xFFFF) numbers.push_back(uint16_t(value));
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return numbers;
}

}  // namespace

namespace setup {

bool IsTrustedDatabase(const std::string& path, std::string* why) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    *why = "it is not a file";
    return false;
  }
  if (st.st_mode & S_IWOTH) {
    *why = "others can write it";
    return false;
  }
  std::string folder = setup::FolderOf(Absolute(path));
  struct stat fst;
  if (::stat(folder.empty() ? "." : folder.c_str(), &fst) != 0) {
    *why = "its folder cannot be read";
    return false;
  }
  if (fst.st_mode & S_IWOTH) {
    *why = "others can write its folder";
    return false;
  }
  return true;
}

bool ProbeWritable(const std::string& folder, bool* definite) {
  *definite = true;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = attempt == 0 ? "foo.tmp" : "foo" + std::to_string(attempt) + ".tmp";
    std::string path = setup::Join(folder, name);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      ::unlink(path.c_str());
      return true;
    }
    if (errno == EEXIST) continue;
    if (errno == EACCES || errno == EPERM || errno == EROFS) return false;
    break;
  }
  *definite = false;
  return true;
}

bool isDBVersionOlder(const std::string& version) {
  // Looked up along PATH and started from its argument vector, never through a shell.
  vos::OProcess program(rtl::OUString::createFromAscii("dbversion"));
  program.captureOutput();
  if (program.execute(vos::OProcess::OPTION_SEARCH_PATH | vos::OProcess::OPTION_HIDDEN) != vos::OProcess::E_None)
    return true;
  // A version is a short line; whatever comes beyond the cap is read and dropped, so the
  // child never blocks on a full pipe, and the child is waited for.
  constexpr size_t kCap = 4096;
  std::string output;
  char chunk[32000];
  while (true) {
    sal_Int32 n = program.readOutput(chunk, sizeof chunk);
    if (n <= 0) break;
    output.append(chunk, std::min(size_t(n), kCap - std::min(kCap, output.size())));
  }
  program.join();
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
  return !(output.compare(version) >= 0);
}

bool ReadScriptHeader(const std::string& bytes, ScriptHeader* header) {
  *header = ScriptHeader();
  size_t at = 0;
  auto readLine = [&](std::string& line) {
    if (at >= bytes.size()) return false;
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    line = bytes.substr(at, std::min<size_t>(end - at, 4096));
    at = end + 1;
    return true;
  };
  std::string line;
  static const char kHead[] = "Installation";
  if (!readLine(line) || line.size() < sizeof kHead - 1) return false;
  for (size_t i = 0; i + 1 < sizeof kHead; ++i)
    if (std::tolower(static_cast<unsigned char>(line[i])) != std::tolower(static_cast<unsigned char>(kHead[i]))) return false;
  for (int n = 0; n < 20 && readLine(line); ++n) {
    size_t first = line.find_first_not_of(" \t");
    size_t last = line.find_last_not_of(" \t\r");
    std::string trimmed = first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
    if (trimmed.size() == 3 && std::tolower(static_cast<unsigned char>(trimmed[0])) == 'e' &&
        std::tolower(static_cast<unsigned char>(trimmed[1])) == 'n' && std::tolower(static_cast<unsigned char>(trimmed[2])) == 'd')
      break;
    std::string value;
    if (SetupApp::GetValue(line, "ProductName", value)) {
      header->productName = value;
      header->hasName = true;
    } else if (SetupApp::GetValue(line, "ProductVersion", value)) {
      header->productVersion = value;
      header->hasVersion = true;
    } else if (SetupApp::GetValue(line, "Mode", value)) {
      std::string upper = value;
      for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
      if (upper == "PATCH") header->patch = true;
    }
  }
  return true;
}

}  // namespace setup

bool SetupApp::FindDatabase(const std::string& startFolder, std::string* found) const {
  std::string folder = WithSlash(startFolder);
  while (!folder.empty()) {
    std::string candidate = folder + "instdb.ins";
    if (setup::IsFile(candidate)) {
      std::string why;
      if (setup::IsTrustedDatabase(candidate, &why)) {
        *found = candidate;
        return true;
      }
      std::fprintf(stderr, "setup: %s is not used: %s\n", candidate.c_str(), why.c_str());
    }
    if (Levels(folder) <= 2) break;
    folder = Parent(folder);
  }
  return false;
}

bool SetupApp::ReadScript(const std::string& file, SiCompiledScript* script) {
  struct Reading {
    std::atomic<bool>& flag;
    explicit Reading(std::atomic<bool>& f) : flag(f) { flag = true; }
    ~Reading() { flag = false; }
  } reading(bReadingScript);

  std::string path = file;
  std::string bytes, error;
  if (!setup::ReadWholeFile(path, &bytes, &error, SiCompiler::kMaxScriptSize)) {
    if (fs::path(path).filename() != "instdb.inf") return false;
    path = setup::Join(setup::FolderOf(path), "setup.inf");
    if (!setup::ReadWholeFile(path, &bytes, &error, SiCompiler::kMaxScriptSize)) return false;
  }
  SiCompiler compiler(bytes, 4, 0);
  if (bNoGUI) compiler.ClearFlag();
  if (!bytes.empty() && bytes[0] == '[') {
    if (!IsResponseMode())
      SetupBoxes::Info(String(), String::CreateFromAscii("Alte Scripts werden nicht mehr unterstuetzt!"));
    else
      Critical::GetStaticInstance()->Error(Critical::OLDSCRIPT, path);
    return false;
  }
  if (!compiler.CompileTo(script, 1)) {
    std::fprintf(stderr, "setup: %s: %s\n", path.c_str(), compiler.GetError().c_str());
    return false;
  }
  // A medium's script need not name the medium: it is where the script lies.
  if (SiInstallation* in = script->GetInstallation(); in && in->SourcePath.empty())
    in->SourcePath = setup::FolderOf(Absolute(path));
  return true;
}

bool SetupApp::ReadScript(const std::string& file) {
  pScript = std::make_unique<SiCompiledScript>();
  bool ok = ReadScript(file, pScript.get()) && pScript->GetRootModule() != nullptr;
  return ok;
}

void SetupApp::ShowScriptNotFound() {
  // The script-not-found wizard comes with the installer's windows; its text meanwhile.
  SetupBoxes::Error(String(), setup::ToUnicode("The setup script was not found: " + pEnv->InstallPath));
}

bool SetupApp::FindAndReadScript() {
  Critical* critical = Critical::GetStaticInstance();
  SiEnvironment& env = *pEnv;
  std::string script;

  // 1. An installed product's database, in the start folder or above.
  if (FindDatabase(env.StartPath, &script)) {
    env.NewInstallation = false;
  } else {
    // 2. The medium's script.
    env.NewInstallation = true;
    if (env.BigArchive) {
      auto archive = std::make_unique<ArchDirectory>();
      std::string archivePath = Absolute(aSourceParam);
      if (!archive->SetArchFile(archivePath) || !archive->GetFile("setup.ins", env.StartPath)) {
        if (!IsResponseMode()) {
          env.InstallPath = archivePath;
          ShowScriptNotFound();
          return false;
        }
        critical->Error(Critical::SCRIPT, archivePath);
        return false;
      }
      env.SetArchive(archive.release(), nullptr);
    }
    std::string tried = env.StartPath + "setup.ins";
    if (!setup::IsFile(tried) && !aSourceParam.empty()) tried = setup::Join(aSourceParam, "setup.ins");
    if (!setup::IsFile(tried)) {
      if (!IsResponseMode()) {
        env.InstallPath = Absolute(tried);
        ShowScriptNotFound();
        return false;
      }
      critical->Error(Critical::SCRIPT, tried);
      return false;
    }
    script = tried;
  }

  // 3. Compile it.
  if (!ReadScript(script)) {
    if (!IsResponseMode()) {
      SetupBoxes::Error(String(), ResString(4017));
      return false;
    }
    critical->Error(Critical::SCRIPT, script);
    return false;
  }

  bool workstation = false;
  SiInstallation* record = pScript->GetInstallation();
  // 4. What the script says.
  if (record) {
    env.DefaultLanguage = record->DefaultLanguage;
    env.ProductName = record->ProductName;
    env.ProductVersion = record->ProductVersion;
    env.AltProductName = record->ProductName2;
    env.AltProductVersion = record->ProductVersion2;
    env.ProductString1 = record->ProductString1;
    env.ProductString2 = record->ProductString2;
    env.InstallMode = record->Mode;
    env.ScriptFlag = false;
    if (env.AltProductName.empty()) bResponseWizardPath = false;
    if (SiProfileItem* item = pScript->GetInstallationInfo()) env.InstallInfo = item->Key;
    env.SetProductName(env.ProductName, env.ProductVersion);

    if (!env.UserDestGiven) {
      env.ScriptFlag = (record->Flags & 0x40) != 0;
      env.InstallPath = env.DestPath = record->DestPath;
      if (env.InstallMode == IM_NETWORK) {
        env.SourcePath = Absolute(Parent(env.StartPath));
        env.ServerSource = true;
      } else {
        env.SourcePath = record->SourcePath;
      }
      if (!(env.Local && env.InstallMode == IM_NETWORK)) {
        auto archive = std::make_unique<ArchDirectory>();
        if (setup::IsFile(record->SourcePath) && archive->SetArchFile(record->SourcePath)) {
          env.BigArchive = true;
          env.SetArchive(archive.release(), env.GetFindArch());
          env.SourcePath = record->SourcePath;
        }
      }
    } else if (env.InstallMode == IM_APPSERVER) {
      env.UserDestGiven = false;
    }

    // A workstation of a server installation.
    if (env.Local && env.InstallMode == IM_NETWORK) {
      if (SiProfileItem* item = pScript->GetInstallationInfo()) {
        std::string folder = GetValue(item, "__empty__");
        std::string database = setup::Join(folder, "instdb.ins");
        if (folder != "__empty__" && setup::IsFile(database)) {
          std::string why;
          if (!setup::IsTrustedDatabase(database, &why) || !ReadScript(database)) {
            if (!IsResponseMode()) {
              SetupBoxes::Error(String(), ResString(4017));
              return false;
            }
            critical->Error(Critical::WORKSTATIONDB, database);
            return false;
          }
          std::string serverLanguages = record->Languages;
          record = pScript->GetInstallation();
          env.InstallPath = env.DestPath = folder;
          env.NewInstallation = false;
          if (record) {
            env.InstallMode = record->Mode;
            env.ScriptFlag = (record->Flags & 0x40) != 0;
            if (record->Languages.empty() && !serverLanguages.empty()) {
              record->Languages = serverLanguages;
              env.SetUILanguage(uint16_t(std::atoi(record->Languages.c_str())));
            }
          }
        } else {
          env.NewInstallation = true;
          env.ScriptFlag = false;
          env.DestPath = folder;
          workstation = true;
        }
      } else {
        workstation = true;
      }
      if (workstation && env.NewInstallation && env.InstallMode == IM_NETWORK) pScript->PrepareForLocalInstallation();
    }
  }

  // 5. Where a new installation goes.
  SiCompiledScript* languageSource = pScript.get();
  if (env.NewInstallation) {
    if (env.InstallMode == IM_PATCH) {
      SiProfileItem* item = pScript->GetInstallationInfo();
      std::string folder = item ? SiHelp::IsVersionAlreadyInstalled(*item) : std::string();
      if (folder.empty() && item) {
        item->SetProperty("Key", "DavoDarez 6.0");
        folder = SiHelp::IsVersionAlreadyInstalled(*item);
      }
      if (folder.empty()) folder = aDestParam;
      std::string base;
      for (int round = 0;; ++round) {
        if (round > 4) {
          critical->Error(Critical::INSTALLINFO, "no patch base in " + folder);
          return false;
        }
        std::string database;
        if (folder.empty() || !FindDatabase(setup::Join(folder, "program"), &database)) {
          critical->Error(Critical::INSTALLINFO, "no installation to patch in " + folder);
          return false;
        }
        pOldScript = std::make_unique<SiCompiledScript>();
        const SiInstallation* old = nullptr;
        if (!ReadScript(database, pOldScript.get()) || !(old = pOldScript->GetInstallation())) {
          critical->Error(Critical::INSTALLINFO, database);
          return false;
        }
        env.ProductName = old->ProductName;
        env.ProductVersion = old->ProductVersion;
        if (old->PatchLevel != 0 && record && old->PatchLevel >= record->PatchLevel) {
          String text = PatchResString(1030);
          if (!IsResponseMode()) {
            String title = setup::ToUnicode(env.DisplayName);
            title += sal_Unicode(' ');
            title += PatchResString(2006);
            SetupBoxes::Error(title, text);
            SetupExit(0);
          }
          critical->Error(Critical::PATCHINSTALLED, setup::FromUnicode(text));
          return false;
        }
        if (old->Mode == IM_LOCAL) {
          env.Local = true;
          base = old->DestPath;
          break;
        }
        if (old->Mode == IM_NETWORK) {
          env.Local = false;
          base = old->DestPath;
          break;
        }
        env.Local = false;
        env.WorkstationPath = old->DestPath;
        folder = old->SourcePath;
      }
      env.InstallPath = env.DestPath = base;
      env.SetProductName(env.ProductName, env.ProductVersion);
      languageSource = pOldScript.get();
    } else {
      env.DestPath = env.UserDestGiven && !aDestParam.empty()
                         ? aDestParam
                         : env.GetDefaultDestPath(workstation, record ? record->DestPath : std::string());
    }
  }

  // 6. The version registry is needed for every later step.
  if (!pScript->GetInstallationInfo()) {
    if (!IsResponseMode()) {
      SetupBoxes::Error(String(), String::CreateFromAscii("INSTALL_INFO\nis missing!"));
      return false;
    }
    critical->Error(Critical::INSTALLINFO, "INSTALL_INFO is missing");
    return false;
  }

  // 7. The script's follow-up program, for a new local installation.
  record = pScript->GetInstallation();
  if (env.NewInstallation && env.Local && record && !record->FollowProgram.empty()) {
    std::string program = record->FollowProgram;
    if (!setup::IsFile(program)) program = setup::Join(env.SourcePath, record->FollowProgram);
    if (setup::IsFile(program)) {
      program = Absolute(program);
      if (program.find(' ') != std::string::npos) program = "'" + program + "'";
      env.FollowApps.push_back(program);
    }
  }

  // 8. Languages.
  const SiInstallation* languages = languageSource ? languageSource->GetInstallation() : nullptr;
  env.Languages.clear();
  if (languages) {
    for (uint16_t number : LanguageNumbers(languages->Languages)) {
      SiLanguage language;
      language.nLanguage = number;
      languages->IsLanguageInstalled(number, &language.bSelected, &language.bSecond);
      bool installed = language.bSelected;
      if (env.Local) language.bSelected = language.bSecond = bLanguageGiven && nLanguage == number;
      if (env.ServerSource && env.Local && !installed) continue;
      env.Languages.push_back(language);
    }
  }

  // 9. The script's pre-selection.
  if (env.NewInstallation) {
    if (const SiProcedure* preselect = pScript->FindPreSelectProc()) {
      if (env.UserInterface) {
        vos::LockGuard guard(Application::GetSolarMutex());
        SiBasic(pScript.get()).Call(*preselect);
      } else {
        SiBasic(pScript.get()).Call(*preselect);
      }
    }
  }
  return true;
}

bool SetupApp::GetValue(const std::string& line, const char* key, std::string& value) {
  size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  std::string left = line.substr(0, eq);
  size_t first = left.find_first_not_of(" \t");
  size_t last = left.find_last_not_of(" \t\r");
  if (first == std::string::npos || left.substr(first, last - first + 1) != key) return false;
  std::string right = line.substr(eq + 1);
  size_t b = right.find_first_not_of(" \t\r");
  size_t e = right.find_last_not_of(" \t\r");
  right = b == std::string::npos ? std::string() : right.substr(b, e - b + 1);
  while (!right.empty() && right.back() == ';') right.pop_back();
  while (!right.empty() && (right.back() == ' ' || right.back() == '\t')) right.pop_back();
  if (!right.empty() && right.front() == '"') right.erase(0, 1);
  if (!right.empty() && right.back() == '"') right.pop_back();
  value = right;
  return true;
}

std::string SetupApp::GetValue(const SiProfileItem* item, const std::string& fallback) const {
  return item ? SiHelp::GetValue(*item, fallback) : fallback;
}

void SetupApp::SimpleFindAndReadScript() {
  SiEnvironment& env = *pEnv;
  std::string script;
  if (!FindDatabase(env.StartPath, &script)) {
    if (env.BigArchive) {
      ArchDirectory archive;
      if (!archive.SetArchFile(Absolute(aSourceParam)) || !archive.GetFile("setup.ins", env.StartPath)) return;
    }
    script = env.StartPath + "setup.ins";
    if (!setup::IsFile(script) && !aSourceParam.empty()) script = setup::Join(aSourceParam, "setup.ins");
    if (!setup::IsFile(script)) return;
  }
  std::string bytes, error;
  // The header lies within the first few lines; no need to read a large file whole.
  std::ifstream in(script, std::ios::binary);
  bytes.resize(22 * 4096);
  in.read(bytes.data(), std::streamsize(bytes.size()));
  bytes.resize(size_t(in.gcount()));
  setup::ScriptHeader header;
  if (!setup::ReadScriptHeader(bytes, &header)) return;
  if (header.hasName) env.ProductName = header.productName;
  if (header.hasVersion) env.ProductVersion = header.productVersion;
  if (header.patch) {
    env.InstallMode = IM_PATCH;
    if (pPatchResMgr) aPatchName = PatchResString(2007);
  }
  if (!env.ProductName.empty()) env.SetProductName(env.ProductName, env.ProductVersion);
}

std::string SetupApp::GetUpdateDestURL() const {
  if (aUpdatePath.empty()) return std::string();
  return "file://" + Absolute(aUpdatePath);
}

void SetupApp::CheckForUpdate() {
  SiEnvironment& env = *pEnv;
  if (!pScript || !env.NewInstallation || env.ResponseRun) return;
  const SiInstallation* record = pScript->GetInstallation();
  SiProfileItem* item = pScript->GetInstallationInfo();
  if (!record) return;
  int32_t newMode = 0, oldMode = 0;
  std::string list = record->OldVersions;
  size_t start = 0;
  bool found = false;
  while (start <= list.size() && !found) {
    size_t end = list.find(';', start);
    std::string name = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? list.size() + 1 : end + 1;
    if (name.empty()) continue;
    std::string folder = aUpdatePath.empty() ? std::string() : Absolute(aUpdatePath);
    if (folder.empty() && item) folder = SiHelp::FindInstallation(*item, name);
    if (folder.empty() && name.rfind("Adabas D", 0) == 0) {
      const char* root = std::getenv("DBROOT");
      if (root && *root) folder = root;
    }
    if (folder.empty()) continue;
    auto old = std::make_unique<SiCompiledScript>();
    bool opened = false;
    for (const char* sub : {"program/", "", "adabas/"}) {
      std::string database = WithSlash(folder) + sub + "instdb.ins";
      std::string why;
      if (!setup::IsFile(database)) continue;
      if (!setup::IsTrustedDatabase(database, &why)) {
        std::fprintf(stderr, "setup: %s is not used: %s\n", database.c_str(), why.c_str());
        continue;
      }
      opened = true;
      if (!ReadScript(database, old.get())) return;
      break;
    }
    if (!opened || !old->GetInstallation()) continue;
    const SiInstallation* oldRecord = old->GetInstallation();
    bool counts = name.rfind("Adabas D", 0) == 0
                      ? setup::isDBVersionOlder(record->ProductVersion)
                      : name.find(oldRecord->ProductName) != std::string::npos &&
                            name.find(oldRecord->ProductVersion) != std::string::npos;
    if (!counts) return;
    newMode = env.InstallMode == IM_NONE ? (env.Local ? IM_LOCAL : IM_NETWORK)
              : (env.InstallMode == IM_NETWORK && env.Local) ? IM_WORKSTATION : 0;
    oldMode = oldRecord->Mode;
    if (oldRecord->Languages.find(record->Languages) == std::string::npos) env.LanguageMismatch = true;
    env.UpdateFound = true;
    env.InstallPath = folder;
    if (oldMode != IM_WORKSTATION) {
      pOldScript = std::move(old);
      found = true;
    } else if (newMode == IM_WORKSTATION) {
      env.InstallType = 4;
      if (oldRecord->SourcePath == env.SourcePath) env.SameServer = true;
      pOldScript = std::move(old);
      found = true;
    } else {
      std::string server = WithSlash(oldRecord->SourcePath) + "program/instdb.ins";
      auto serverScript = std::make_unique<SiCompiledScript>();
      std::string why;
      if (setup::IsFile(server) && setup::IsTrustedDatabase(server, &why) && ReadScript(server, serverScript.get()) &&
          serverScript->GetInstallation()) {
        env.InstallPath = oldRecord->SourcePath;
        oldMode = serverScript->GetInstallation()->Mode;
        pOldScript = std::move(serverScript);
        found = true;
      } else {
        env.UpdateFound = false;
      }
    }
  }
  if (!found) return;
  if (newMode != oldMode) env.SetUpdateError(newMode, oldMode);
  bool definite = true;
  if (!setup::ProbeWritable(env.InstallPath, &definite)) env.ReadOnlyDest = true;
}

void SetupApp::PrepareLanguageContext() {
  SiEnvironment& env = *pEnv;
  const SiInstallation* record = pScript ? pScript->GetInstallation() : nullptr;
  env.ResponseLanguages.clear();
  for (const SiLanguage& language : env.Languages) {
    bool installed = !env.ServerSource && record && record->IsLanguageInstalled(language.nLanguage);
    if (installed || language.bSelected) {
      SiLanguage copy = language;
      if (record && language.nLanguage == record->DefaultLanguage) copy.nLanguage = 0xFFFF;
      env.ResponseLanguages.push_back(copy);
    }
  }
  if (env.InstallType == 5 && record) {
    for (uint16_t number : LanguageNumbers(record->Languages)) {
      for (const SiLanguage& language : env.Languages) {
        if (language.nLanguage != number) continue;
        bool installed1 = false, installed2 = false;
        record->IsLanguageInstalled(number, &installed1, &installed2);
        if (language.bSelected != installed1) {
          LanguageContext context{number, language.bSelected};
          language.bSelected ? env.AddSwitchContextInstall(context) : env.AddSwitchContextDelete(context);
        }
        if (language.bSecond != installed2) {
          LanguageContext context{number, language.bSecond};
          language.bSecond ? env.AddSwitchContextInstall(context) : env.AddSwitchContextDelete(context);
        }
      }
    }
  }
  if (pScript && pScript->GetInstallation()) pScript->GetInstallation()->SetInstalledLanguages(env);
}
