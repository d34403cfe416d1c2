// Builds a setup medium for tests, the demo and the benchmark:
//
//   mksetupmedium FOLDER [--name NAME] [--version VERSION] [--mode MODE] [--dest NAME]
//                        [--old-versions LIST] [--patch-level N] [--bulk MEGABYTES] [--big]
//
// FOLDER gets "setup.ins" and what it installs: the program "setup" with its runtime
// library and texts (taken from the folder mksetupmedium lies in), so that an installed
// copy maintains itself; an office program; a second module; help files and their index;
// a component to register; a slide; a file for each workstation; an archive "share.arc";
// two module sets; and a follow-up program "tools/after install" that records how it was
// started (into the file FOLLOW_RECORD names). --bulk adds a module of about that many
// megabytes: many small files, a few large ones and an archive. --big packs the medium into
// one archive "medium.arc" that "setup.ini" names. The installed-versions registry is
// HOME/.tollaby/versions.ini.
#include <setup/archive.hxx>
#include <setup/fileutil.hxx>
#include <setup/script.hxx>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Options {
  std::string folder, name = "Tollaby Office", version = "1.1", mode = "LOCAL", dest = "tollaby", oldVersions;
  unsigned long bulkMegabytes = 0, patchLevel = 0;
  bool big = false;
};

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "mksetupmedium: %s\n", why.c_str());
  std::exit(1);
}

bool ParseOptions(int argc, char** argv, Options* options) {
  if (argc < 2) return false;
  options->folder = argv[1];
  for (int i = 2; i < argc; ++i) {
    std::string option = argv[i];
    if (option == "--big") {
      options->big = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    std::string value = argv[++i];
    if (option == "--name") options->name = value;
    else if (option == "--version") options->version = value;
    else if (option == "--mode") options->mode = value;
    else if (option == "--dest") options->dest = value;
    else if (option == "--old-versions") options->oldVersions = value;
    else if (option == "--bulk") options->bulkMegabytes = std::strtoul(value.c_str(), nullptr, 10);
    else if (option == "--patch-level") options->patchLevel = std::strtoul(value.c_str(), nullptr, 10);
    else return false;
  }
  return true;
}

// The medium as it is written: its files and the script's records for them.
class Medium {
 public:
  explicit Medium(const std::string& folder) : folder_(folder) {}

  void Write(const std::string& relative, const std::string& bytes, unsigned mode = 0644) {
    std::string path = setup::Join(folder_, relative);
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), std::streamsize(bytes.size())) || !out.flush()) Fail("cannot write " + path);
    ::chmod(path.c_str(), mode);
    written_.push_back(relative);
  }
  void Copy(const std::string& from, const std::string& relative) {
    std::string path = setup::Join(folder_, relative);
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::string error;
    if (!setup::CopyFile(from, path, &error)) Fail(error);
    written_.push_back(relative);
  }
  // A file record of `module` in `directory` (an id, "" for the destination itself).
  void File(const std::string& id, const std::string& module, const std::string& directory, const std::string& name,
            const std::string& source, const std::string& extra = "") {
    script_ += "File " + SiQuote(id) + "\n  Module = " + SiQuote(module) + ";\n";
    if (!directory.empty()) script_ += "  Directory = " + SiQuote(directory) + ";\n";
    script_ += "  Name = " + SiQuote(name) + ";\n";
    if (source != name) script_ += "  Source = " + SiQuote(source) + ";\n";
    script_ += extra + "end\n";
  }
  void Directory(const std::string& id, const std::string& name, const std::string& parent = "") {
    script_ += "Directory " + SiQuote(id) + "\n  Name = " + SiQuote(name) + ";\n";
    if (!parent.empty()) script_ += "  Parent = " + SiQuote(parent) + ";\n";
    script_ += "end\n";
  }
  void Record(const std::string& text) { script_ += text; }
  const std::string& Script() const { return script_; }
  const std::string& Folder() const { return folder_; }
  const std::vector<std::string>& Written() const { return written_; }

 private:
  std::string folder_;
  std::string script_;
  std::vector<std::string> written_;
};

// Bytes that no file system compresses away: a fixed pseudo-random sequence.
std::string Bytes(size_t size, uint32_t seed) {
  std::string bytes(size, '\0');
  uint32_t x = seed * 2654435761u + 1;
  for (size_t i = 0; i < size; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    bytes[i] = char(x);
  }
  return bytes;
}

