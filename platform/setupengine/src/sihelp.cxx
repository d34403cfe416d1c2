#include <setup/sihelp.hxx>

#include <setup/environment.hxx>
#include <setup/fileutil.hxx>
#include <setup/script.hxx>
#include <tools/config.hxx>

#include <filesystem>
#include <map>
#include <vector>

namespace {

std::string ReadKey(const SiProfileItem& item, const std::string& key, const std::string& fallback) {
  std::string path = item.ConfigPath();
  if (path.empty() || !setup::IsFile(path)) return fallback;
  Config config(String(ByteString(path.c_str()), RTL_TEXTENCODING_UTF8));
  config.SetGroup(ByteString(item.Group.c_str()));
  ByteString value = config.ReadKey(ByteString(key.c_str()), ByteString(fallback.c_str()));
  return value.str();
}

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

void DumpModule(const SiModule& module, std::string& out) {
  out += "<li>" + Escape(module.Name.empty() ? module.Id : module.Name) + " <small>(" + Escape(module.Id) + ")</small>";
  if (!module.Children.empty()) {
    out += "\n<ul>\n";
    for (const SiModule* child : module.Children) DumpModule(*child, out);
    out += "</ul>\n";
  }
  out += "</li>\n";
}

}  // namespace

std::string SiHelp::IsVersionAlreadyInstalled(const SiProfileItem& item) {
  return item.Key.empty() ? std::string() : ReadKey(item, item.Key, "");
}

std::string SiHelp::FindInstallation(const SiProfileItem& item, const std::string& name) {
  return name.empty() ? std::string() : ReadKey(item, name, "");
}

std::string SiHelp::GetValue(const SiProfileItem& item, const std::string& fallback) {
  return item.Key.empty() ? fallback : ReadKey(item, item.Key, fallback);
}

bool SiHelp::SetValue(const SiProfileItem& item, const std::string& folder) {
  std::string path = item.ConfigPath();
  if (path.empty() || item.Key.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(setup::FolderOf(path), ec);
  Config config(String(ByteString(path.c_str()), RTL_TEXTENCODING_UTF8));
  config.SetGroup(ByteString(item.Group.c_str()));
  if (folder.empty())
    config.DeleteKey(ByteString(item.Key.c_str()));
  else
    config.WriteKey(ByteString(item.Key.c_str()), ByteString(folder.c_str()));
  return config.Flush();
}

bool SiHelp::ModuleDump(const SiCompiledScript& script, const std::string& path, std::string* error) {
  std::string out = "<html><head><meta charset=\"utf-8\"><title>modules</title></head><body>\n<ul>\n";
  if (const SiModule* root = script.GetRootModule()) DumpModule(*root, out);
  out += "</ul>\n</body></html>\n";
  return setup::WriteNewFile(path, out, error);
}

SiModuleSet* SiHelp::FindModuleSetByName(const SiEnvironment* env, const std::string& name) {
  if (!env) return nullptr;
  for (SiModuleSet* set : env->ModuleSets)
    if (set->Name == name || set->Id == name) return set;
  return nullptr;
}

namespace {

// Each module of a tree by id, and whether it is installed.
std::map<std::string, bool> InstalledById(const SiModule* root) {
  std::map<std::string, bool> installed;
  std::vector<const SiModule*> open;
  if (root) open.push_back(root);
  while (!open.empty()) {
    const SiModule* module = open.back();
    open.pop_back();
    installed.emplace(module->Id, module->Installed);
    open.insert(open.end(), module->Children.begin(), module->Children.end());
  }
  return installed;
}

template <class Visit>
void ForEach(SiModule* root, Visit visit) {
  std::vector<SiModule*> open;
  if (root) open.push_back(root);
  while (!open.empty()) {
    SiModule* module = open.back();
    open.pop_back();
    visit(*module);
    open.insert(open.end(), module->Children.begin(), module->Children.end());
  }
}

}  // namespace

void SiHelp::TransferSelection(const SiModule* oldRoot, SiModule* newRoot) {
  std::map<std::string, bool> old = InstalledById(oldRoot);
  ForEach(newRoot, [&](SiModule& module) {
    auto it = old.find(module.Id);
    if (it != old.end()) module.Selected = it->second;
  });
}

void SiHelp::SelectNewAdded(SiModule* newRoot, const SiModule* oldRoot) {
  std::map<std::string, bool> old = InstalledById(oldRoot);
  ForEach(newRoot, [&](SiModule& module) {
    if (!old.count(module.Id)) module.Selected = module.Default;
  });
}
