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
  write("soffice", "#!/bin/sh\necho the office would start here\n");
  write("readme.txt", "Read me first.\n");
  write("writer.bin", std::string(4096, 'w'));
  std::string staging = setup::Join(folder, ".staging");
  ::mkdir(staging.c_str(), 0755);
  setup::WriteNewFile(setup::Join(staging, "a.xcu"), "<a/>\n", &error);
  setup::WriteNewFile(setup::Join(staging, "b.xcu"), "<b/>\n", &error);
  if (!ArchDirectory::Create(setup::Join(folder, "share.arc"),
                             {{"registry/a.xcu", setup::Join(staging, "a.xcu")}, {"registry/b.xcu", setup::Join(staging, "b.xcu")}},
                             &error)) {
    std::fprintf(stderr, "mksetupmedium: %s\n", error.c_str());
    return 1;
  }
  std::remove(setup::Join(staging, "a.xcu").c_str());
  std::remove(setup::Join(staging, "b.xcu").c_str());
  ::rmdir(staging.c_str());

  std::string script =
      "Installation\n"
      "  ProductName = " + SiQuote(name) + ";\n"
      "  ProductVersion = " + SiQuote(version) + ";\n"
      "  Mode = " + SiQuote(mode) + ";\n"
      "  DestPath = " + SiQuote(dest) + ";\n"
      "  DefaultLanguage = 1;\n"
      "  Languages = \"01,86\";\n"
      "  UiProcedure = \"gid_Proc_Ui\";\n"
      "end\n"
      "InstallInfo\n"
      "  Folder = \".tollaby\";\n"
      "  File = \"versions.ini\";\n"
      "  Group = \"Versions\";\n"
      "  Key = " + SiQuote(name + " " + version) + ";\n"
      "end\n"
      "Module \"gid_Module_Root\"\n  Name = " + SiQuote(name) + ";\nend\n"
      "Module \"gid_Module_Writer\"\n  Name = \"Writer\";\n  Parent = \"gid_Module_Root\";\nend\n"
      "Directory \"gid_Dir_Program\"\n  Name = \"program\";\nend\n"
      "Directory \"gid_Dir_Share\"\n  Name = \"share\";\nend\n"
      "File \"gid_File_Soffice\"\n  Module = \"gid_Module_Root\";\n  Directory = \"gid_Dir_Program\";\n  Name = \"soffice\";\nend\n"
      "File \"gid_File_Readme\"\n  Module = \"gid_Module_Root\";\n  Name = \"readme.txt\";\nend\n"
      "File \"gid_File_Writer\"\n  Module = \"gid_Module_Writer\";\n  Directory = \"gid_Dir_Program\";\n  Name = \"writer.bin\";\n  Size = 4096;\nend\n"
      "Archive \"gid_Archive_Share\"\n  Module = \"gid_Module_Root\";\n  Directory = \"gid_Dir_Share\";\n  Name = \"share.arc\";\nend\n"
      "Procedure \"gid_Proc_PreSelect\"\n  Kind = PRESELECT;\n  Result = 1;\nend\n"
      "Procedure \"gid_Proc_Ui\"\n  Kind = UI;\n  Result = 1;\nend\n";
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
