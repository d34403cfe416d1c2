#include <setup/agenda.hxx>

#include <setup/archive.hxx>
#include <setup/customaction.hxx>
#include <setup/environment.hxx>
#include <setup/fileutil.hxx>
#include <setup/script.hxx>
#include <setup/sihelp.hxx>

#include <tools/config.hxx>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

namespace {

// Where the installation's components are registered, below its destination.
constexpr char kServicesFile[] = "program/services.ini";
constexpr char kServicesGroup[] = "Components";
constexpr unsigned kFolderMode = 0755;

std::vector<std::string> SplitMembers(const std::string& list) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find(';', start);
    std::string name = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (ArchDirectory::IsSafeName(name)) names.push_back(name);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return names;
}

ByteString Bytes(const std::string& text) { return ByteString(text.c_str()); }
String PathText(const std::string& path) { return String(Bytes(path), RTL_TEXTENCODING_UTF8); }

bool Selected(const SiModule& m) { return m.Selected; }
bool Installed(const SiModule& m) { return m.Installed; }
bool Added(const SiModule& m) { return m.Selected && !m.Installed; }
bool LeftOut(const SiModule& m) { return m.Installed && !m.Selected; }

}  // namespace

SiAgenda::SiAgenda(SiAgendaCallback* callback, const Link& hideHdl, uint16_t language, SiEnvironment* env)
    : env_(env), callback_(callback ? callback : new SiAgendaCallback), hideHdl_(hideHdl), language_(language) {}

SiAgenda::~SiAgenda() = default;

void SiAgenda::SetCallback(SiAgendaCallback* callback) { callback_.reset(callback ? callback : new SiAgendaCallback); }

void SiAgenda::SetAbort() {
  // Once every action is done the run is complete; closing it is not undone.
  if (state_.load() != STATE_CLOSING) abort_.store(true);
}

void SiAgenda::CreateForInstall(SiCompiledScript* script, int32_t mode, bool networkRecord) {
  script_ = script;
  kind_ = KIND_INSTALL;
  workstation_ = mode == IM_WORKSTATION && networkRecord;
  AddInstall(&Selected);
  AddRegistrations(&Selected);
}

void SiAgenda::CreateForUninstall(SiCompiledScript* script, int32_t) {
  script_ = script;
  kind_ = KIND_UNINSTALL;
  AddRemove(&Installed, true);
}

void SiAgenda::CreateForChange(SiCompiledScript* script, int32_t) {
  script_ = script;
  kind_ = KIND_CHANGE;
  AddRemove(&LeftOut, false);
  AddInstall(&Added);
  AddRegistrations(&Selected);
}

void SiAgenda::CreateForRecover(SiCompiledScript* script) {
  script_ = script;
  kind_ = KIND_RECOVER;
  AddInstall(&Installed);
  AddRegistrations(&Installed);
}

namespace {

const SiModule* ModuleOf(const SiCompiledScript& script, const std::string& id) {
  return id.empty() ? script.GetRootModule() : script.FindModule(id);
}

bool Wanted(const SiCompiledScript& script, const std::string& moduleId, bool (*wanted)(const SiModule&)) {
  const SiModule* module = ModuleOf(script, moduleId);
  return module && wanted(*module);
}

}  // namespace

