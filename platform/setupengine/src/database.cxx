#include <setup/database.hxx>

#include <setup/environment.hxx>
#include <setup/fileutil.hxx>
#include <setup/script.hxx>

namespace {

void Key(std::string& out, const char* key, const std::string& value) {
  if (!value.empty()) out += std::string("  ") + key + " = " + SiQuote(value) + ";\n";
}

void Number(std::string& out, const char* key, unsigned long value) {
  out += std::string("  ") + key + " = " + std::to_string(value) + ";\n";
}

}  // namespace

std::string SiDatabase::Text(const SiCompiledScript& script, const SiEnvironment& env) {
  const SiInstallation* in = script.GetInstallation();
  SiInstallation none;
  if (!in) in = &none;
  std::string out = "Installation\n";
  Key(out, "ProductName", in->ProductName);
  Key(out, "ProductVersion", in->ProductVersion);
  if (in->Mode) Key(out, "Mode", SiModeName(in->Mode));
  Key(out, "ProductName2", in->ProductName2);
  Key(out, "ProductVersion2", in->ProductVersion2);
  Key(out, "ProductString1", in->ProductString1);
  Key(out, "ProductString2", in->ProductString2);
  Number(out, "Flags", in->Flags);
  Key(out, "SourcePath", env.SourcePath.empty() ? in->SourcePath : env.SourcePath);
  Key(out, "DestPath", env.DestPath.empty() ? in->DestPath : env.DestPath);
  Number(out, "DefaultLanguage", in->DefaultLanguage);
  Key(out, "Languages", in->Languages);
  Key(out, "InstalledLanguages", in->InstalledLanguages);
  Key(out, "UiProcedure", in->UiProcedure);
  Key(out, "FollowProgram", in->FollowProgram);
  Key(out, "OldVersions", in->OldVersions);
  Key(out, "VendorBitmap", in->VendorBitmap);
  Key(out, "LogoBitmap", in->LogoBitmap);
  Key(out, "ProductBitmap", in->ProductBitmap);
  Number(out, "PatchLevel", in->PatchLevel);
  Number(out, "Patched", in->Patched ? 1 : 0);
  out += "end\n";

  SiCompiledScript& s = const_cast<SiCompiledScript&>(script);
  if (const SiProfileItem* item = s.GetInstallationInfo()) {
    out += "InstallInfo\n";
    Key(out, "Folder", item->Folder);
    Key(out, "File", item->File);
    Key(out, "Group", item->Group);
    Key(out, "Key", item->Key);
    out += "end\n";
  }
  for (const auto& module : script.Modules()) {
    out += "Module " + SiQuote(module->Id) + "\n";
    Key(out, "Name", module->Name);
    Key(out, "Parent", module->ParentId);
    Number(out, "Default", module->Default ? 1 : 0);
    Number(out, "Installed", (module->Selected || module->Installed) ? 1 : 0);
    out += "end\n";
  }
  for (const SiDirectory& directory : script.Directories()) {
    out += "Directory " + SiQuote(directory.Id) + "\n";
    Key(out, "Name", directory.Name);
    Key(out, "Parent", directory.ParentId);
    out += "end\n";
  }
  for (const SiFile& file : script.Files()) {
    out += std::string(file.IsArchive ? "Archive " : "File ") + SiQuote(file.Id) + "\n";
    Key(out, "Module", file.ModuleId);
    Key(out, "Directory", file.DirectoryId);
    Key(out, "Name", file.Name);
    Key(out, "Source", file.Source);
    if (file.Size) Number(out, "Size", file.Size);
    if (file.Date) Number(out, "Date", file.Date);
    if (file.Time) Number(out, "Time", file.Time);
    if (file.Overwrite) Number(out, "Overwrite", file.Overwrite);
    Key(out, "Members", file.Members);
    out += "end\n";
  }
  for (const SiProcedure& procedure : script.Procedures()) {
    out += "Procedure " + SiQuote(procedure.Id) + "\n";
    Key(out, "Kind", procedure.Kind);
    Number(out, "Result", procedure.Result ? 1 : 0);
    out += "end\n";
  }
  for (const SiSlide& slide : script.Slides()) {
    out += "Slide " + SiQuote(slide.Id) + "\n";
    Key(out, "Bitmap", slide.Bitmap);
    Key(out, "Text", slide.Text);
    Number(out, "Language", slide.Language);
    Key(out, "Fade", slide.Fade);
    Key(out, "Speed", slide.Speed);
    if (slide.Font) Number(out, "Font", slide.Font);
    if (slide.Offset) Number(out, "Offset", slide.Offset);
    out += "end\n";
  }
  return out;
}

bool SiDatabase::Create(const SiCompiledScript& script, const SiEnvironment& env, const std::string& path,
                        std::string* error) {
  return setup::WriteNewFile(path, Text(script, env), error);
}
