#include <setup/responsefile.hxx>

#include <setup/environment.hxx>
#include <setup/fileutil.hxx>
#include <setup/script.hxx>
#include <tools/config.hxx>

namespace {
String PathText(const std::string& path) { return String(ByteString(path.c_str()), RTL_TEXTENCODING_UTF8); }
}

bool ResponseFile::Read() {
  if (env_->ResponsePath.empty() || !setup::IsFile(env_->ResponsePath)) return false;
  Config config(PathText(env_->ResponsePath));
  if (!config.HasGroup("Installation")) return false;
  config.SetGroup("Installation");
  Destination = config.ReadKey("Destination").str();
  Action = config.ReadKey("Action", "install").str();
  if (Action != "install" && Action != "uninstall" && Action != "repair" && Action != "modify") return false;
  if (!Destination.empty()) env_->DestPath = Destination;
  Modules.clear();
  if (config.HasGroup("Modules")) {
    config.SetGroup("Modules");
    for (sal_uInt16 i = 0; i < config.GetKeyCount(); ++i)
      Modules[config.GetKeyName(i).str()] = config.ReadKey(i).ToInt32() != 0;
  }
  if (script_) {
    for (const auto& [id, chosen] : Modules)
      if (SiModule* module = script_->FindModule(id)) module->Selected = chosen;
  }
  SelectionDone = !Modules.empty();
  return true;
}

bool ResponseFile::Write(const std::string& path) {
  Config config(PathText(path));
  config.SetGroup("Installation");
  config.WriteKey("Destination", ByteString(env_->DestPath.c_str()));
  config.WriteKey("Action", ByteString(Action.c_str()));
  if (script_) {
    config.SetGroup("Modules");
    for (const auto& module : script_->Modules()) config.WriteKey(ByteString(module->Id.c_str()), module->Selected ? "1" : "0");
  }
  return config.Flush();
}

unsigned long ResponseFile::ProcessEvents() const {
  if (Action == "modify") return 53;
  if (Action == "uninstall") return 54;
  if (Action == "repair") return 55;
  return 52;
}