void SiAgenda::AddInstall(bool (*wanted)(const SiModule&)) {
  std::set<std::string> folders;
  std::vector<SiAction> copies;
  auto makeFolders = [&](const std::string& relative) {
    // Every folder on the way, outermost first, the destination itself included.
    if (folders.insert("").second) actions_.push_back({ACT_MAKEFOLDER});
    for (size_t end = relative.find('/');; end = relative.find('/', end + 1)) {
      std::string partial = relative.substr(0, end);
      if (!partial.empty() && folders.insert(partial).second) actions_.push_back({ACT_MAKEFOLDER, partial});
      if (end == std::string::npos) break;
    }
  };
  for (const auto& file : script_->Files()) {
    if (file->Removed || (workstation_ && !file->Workstation) || !Wanted(*script_, file->ModuleId, wanted)) continue;
    std::string relative;
    script_->RelativeFolder(file->DirectoryId, &relative);
    makeFolders(relative);
    SiAction copy{file->IsArchive ? ACT_UNPACK : ACT_COPY, relative, file->Name};
    copy.pFile = file.get();
    copies.push_back(copy);
  }
  if (workstation_) {
    actions_.insert(actions_.end(), copies.begin(), copies.end());
    return;
  }
  for (const auto& custom : script_->CustomActions()) {
    if (custom->Kind != "INSTALL" || !Wanted(*script_, custom->ModuleId, wanted)) continue;
    SiAction action{ACT_CUSTOM, "", custom->Program};
    action.pCustom = custom.get();
    copies.push_back(action);
  }
  actions_.insert(actions_.end(), copies.begin(), copies.end());
}

void SiAgenda::AddRegistrations(bool (*installedAfter)(const SiModule&)) {
  if (!workstation_) {
    // Rebuilt whenever the run changed what is installed.
    for (const auto& help : script_->HelpIndexes()) {
      if (!Wanted(*script_, help->ModuleId, installedAfter)) continue;
      std::string relative;
      script_->RelativeFolder(help->DirectoryId, &relative);
      SiAction action{ACT_BUILDHELP, relative, help->Name};
      action.pHelp = help.get();
      actions_.push_back(action);
    }
  }
  actions_.push_back({ACT_WRITECONFIG});
  if (workstation_) return;
  for (const auto& component : script_->UnoComponents()) {
    if (!Wanted(*script_, component->ModuleId, installedAfter)) continue;
    const SiFile* file = script_->Find<SiFile>(component->FileId);
    std::string relative;
    script_->RelativeFolder(file->DirectoryId, &relative);
    SiAction action{ACT_REGISTERUNO, relative, file->Name};
    action.pComponent = component.get();
    actions_.push_back(action);
  }
}