// A slide of the show: 140 x 100 pixels of 24 bits (bottom-up rows), a band of the
// product's colour darkening downwards with a ring and a bar of its own for each slide, the
// corners in magenta (which the installer makes transparent).
std::string SlidePicture(int index) {
  constexpr int kW = 140, kH = 100, kRow = kW * 3;  // 420 bytes: a multiple of 4
  std::string bytes(54 + size_t(kRow) * kH, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(v >> (8 * i));
  };
  bytes[0] = 'B', bytes[1] = 'M';
  put32(2, uint32_t(bytes.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, kW);
  put32(22, kH);
  bytes[26] = 1, bytes[28] = 24;
  put32(34, uint32_t(kRow) * kH);
  const int ringX = 118, ringY = 30 + 20 * (index % 3);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      // Top-down coordinates; a slide's text lies over the upper part.
      int r = 0x59 - y / 4, g = 0x4F - y / 4, b = 0xBF - y / 3;
      const int dx = x - ringX, dy = y - ringY, d = dx * dx + dy * dy;
      if (d >= 12 * 12 && d <= 16 * 16) r = 0xFF, g = 0xD2, b = 0x40;
      if (y >= 90 && y <= 92 && x >= 10 && x <= 10 + 30 * (index + 1)) r = g = b = 0xFF;
      const int cx = x < 6 ? 6 - x : x > kW - 7 ? x - (kW - 7) : 0, cy = y < 6 ? 6 - y : y > kH - 7 ? y - (kH - 7) : 0;
      if (cx * cx + cy * cy > 36) r = 0xFF, g = 0x00, b = 0xFF;
      const size_t at = 54 + size_t(kH - 1 - y) * kRow + size_t(x) * 3;
      bytes[at] = char(b), bytes[at + 1] = char(g), bytes[at + 2] = char(r);
    }
  }
  return bytes;
}

// The slide show: three slides that come in with fades (the third without one), their
// texts with a title, and a Chinese variant of the first (its text in GBK).
const char kSlides[] =
    "Slide \"slide_welcome\"\n  Bitmap = \"slide1.bmp\";\n  Bitmap2 = \"slide1b.bmp\";\n"
    "  Text = \"Welcome\\\\nto one suite for letters and tables.\";\n"
    "  Font = 11;\n  Width = 88;\n  OffsetX = 10;\n  OffsetY = 10;\n  Fade = \"FadeEffect_FADE_FROM_LEFT\";\n  Speed = FAST;\nend\n"
    "Slide \"slide_welcome_zh\"\n  VariantOf = \"slide_welcome\";\n  Language = 86;\n"
    "  Text = \"\xBB\xB6\xD3\xAD\\\\n\xCA\xB9\xD3\xC3 Tollaby Office\";\nend\n"
    "Slide \"slide_writer\"\n  Bitmap = \"slide2.bmp\";\n"
    "  Text = \"Writing\\\\nLong documents with styles.\";\n"
    "  Font = 11;\n  Width = 88;\n  OffsetX = 10;\n  OffsetY = 10;\n  Fade = \"FadeEffect_FADE_FROM_TOP\";\n  Speed = MEDIUM;\nend\n"
    "Slide \"slide_share\"\n  Bitmap = \"slide3.bmp\";\n"
    "  Text = \"Sharing\\\\nIn the formats others read.\";\n"
    "  Font = 11;\n  Width = 88;\n  OffsetX = 10;\n  OffsetY = 10;\nend\n";

// The program and its texts, from the folder this tool lies in, when they are there.
void AddProgram(Medium& medium) {
  char self[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return;
  fs::path bin = fs::path(std::string(self, size_t(n))).parent_path();
  if (!fs::exists(bin / "setup")) return;
  medium.Copy((bin / "setup").string(), "setup");
  medium.File("file_setup", "mod_root", "dir_program", "setup", "setup");
  if (fs::exists(bin / "libsuite_uno.so")) {
    medium.Copy((bin / "libsuite_uno.so").string(), "libsuite_uno.so");
    medium.File("file_runtime", "mod_root", "dir_program", "libsuite_uno.so", "libsuite_uno.so");
  }
  std::vector<std::string> texts;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(bin / "resource", ec)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("set", 0) == 0 && entry.path().extension() == ".res") texts.push_back(name);
  }
  std::sort(texts.begin(), texts.end());
  for (const std::string& name : texts) {
    medium.Copy((bin / "resource" / name).string(), "resource/" + name);
    medium.File("file_res_" + name, "mod_root", "dir_resource", name, "resource/" + name);
  }
}

