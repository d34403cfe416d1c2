#include <setup/database.hxx>

#include <setup/fileutil.hxx>
#include <setup/script.hxx>

#include "recordwriter.hxx"

namespace {

using namespace setup::record;

std::string Joined(const std::vector<std::string>& ids) {
  std::string out;
  for (const std::string& id : ids) out += (out.empty() ? "" : ";") + id;
  return out;
}

void Installation(std::string& out, const SiInstallation& in, int32_t mode, const std::string& source) {
  out += "Installation\n";
  Key(out, "ProductName", in.ProductName);
  Key(out, "ProductVersion", in.ProductVersion);
  if (mode) Key(out, "Mode", SiModeName(mode));
  Key(out, "ProductName2", in.ProductName2);
  Key(out, "ProductVersion2", in.ProductVersion2);
  Key(out, "ProductString1", in.ProductString1);
  Key(out, "ProductString2", in.ProductString2);
  Number(out, "Flags", in.Flags);
  Key(out, "SourcePath", source);
  Key(out, "DestPath", in.DestPath);
  Number(out, "DefaultLanguage", in.DefaultLanguage);
  Key(out, "Languages", in.Languages);
  Key(out, "SecondLanguages", in.SecondLanguages);
  Key(out, "InstalledLanguages", in.InstalledLanguages);
  Key(out, "UiProcedure", in.UiProcedure);
  Key(out, "FollowProgram", in.FollowProgram);
  Key(out, "OldVersions", in.OldVersions);
  Key(out, "VendorBitmap", in.VendorBitmap);
  Key(out, "LogoBitmap", in.LogoBitmap);
  Key(out, "ProductBitmap", in.ProductBitmap);
  Number(out, "PatchLevel", in.PatchLevel);
  Number(out, "Patched", in.Patched ? 1 : 0);
  out += "end\n";
}

std::string Declarations(const SiCompiledScript& script) {
  std::string out;
  if (const SiProfileItem* item = script.GetInstallationInfo()) {
    out += "InstallInfo\n";
    Key(out, "Folder", item->Folder);
    Key(out, "File", item->File);
    Key(out, "Group", item->Group);
    Key(out, "Key", item->Key);
    out += "end\n";
  }
  for (const auto& module : script.Modules()) {
    Begin(out, "Module", *module);
    Key(out, "Name", module->Name);
    Key(out, "Parent", module->ParentId);
    Number(out, "Default", module->Default ? 1 : 0);
    Number(out, "Installed", module->Installed ? 1 : 0);
    out += "end\n";
  }
  for (const auto& set : script.ModuleSets()) {
    Begin(out, "ModuleSet", *set);
    Key(out, "Name", set->Name);
    Key(out, "Modules", Joined(set->ModuleIds));
    out += "end\n";
  }
  for (const auto& directory : script.Directories()) {
    Begin(out, "Directory", *directory);
    Key(out, "Name", directory->Name);
    Key(out, "Parent", directory->ParentId);
    out += "end\n";
  }
  for (const auto& file : script.Files()) out += SiRecordText(*file);
  for (const auto& procedure : script.Procedures()) {
    Begin(out, "Procedure", *procedure);
    Key(out, "Kind", procedure->Kind);
    Number(out, "Result", procedure->Result ? 1 : 0);
    out += "end\n";
  }
  for (const auto& slide : script.Slides()) out += SiRecordText(*slide);
  for (const auto& action : script.CustomActions()) {
    Begin(out, "CustomAction", *action);
    Key(out, "Module", action->ModuleId);
    Key(out, "Program", action->Program);
    Key(out, "Arguments", action->Arguments);
    Key(out, "Kind", action->Kind);
    Flag(out, "AdminPassword", action->AdminPassword);
    out += "end\n";
  }
  for (const auto& help : script.HelpIndexes()) {
    Begin(out, "Help", *help);
    Key(out, "Module", help->ModuleId);
    Key(out, "Directory", help->DirectoryId);
    Key(out, "Name", help->Name);
    out += "end\n";
  }
  for (const auto& component : script.UnoComponents()) {
    Begin(out, "UnoComponent", *component);
    Key(out, "Module", component->ModuleId);
    Key(out, "File", component->FileId);
    out += "end\n";
  }
  return out;
}

}  // namespace

std::string SiDatabase::Text(const SiCompiledScript& script, int32_t mode, const std::string& source) {
  SiInstallation none;
  const SiInstallation* in = script.GetInstallation();
  std::string out;
  Installation(out, in ? *in : none, mode, source);
  return out + Declarations(script);
}

std::string SiDatabase::Text(const SiCompiledScript& script) {
  const SiInstallation* in = script.GetInstallation();
  return Text(script, in ? in->Mode : 0, in ? in->SourcePath : std::string());
}

bool SiDatabase::Create(const SiCompiledScript& script) { return setup::WriteNewFile(path_, Text(script), &error_); }

bool SiDatabase::Create(const SiCompiledScript& script, int32_t mode, const std::string& source, bool) {
  return setup::WriteNewFile(path_, Text(script, mode, source), &error_);
}