void SiAgenda::AddRemove(bool (*wanted)(const SiModule&), bool whole) {
  std::set<std::string> folders;
  auto noteFolders = [&](std::string relative) {
    for (; !relative.empty(); relative = setup::FolderOf(relative)) folders.insert(relative);
  };
  for (const auto& custom : script_->CustomActions()) {
    if (custom->Kind != "REMOVE" || !Wanted(*script_, custom->ModuleId, wanted)) continue;
    SiAction action{ACT_CUSTOM, "", custom->Program};
    action.pCustom = custom.get();
    actions_.push_back(action);
  }
  for (const auto& component : script_->UnoComponents()) {
    if (!Wanted(*script_, component->ModuleId, wanted)) continue;
    SiAction action{ACT_UNREGISTER, "", component->Id};
    action.pComponent = component.get();
    actions_.push_back(action);
  }
  for (const auto& help : script_->HelpIndexes()) {
    if (!Wanted(*script_, help->ModuleId, wanted)) continue;
    std::string relative;
    script_->RelativeFolder(help->DirectoryId, &relative);
    actions_.push_back({ACT_DELETE, relative, help->Name});
    noteFolders(relative);
  }
  for (const auto& file : script_->Files()) {
    if (file->Removed || !Wanted(*script_, file->ModuleId, wanted)) continue;
    std::string relative;
    script_->RelativeFolder(file->DirectoryId, &relative);
    if (file->IsArchive) {
      for (const std::string& member : SplitMembers(file->Members)) {
        actions_.push_back({ACT_DELETE, relative, member, file.get()});
        noteFolders(setup::Join(relative, setup::FolderOf(member)));
      }
    } else {
      actions_.push_back({ACT_DELETE, relative, file->Name, file.get()});
    }
    noteFolders(relative);
  }
  if (whole && !script_->UnoComponents().empty()) {
    actions_.push_back({ACT_DELETE, setup::FolderOf(kServicesFile), "services.ini"});
    noteFolders(setup::FolderOf(kServicesFile));
  }
  // Deepest folders first; only empty ones go, so nothing the user put there is lost.
  std::vector<std::string> ordered(folders.begin(), folders.end());
  std::sort(ordered.begin(), ordered.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  for (const std::string& folder : ordered) actions_.push_back({ACT_REMOVEFOLDER, folder});
  if (whole) actions_.push_back({ACT_UNREGISTER});
}

void SiAgenda::Report(SiActionType type, const std::string& item) {
  size_t count = std::max<size_t>(actions_.size(), 1);
  callback_->ProgressAction(type, static_cast<unsigned short>(current_ * 100 / count), Bytes(item));
}

int SiAgenda::OpenSource(SiAction& action, bool* aborted, uint64_t* size, unsigned* mode) {
  *aborted = false;
  while (true) {
    // Asked anew each time: the callback may have pointed the source somewhere else.
    std::string source = workstation_ ? setup::Join(env_->SourcePath, setup::Join(action.DirName, action.FileName))
                                      : setup::Join(env_->SourcePath, action.pFile->Source);
    int fd = setup::OpenRegularFile(source, size, mode);
    if (fd >= 0) return fd;
    int answer = callback_->ChangeDisk(Bytes(source), 0, Bytes(env_->DisplayName));
    if (answer == 1) {
      SetAbort();
      *aborted = true;
      return -1;
    }
    if (answer != 0) return -1;
  }
}

bool SiAgenda::CarryCopy(SiAction& action) {
  std::string target = setup::Join(setup::Join(env_->DestPath, action.DirName), action.FileName);
  Report(ACT_COPY, action.FileName);
  struct stat st;
  if (::lstat(target.c_str(), &st) == 0 && !callback_->OverwriteFile(Bytes(target), action.pFile)) return true;
  ArchDirectory* archive = env_->BigArchive && !workstation_ ? env_->GetArchive() : nullptr;
  if (archive) {
    if (const ArchDirectory::Member* member = archive->FindMember(action.pFile->Source)) {
      if (archive->ExtractTo(*member, target)) return true;
      action.Error = archive->GetError();
      return false;
    }
    SiFindArchProc findArch = env_->GetFindArch();
    const char* folder = findArch ? findArch(archive, action.pFile->Source.c_str()) : nullptr;
    if (!folder) {
      action.Error = archive->GetArchFile() + " lacks " + action.pFile->Source;
      return false;
    }
    return setup::CopyFile(setup::Join(folder, action.pFile->Source), target, &action.Error);
  }
  bool aborted = false;
  uint64_t size = 0;
  unsigned mode = 0;
  int fd = OpenSource(action, &aborted, &size, &mode);
  if (fd < 0) {
    if (!aborted) return true;  // skipped
    action.Error = "the medium lacks " + action.pFile->Source;
    return false;
  }
  bool ok = setup::CopyIntoFile(fd, 0, size, target, mode, &action.Error);
  ::close(fd);
  return ok;
}

bool SiAgenda::CarryUnpack(SiAction& action) {
  Report(ACT_UNPACK, action.FileName);
  std::string source, extracted;
  ArchDirectory* big = env_->BigArchive ? env_->GetArchive() : nullptr;
  const ArchDirectory::Member* packed = big ? big->FindMember(action.pFile->Source) : nullptr;
  if (packed) {
    // An archive inside the medium's big archive is taken out beside its target first.
    extracted = setup::Join(setup::Join(env_->DestPath, action.DirName), "." + action.FileName + ".part");
    if (!big->ExtractTo(*packed, extracted)) {
      action.Error = big->GetError();
      return false;
    }
    source = extracted;
  } else {
    bool aborted = false;
    int fd = OpenSource(action, &aborted, nullptr, nullptr);
    if (fd < 0) {
      if (!aborted) return true;
      action.Error = "the medium lacks " + action.pFile->Source;
      return false;
    }
    ::close(fd);
    source = setup::Join(env_->SourcePath, action.pFile->Source);
  }
  struct Leftover {
    std::string path;
    ~Leftover() {
      if (!path.empty()) ::unlink(path.c_str());
    }
  } leftover{extracted};
  ArchDirectory archive;
  std::vector<std::string> written;
  bool ok = archive.SetArchFile(source) && archive.ExtractAll(setup::Join(env_->DestPath, action.DirName), &written);
  std::string members;
  for (const std::string& name : written) members += (members.empty() ? "" : ";") + name;
  action.pFile->Members = members;
  if (!ok) action.Error = archive.GetError();
  return ok;
}

bool SiAgenda::CarryHelp(SiAction& action) {
  callback_->StartCompileHelp();
  Report(ACT_BUILDHELP, "");
  std::string folder = setup::Join(env_->DestPath, action.DirName);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::vector<std::string> names;
  for (const auto& file : script_->Files())
    if (file->DirectoryId == action.pHelp->DirectoryId && setup::IsFile(setup::Join(folder, file->Name)))
      names.push_back(file->Name);
  std::sort(names.begin(), names.end());
  std::string index;
  for (const std::string& name : names) index += name + "\n";
  bool ok = setup::WriteNewFile(setup::Join(folder, action.FileName), index, &action.Error);
  // The same step once more, now done: the report shows it on the same line.
  Report(ACT_BUILDHELP, "");
  callback_->EndCompileHelp();
  return ok;
}

bool SiAgenda::CarryCustom(SiAction& action) {
  Report(ACT_CUSTOM, action.FileName);
  // Asked while the installer's window still shows; held only for the program's start,
  // never in the action, a report or a message.
  ByteString password;
  if (action.pCustom->AdminPassword) password = callback_->GetAdminPassword();
  hideHdl_.Call(this);
  SiModule* module = script_->FindModule(action.pCustom->ModuleId);
  SiCustomAction custom(this, module, action.pCustom->Id, env_->SourcePath, false, false, action.pCustom, script_);
  bool ok = custom.Run(env_, action.pCustom->AdminPassword ? &password.str() : nullptr);
  setup::Wipe(password);
  hideHdl_.Call(nullptr);
  if (!ok) action.Error = custom.GetError();
  return ok;
}

bool SiAgenda::CarryRegisterUno(SiAction& action) {
  callback_->StartRegisterUNO();
  Report(ACT_REGISTERUNO, action.FileName);
  std::string relative = setup::Join(action.DirName, action.FileName);
  bool ok = setup::IsFile(setup::Join(env_->DestPath, relative));
  if (ok) {
    std::string services = setup::Join(env_->DestPath, kServicesFile);
    ::mkdir(setup::FolderOf(services).c_str(), kFolderMode);
    Config config(PathText(services));
    config.SetGroup(kServicesGroup);
    config.WriteKey(Bytes(action.pComponent->Id), Bytes(relative));
    ok = config.Flush();
    if (!ok) action.Error = "cannot write " + services;
  } else {
    action.Error = relative + " is not installed";
  }
  callback_->EndRegisterUNO();
  return ok;
}

bool SiAgenda::Carry(SiAction& action) {
  action.Error.clear();
  std::string folder = setup::Join(env_->DestPath, action.DirName);
  std::string target = setup::Join(folder, action.FileName);
  switch (action.Type) {
    case ACT_MAKEFOLDER:
      Report(ACT_MAKEFOLDER, folder);
      if (::mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST) {
        action.Error = "cannot make " + folder + ": " + std::strerror(errno);
        return false;
      }
      if (!setup::IsFolder(folder)) {
        action.Error = folder + " is not a folder";
        return false;
      }
      return true;
    case ACT_COPY:
      return CarryCopy(action);
    case ACT_UNPACK:
      return CarryUnpack(action);
    case ACT_BUILDHELP:
      return CarryHelp(action);
    case ACT_CUSTOM:
      return CarryCustom(action);
    case ACT_REGISTERUNO:
      return CarryRegisterUno(action);
    case ACT_WRITECONFIG: {
      callback_->StartRegister();
      Report(ACT_WRITECONFIG, "");
      bool ok = true;
      if (const SiProfileItem* item = script_->GetInstallationInfo()) ok = SiHelp::SetValue(*item, env_->DestPath);
      if (!ok) action.Error = "cannot write the version registry " + script_->GetInstallationInfo()->ConfigPath();
      callback_->EndRegister();
      return ok;
    }
    case ACT_DELETE:
      Report(ACT_DELETE, action.FileName);
      if (::unlink(target.c_str()) == 0 || errno == ENOENT) return true;
      action.Error = "cannot remove " + target + ": " + std::strerror(errno);
      return false;
    case ACT_REMOVEFOLDER:
      Report(ACT_REMOVEFOLDER, folder);
      ::rmdir(folder.c_str());  // a folder that still holds something stays
      return true;
    case ACT_UNREGISTER: {
      Report(ACT_UNREGISTER, "");
      if (action.pComponent) {
        std::string services = setup::Join(env_->DestPath, kServicesFile);
        if (!setup::IsFile(services)) return true;
        Config config(PathText(services));
        config.SetGroup(kServicesGroup);
        config.DeleteKey(Bytes(action.pComponent->Id));
        return config.Flush();
      }
      const SiProfileItem* item = script_->GetInstallationInfo();
      if (!item || SiHelp::SetValue(*item, std::string())) return true;
      action.Error = "cannot write the version registry " + item->ConfigPath();
      return false;
    }
    case ACT_NONE:
    case ACT_CALLPROCEDURE:
    case ACT_REGISTERCONFIG:
      return true;
  }
  return true;
}

void SiAgenda::Close() {
  state_.store(STATE_CLOSING);
  if (!abort_.load()) {
    for (const auto& module : script_->Modules()) {
      switch (kind_) {
        case KIND_INSTALL: module->Installed = module->Installed || module->Selected; break;
        case KIND_CHANGE: module->Installed = module->Selected; break;
        case KIND_UNINSTALL: module->Installed = false; break;
        case KIND_RECOVER: case KIND_NONE: break;
      }
    }
  }
  // One sync for the whole run rather than one per file: the database written next
  // describes files that are then on disk.
  if (setup::IsFolder(env_->DestPath)) setup::SyncFileSystem(env_->DestPath);
  callback_->ProgressTransfer(100);
  state_.store(STATE_DONE);
}

bool SiAgenda::Run(SiCompiledScript* script, int32_t) {
  if (script) script_ = script;
  state_.store(STATE_RUNNING);
  ArchDirectory* archive = env_->BigArchive ? env_->GetArchive() : nullptr;
  if (archive && !setup::IsFile(archive->GetArchFile()) && !callback_->RequestBigFile(Bytes(env_->DisplayName)))
    SetAbort();
  for (current_ = 0; current_ < actions_.size() && !abort_.load(); ++current_) {
    SiAction& action = actions_[current_];
    while (!Carry(action) && !abort_.load()) {
      int answer = action.Type == ACT_REGISTERUNO ? callback_->ErrorRegisterUnoComponent(Bytes(action.FileName))
                                                  : callback_->ExecutionError(&action);
      if (answer == 2) continue;
      if (answer == 1) SetAbort();
      break;
    }
  }
  bool aborted = abort_.load();
  Close();
  return !aborted;
}

void ThreadExecuter::run() {
  result_.store(agenda_->Run(data_.pScript, data_.SubMode));
  if (application_) application_->PostUserEvent(kEventCloseInstallation);
}