void AddBulk(Medium& medium, unsigned long megabytes) {
  const uint64_t total = uint64_t(megabytes) << 20;
  const size_t smallSize = 16 << 10, memberSize = 64 << 10, largeCount = 4, folders = 64;
  medium.Directory("dir_bulk", "bulk");
  for (size_t f = 0; f < folders; ++f) medium.Directory("dir_bulk" + std::to_string(f), "d" + std::to_string(f), "dir_bulk");
  size_t smallCount = size_t(total / 2 / smallSize);
  for (size_t i = 0; i < smallCount; ++i) {
    std::string name = "s" + std::to_string(i) + ".dat";
    std::string source = "bulk/d" + std::to_string(i % folders) + "/" + name;
    medium.Write(source, Bytes(smallSize, uint32_t(i)));
    medium.File("file_bulk_s" + std::to_string(i), "mod_bulk", "dir_bulk" + std::to_string(i % folders), name, source);
  }
  for (size_t i = 0; i < largeCount; ++i) {
    std::string source = "bulk/large" + std::to_string(i) + ".dat";
    medium.Write(source, Bytes(size_t(total / 4 / largeCount), uint32_t(100000 + i)));
    medium.File("file_bulk_l" + std::to_string(i), "mod_bulk", "dir_bulk", "large" + std::to_string(i) + ".dat", source);
  }
  std::string staging = setup::Join(medium.Folder(), ".staging");
  fs::create_directories(staging);
  std::vector<std::pair<std::string, std::string>> members;
  for (size_t i = 0; i < size_t(total / 4 / memberSize); ++i) {
    std::string path = setup::Join(staging, std::to_string(i));
    std::string error;
    if (!setup::WriteNewFile(path, Bytes(memberSize, uint32_t(200000 + i)), &error)) Fail(error);
    members.push_back({"a" + std::to_string(i % folders) + "/m" + std::to_string(i) + ".dat", path});
  }
  std::string error;
  if (!ArchDirectory::Create(setup::Join(medium.Folder(), "bulk.arc"), members, &error)) Fail(error);
  fs::remove_all(staging);
  medium.Record("Archive \"archive_bulk\"\n  Module = \"mod_bulk\";\n  Directory = \"dir_bulk\";\n  Name = \"bulk.arc\";\nend\n");
}

