#include <setup/agenda.hxx>

#include <setup/archive.hxx>
#include <setup/critical.hxx>
#include <setup/environment.hxx>
#include <setup/fileutil.hxx>
#include <setup/script.hxx>
#include <setup/sihelp.hxx>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

namespace {

bool ModuleWanted(const SiCompiledScript& script, const SiFile& file, bool (*test)(const SiModule&)) {
  if (file.ModuleId.empty()) {
    const SiModule* root = script.GetRootModule();
    return root ? test(*root) : true;
  }
  SiModule* module = const_cast<SiCompiledScript&>(script).FindModule(file.ModuleId);
  return module && test(*module);
}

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

}  // namespace

SiAgenda::~SiAgenda() = default;

void SiAgenda::SetCallback(SiAgendaCallback* callback) { callback_.reset(callback); }

std::unique_ptr<SiAgenda> SiAgenda::CreateForInstall(SiCompiledScript* script, SiEnvironment* env) {
  std::unique_ptr<SiAgenda> agenda(new SiAgenda(script, env));
  agenda->AddInstall(false, false);
  return agenda;
}

std::unique_ptr<SiAgenda> SiAgenda::CreateForUninstall(SiCompiledScript* database, SiEnvironment* env) {
  std::unique_ptr<SiAgenda> agenda(new SiAgenda(database, env));
  agenda->AddRemove(false);
  return agenda;
}

std::unique_ptr<SiAgenda> SiAgenda::CreateForChange(SiCompiledScript* database, SiEnvironment* env) {
  std::unique_ptr<SiAgenda> agenda(new SiAgenda(database, env));
  agenda->AddRemove(true);
  agenda->AddInstall(true, false);
  return agenda;
}

std::unique_ptr<SiAgenda> SiAgenda::CreateForRecover(SiCompiledScript* database, SiEnvironment* env) {
  std::unique_ptr<SiAgenda> agenda(new SiAgenda(database, env));
  agenda->AddInstall(false, true);
  return agenda;
}

void SiAgenda::AddInstall(bool onlyNew, bool installedOnes) {
  std::set<std::string> folders;
  std::vector<SiAction> copies;
  for (const SiFile& file : script_->Files()) {
    bool wanted = installedOnes ? ModuleWanted(*script_, file, [](const SiModule& m) { return m.Installed; })
                  : onlyNew    ? ModuleWanted(*script_, file, [](const SiModule& m) { return m.Selected && !m.Installed; })
                               : ModuleWanted(*script_, file, [](const SiModule& m) { return m.Selected; });
    if (!wanted) continue;
    std::string relative;
    script_->RelativeFolder(file.DirectoryId, &relative);
    std::string folder = setup::Join(env_->DestPath, relative);
    // Every folder on the way, outermost first.
    std::string partial = env_->DestPath;
    if (folders.insert(partial).second) actions_.push_back({ACT_MAKEFOLDER, partial, "", nullptr});
    size_t start = 0;
    while (start < relative.size()) {
      size_t end = relative.find('/', start);
      partial = setup::Join(env_->DestPath, relative.substr(0, end));
      if (folders.insert(partial).second) actions_.push_back({ACT_MAKEFOLDER, partial, "", nullptr});
      if (end == std::string::npos) break;
      start = end + 1;
    }
    copies.push_back({file.IsArchive ? ACT_UNPACK : ACT_COPY, folder, file.Name, const_cast<SiFile*>(&file)});
  }
  actions_.insert(actions_.end(), copies.begin(), copies.end());
  actions_.push_back({ACT_REGISTER, env_->DestPath, "", nullptr});
}

