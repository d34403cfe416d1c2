// Builds a small setup medium for tests and the demo:
//
//   mksetupmedium FOLDER [--name NAME] [--version VERSION] [--mode MODE] [--dest NAME]
//
// FOLDER gets "setup.ins" (two modules, two folders), three files and an archive
// "share.arc" of two more; the installed-versions registry is HOME/.tollaby/versions.ini.
#include <setup/archive.hxx>
#include <setup/fileutil.hxx>
#include <setup/script.hxx>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: mksetupmedium FOLDER [--name NAME] [--version VERSION] [--mode MODE] [--dest NAME]\n");
    return 2;
  }
  std::string folder = argv[1], name = "Tollaby Office", version = "1.1", mode = "LOCAL", dest = "tollaby";
  for (int i = 2; i + 1 < argc; i += 2) {
    std::string option = argv[i];
    std::string* field = option == "--name" ? &name : option == "--version" ? &version
                         : option == "--mode" ? &mode : option == "--dest" ? &dest : nullptr;
    if (!field) {
      std::fprintf(stderr, "mksetupmedium: unknown option %s\n", argv[i]);
      return 2;
    }
    *field = argv[i + 1];
  }
  ::mkdir(folder.c_str(), 0755);
  std::string error;
  auto write = [&](const std::string& file, const std::string& text) {
    if (!setup::WriteNewFile(setup::Join(folder, file), text, &error)) {
      std::fprintf(stderr, "mksetupmedium: %s\n", error.c_str());
      std::exit(1);
    }
  };
  write("suitehost", "#!/bin/sh\necho the office would start here\n");
  write("readme.txt", "Read me first.\n");
  write("words.dat", std::string(4096, 'w'));
  std::string staging = setup::Join(folder, ".staging");
  ::mkdir(staging.c_str(), 0755);
  setup::WriteNewFile(setup::Join(staging, "common.ini"), "[Common]\n", &error);
  setup::WriteNewFile(setup::Join(staging, "forms.ini"), "[Forms]\n", &error);
  if (!ArchDirectory::Create(setup::Join(folder, "share.arc"),
                             {{"registry/common.ini", setup::Join(staging, "common.ini")}, {"registry/forms.ini", setup::Join(staging, "forms.ini")}},
                             &error)) {
    std::fprintf(stderr, "mksetupmedium: %s\n", error.c_str());
    return 1;
  }
  std::remove(setup::Join(staging, "common.ini").c_str());
  std::remove(setup::Join(staging, "forms.ini").c_str());
  ::rmdir(staging.c_str());

  std::string script =
      "Installation\n"
      "  ProductName = " + SiQuote(name) + ";\n"
      "  ProductVersion = " + SiQuote(version) + ";\n"
      "  Mode = " + SiQuote(mode) + ";\n"
      "  DestPath = " + SiQuote(dest) + ";\n"
      "  DefaultLanguage = 1;\n"
      "  Languages = \"01,86\";\n"
      "  UiProcedure = \"proc_ui\";\n"
      "end\n"
      "InstallInfo\n"
      "  Folder = \".tollaby\";\n"
      "  File = \"versions.ini\";\n"
      "  Group = \"Versions\";\n"
      "  Key = " + SiQuote(name + " " + version) + ";\n"
      "end\n"
      "Module \"mod_root\"\n  Name = " + SiQuote(name) + ";\nend\n"
      "Module \"mod_writer\"\n  Name = \"Writer\";\n  Parent = \"mod_root\";\nend\n"
      "Directory \"dir_program\"\n  Name = \"program\";\nend\n"
      "Directory \"dir_share\"\n  Name = \"share\";\nend\n"
      "File \"file_suitehost\"\n  Module = \"mod_root\";\n  Directory = \"dir_program\";\n  Name = \"suitehost\";\nend\n"
      "File \"file_readme\"\n  Module = \"mod_root\";\n  Name = \"readme.txt\";\nend\n"
      "File \"file_words\"\n  Module = \"mod_writer\";\n  Directory = \"dir_program\";\n  Name = \"words.dat\";\n  Size = 4096;\nend\n"
      "Archive \"archive_share\"\n  Module = \"mod_root\";\n  Directory = \"dir_share\";\n  Name = \"share.arc\";\nend\n"
      "Procedure \"proc_preselect\"\n  Kind = PRESELECT;\n  Result = 1;\nend\n"
      "Procedure \"proc_ui\"\n  Kind = UI;\n  Result = 1;\nend\n";
  SiCompiledScript check;
  SiCompiler compiler(script);
  if (!compiler.CompileTo(&check)) {
    std::fprintf(stderr, "mksetupmedium: the script does not compile: %s\n", compiler.GetError().c_str());
    return 1;
  }
  write("setup.ins", script);
  std::printf("%s\n", setup::Join(folder, "setup.ins").c_str());
  return 0;
}