// Packs every file of the medium into one archive; only the program and its texts stay
// beside it, as they must run from there.
void PackBig(Medium& medium) {
  std::vector<std::pair<std::string, std::string>> members;
  for (const std::string& relative : medium.Written()) members.push_back({relative, setup::Join(medium.Folder(), relative)});
  std::string archive = setup::Join(medium.Folder(), "medium.arc"), error;
  if (!ArchDirectory::Create(archive, members, &error)) Fail(error);
  for (const auto& [relative, path] : members)
    if (relative != "setup" && relative != "libsuite_uno.so" && relative.rfind("resource/", 0) != 0) fs::remove(path);
  medium.Write("setup.ini", "[Source]\nPath=" + archive + "\nbig=1\noffset=0\n");
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    std::fprintf(stderr,
                 "usage: mksetupmedium FOLDER [--name NAME] [--version VERSION] [--mode MODE] [--dest NAME]\n"
                 "                            [--old-versions LIST] [--patch-level N] [--bulk MEGABYTES] [--big]\n");
    return 2;
  }
  ::mkdir(options.folder.c_str(), 0755);
  Medium medium(options.folder);

  medium.Write("suitehost", "#!/bin/sh\n# The office program: with --wait SECONDS it stays as long.\n"
                            "if [ \"$1\" = --wait ]; then sleep \"$2\"; exit 0; fi\necho the office would start here\n", 0755);
  medium.Write("readme.txt", "Read me first.\n");
  medium.Write("words.dat", std::string(4096, 'w'));
  medium.Write("exchange.uno", "a component of the office\n");
  medium.Write("help/start.txt", "How to start.\n");
  medium.Write("help/writer.txt", "How to write.\n");
  for (int i = 1; i <= 3; ++i) medium.Write("slide" + std::to_string(i) + ".bmp", SlidePicture(i - 1));
  medium.Write("slide1b.bmp", SlidePicture(0));
  medium.Write("user/settings.ini", "[User]\n");
  medium.Write("tools/after install",
               "#!/bin/sh\n# Records how it was started, when FOLLOW_RECORD names a file.\n"
               "[ -n \"$FOLLOW_RECORD\" ] || exit 0\n"
               "{ echo \"args:$*\"; echo \"cwd:$(pwd)\"; env; } > \"$FOLLOW_RECORD.tmp\" && mv \"$FOLLOW_RECORD.tmp\" \"$FOLLOW_RECORD\"\n",
               0755);
  std::string staging = setup::Join(options.folder, ".staging"), error;
  fs::create_directories(staging);
  setup::WriteNewFile(setup::Join(staging, "common.ini"), "[Common]\n", &error);
  setup::WriteNewFile(setup::Join(staging, "forms.ini"), "[Forms]\n", &error);
  if (!ArchDirectory::Create(setup::Join(options.folder, "share.arc"),
                             {{"registry/common.ini", setup::Join(staging, "common.ini")},
                              {"registry/forms.ini", setup::Join(staging, "forms.ini")}},
                             &error))
    Fail(error);
  fs::remove_all(staging);

  std::string installation =
      "Installation\n"
      "  ProductName = " + SiQuote(options.name) + ";\n"
      "  ProductVersion = " + SiQuote(options.version) + ";\n"
      "  Mode = " + SiQuote(options.mode) + ";\n"
      "  DestPath = " + SiQuote(options.dest) + ";\n"
      "  DefaultLanguage = 1;\n"
      "  Languages = \"01,86\";\n"
      "  UiProcedure = \"proc_ui\";\n"
      "  FollowProgram = \"tools/after install\";\n";
  if (!options.oldVersions.empty()) installation += "  OldVersions = " + SiQuote(options.oldVersions) + ";\n";
  if (options.patchLevel) installation += "  PatchLevel = " + std::to_string(options.patchLevel) + ";\n";
  installation +=
      "end\n"
      "InstallInfo\n"
      "  Folder = \".tollaby\";\n"
      "  File = \"versions.ini\";\n"
      "  Group = \"Versions\";\n"
      "  Key = " + SiQuote(options.name + " " + options.version) + ";\n"
      "end\n"
      "Module \"mod_root\"\n  Name = " + SiQuote(options.name) + ";\nend\n"
      "Module \"mod_writer\"\n  Name = \"Writer\";\n  Parent = \"mod_root\";\nend\n";
  if (options.bulkMegabytes) installation += "Module \"mod_bulk\"\n  Name = \"Bulk\";\n  Parent = \"mod_root\";\n  Default = 0;\nend\n";
  installation += "ModuleSet \"set_standard\"\n  Name = \"Standard\";\n  Modules = \"mod_root;mod_writer" +
                  std::string(options.bulkMegabytes ? ";mod_bulk" : "") + "\";\nend\n"
                  "ModuleSet \"set_minimal\"\n  Name = \"Minimal\";\n  Modules = \"mod_root\";\nend\n";
  medium.Record(installation);
  medium.Directory("dir_program", "program");
  medium.Directory("dir_resource", "resource", "dir_program");
  medium.Directory("dir_share", "share");
  medium.Directory("dir_help", "help");
  medium.Directory("dir_user", "user");
  AddProgram(medium);
  medium.File("file_suitehost", "mod_root", "dir_program", "suitehost", "suitehost");
  medium.File("file_readme", "mod_root", "", "readme.txt", "readme.txt");
  medium.File("file_words", "mod_writer", "dir_program", "words.dat", "words.dat", "  Size = 4096;\n");
  medium.File("file_exchange", "mod_root", "dir_program", "exchange.uno", "exchange.uno");
  medium.File("file_help_start", "mod_root", "dir_help", "start.txt", "help/start.txt");
  medium.File("file_help_writer", "mod_writer", "dir_help", "writer.txt", "help/writer.txt");
  medium.File("file_slide", "mod_root", "", "slide1.bmp", "slide1.bmp");
  medium.File("file_slide2", "mod_root", "", "slide1b.bmp", "slide1b.bmp");
  medium.File("file_user", "mod_root", "dir_user", "settings.ini", "user/settings.ini", "  Workstation = 1;\n");
  medium.Record(
      "Archive \"archive_share\"\n  Module = \"mod_root\";\n  Directory = \"dir_share\";\n  Name = \"share.arc\";\nend\n"
      "Help \"help_index\"\n  Module = \"mod_root\";\n  Directory = \"dir_help\";\n  Name = \"help.idx\";\nend\n"
      "UnoComponent \"uno_exchange\"\n  Module = \"mod_root\";\n  File = \"file_exchange\";\nend\n"
      "Procedure \"proc_preselect\"\n  Kind = PRESELECT;\n  Result = 1;\nend\n"
      "Procedure \"proc_ui\"\n  Kind = UI;\n  Result = 1;\nend\n");
  medium.Record(kSlides);
  if (options.bulkMegabytes) AddBulk(medium, options.bulkMegabytes);

  SiCompiledScript check;
  SiCompiler compiler(medium.Script());
  if (!compiler.CompileTo(&check)) Fail("the script does not compile: " + compiler.GetError());
  medium.Write("setup.ins", medium.Script());
  if (options.big) PackBig(medium);
  // Folders the packed files left empty go too.
  for (const char* folder : {"help", "user", "tools", "bulk"}) {
    std::error_code ec;
    if (options.big) fs::remove_all(setup::Join(options.folder, folder), ec);
  }
  std::printf("%s\n", setup::Join(options.folder, "setup.ins").c_str());
  return 0;
}
