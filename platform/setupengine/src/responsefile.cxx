#include <setup/responsefile.hxx>

#include <setup/environment.hxx>
#include <setup/fileutil.hxx>
#include <setup/script.hxx>
#include <tools/config.hxx>

#include <cstdio>

namespace {

String PathText(const std::string& path) { return String(ByteString(path.c_str()), RTL_TEXTENCODING_UTF8); }
ByteString Bytes(const std::string& text) { return ByteString(text.c_str()); }

const char* const kActions[] = {"install", "uninstall", "repair", "modify"};

std::string LanguageText(uint16_t number) {
  char text[8];
  std::snprintf(text, sizeof text, "%02u", unsigned(number));
  return text;
}

}  // namespace

bool ResponseFile::Read() { return Read(env_->ResponsePath); }

bool ResponseFile::Read(const std::string& path) {
  if (path.empty() || !setup::IsFile(path)) return false;
  Config config(PathText(path));
  if (!config.HasGroup("Installation")) return false;
  config.SetGroup("Installation");
  Destination = config.ReadKey("Destination").str();
  Action = config.ReadKey("Action", "install").str();
  bool known = false;
  for (const char* action : kActions) known |= Action == action;
  if (!known) return false;
  NewFile = config.ReadKey("NewFile").ToInt32() != 0;
  NewDestination = config.ReadKey("NewDestination").ToInt32() != 0;
  if (!Destination.empty()) env_->DestPath = Destination;

  const SiInstallation* record = script_ ? script_->GetInstallation() : nullptr;
  ByteString languages = config.ReadKey("Languages");
  if (!languages.IsEmpty()) {
    env_->ResponseLanguages.clear();
    for (StringLength i = 0; i < languages.GetTokenCount(','); ++i) {
      ByteString token = languages.GetToken(i, ',');
      token.EraseLeadingAndTrailingChars();
      if (!token.IsNumericAscii() || token.Len() > 5 || token.ToInt32() > 0xFFFF) continue;
      uint16_t number = uint16_t(token.ToInt32());
      if (record && number == record->DefaultLanguage) number = kDefaultLanguage;
      env_->ResponseLanguages.push_back({number, true, true});
    }
  }

  Modules.clear();
  if (config.HasGroup("Modules")) {
    config.SetGroup("Modules");
    for (sal_uInt16 i = 0; i < config.GetKeyCount(); ++i)
      Modules[config.GetKeyName(i).str()] = config.ReadKey(i).ToInt32() != 0;
  }
  if (script_) {
    // An installed product's choice starts from what it has.
    if (!env_->NewInstallation && script_->GetRootModule()) script_->GetRootModule()->Select(5);
    for (const auto& [id, chosen] : Modules)
      if (SiModule* module = script_->FindModule(id)) module->Selected = chosen;
  }
  SelectionDone = !Modules.empty();

  if (config.HasGroup("Workstations")) {
    config.SetGroup("Workstations");
    for (sal_uInt16 i = 0; i < config.GetKeyCount(); ++i) {
      auto workstation = std::make_unique<InitiateWorkstation>();
      workstation->Folder = config.GetKeyName(i).str();
      ByteString language = config.ReadKey(i);
      if (language.IsNumericAscii() && language.Len() <= 5 && language.ToInt32() <= 0xFFFF)
        workstation->nLanguage = uint16_t(language.ToInt32());
      if (!workstation->Folder.empty()) env_->Workstations.push_back(std::move(workstation));
    }
  }
  return true;
}

bool ResponseFile::Write(const std::string& path) {
  Config config(PathText(path));
  config.SetGroup("Installation");
  config.WriteKey("Destination", Bytes(Destination.empty() ? env_->DestPath : Destination));
  config.WriteKey("Action", Bytes(Action));
  std::string languages;
  const SiInstallation* record = script_ ? script_->GetInstallation() : nullptr;
  for (const SiLanguage& language : env_->Languages) {
    if (!language.bSelected) continue;
    uint16_t number = language.nLanguage == kDefaultLanguage && record ? record->DefaultLanguage : language.nLanguage;
    languages += (languages.empty() ? "" : ",") + LanguageText(number);
  }
  if (!languages.empty()) config.WriteKey("Languages", Bytes(languages));
  if (NewFile) config.WriteKey("NewFile", "1");
  if (NewDestination) config.WriteKey("NewDestination", "1");
  if (script_) {
    config.SetGroup("Modules");
    for (const auto& module : script_->Modules()) config.WriteKey(Bytes(module->Id), module->Selected ? "1" : "0");
  }
  if (!env_->Workstations.empty()) {
    config.SetGroup("Workstations");
    for (const auto& workstation : env_->Workstations)
      config.WriteKey(Bytes(workstation->Folder),
                      workstation->nLanguage == kDefaultLanguage ? ByteString() : Bytes(LanguageText(workstation->nLanguage)));
  }
  return config.Flush();
}

unsigned long ResponseFile::ProcessEvents() const {
  if (Action == "modify") return 53;
  if (Action == "uninstall") return 54;
  if (Action == "repair") return 55;
  if (env_->InstallMode == IM_PATCH) return 58;
  return env_->UpdateFound ? 44 : 52;
}