void SiAgenda::AddRemove(bool onlyDeselected) {
  std::set<std::string> folders;
  for (const SiFile& file : script_->Files()) {
    bool wanted = onlyDeselected
                      ? ModuleWanted(*script_, file, [](const SiModule& m) { return m.Installed && !m.Selected; })
                      : ModuleWanted(*script_, file, [](const SiModule& m) { return m.Installed; });
    if (!wanted) continue;
    std::string relative;
    script_->RelativeFolder(file.DirectoryId, &relative);
    std::string folder = setup::Join(env_->DestPath, relative);
    if (file.IsArchive) {
      for (const std::string& member : SplitMembers(file.Members)) {
        actions_.push_back({ACT_DELETE, folder, member, const_cast<SiFile*>(&file)});
        for (std::string sub = setup::FolderOf(member); !sub.empty(); sub = setup::FolderOf(sub))
          folders.insert(setup::Join(folder, sub));
      }
    } else {
      actions_.push_back({ACT_DELETE, folder, file.Name, const_cast<SiFile*>(&file)});
    }
    for (std::string partial = relative; !partial.empty(); partial = setup::FolderOf(partial))
      folders.insert(setup::Join(env_->DestPath, partial));
  }
  // Deepest folders first; only empty ones go, so nothing the user put there is lost.
  std::vector<std::string> ordered(folders.begin(), folders.end());
  std::sort(ordered.begin(), ordered.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  for (const std::string& folder : ordered) actions_.push_back({ACT_REMOVEFOLDER, folder, "", nullptr});
  if (!onlyDeselected) actions_.push_back({ACT_UNREGISTER, env_->DestPath, "", nullptr});
}

bool SiAgenda::Carry(SiAction& action) {
  std::string why;
  int code = 0;
  std::string target = setup::Join(action.folder, action.file);
  switch (action.type) {
    case ACT_MAKEFOLDER:
      if (::mkdir(action.folder.c_str(), 0755) != 0 && errno != EEXIST) {
        code = Critical::FOLDER;
        why = "cannot make " + action.folder + ": " + std::strerror(errno);
      } else if (!setup::IsFolder(action.folder)) {
        code = Critical::FOLDER;
        why = action.folder + " is not a folder";
      } else {
        done_.push_back(action.folder);
      }
      break;
    case ACT_COPY: {
      std::string source = setup::Join(env_->SourcePath, action.pFile->Source);
      std::string bytes;
      while (!setup::IsFile(source)) {
        if (!callback_ || !callback_->ChangeDisk(source)) {
          code = Critical::DISK;
          why = "the medium lacks " + source;
          break;
        }
      }
      if (code) break;
      if (!setup::ReadWholeFile(source, &bytes, &why) || !setup::WriteNewFile(target, bytes, &why)) {
        code = Critical::COPY;
      } else {
        done_.push_back(target);
      }
      break;
    }
    case ACT_UNPACK: {
      std::string source = setup::Join(env_->SourcePath, action.pFile->Source);
      ArchDirectory archive;
      std::vector<std::string> written;
      if (!setup::IsFile(source)) {
        code = Critical::DISK;
        why = "the medium lacks " + source;
      } else if (!archive.SetArchFile(source) || !archive.ExtractAll(action.folder, &written)) {
        code = Critical::UNPACK;
        why = archive.GetError();
      }
      std::string members;
      for (const std::string& name : written) {
        members += (members.empty() ? "" : ";") + name;
        done_.push_back(setup::Join(action.folder, name));
      }
      action.pFile->Members = members;
      break;
    }
    case ACT_REGISTER:
    case ACT_UNREGISTER:
      if (SiProfileItem* item = script_->GetInstallationInfo()) {
        if (!SiHelp::SetValue(*item, action.type == ACT_REGISTER ? env_->DestPath : std::string())) {
          code = Critical::FOLDER;
          why = "cannot write the version registry " + item->ConfigPath();
        }
      }
      break;
    case ACT_DELETE:
      if (::unlink(target.c_str()) == 0 || errno == ENOENT) {
        done_.push_back(target);
      } else {
        code = Critical::FOLDER;
        why = "cannot remove " + target + ": " + std::strerror(errno);
      }
      break;
    case ACT_REMOVEFOLDER:
      if (::rmdir(action.folder.c_str()) == 0) done_.push_back(action.folder);
      break;
  }
  if (!code) return true;
  return callback_ && callback_->ExecutionError(action, code, why);
}

bool SiAgenda::Run() {
  state_.store(1);
  bool ok = true;
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (abort_.load()) {
      ok = false;
      break;
    }
    if (callback_) callback_->ActionStarted(actions_[i]);
    if (!Carry(actions_[i])) {
      ok = false;
      break;
    }
    if (callback_) callback_->Progress(int((i + 1) * 100 / actions_.size()));
  }
  state_.store(3);
  return ok && !abort_.load();
}
