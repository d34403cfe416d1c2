/*
 * Compiles installer scripts held in strings and checks what the compiled script holds, how its
 * modules are chosen and how it reads back after being written out; the last tests read archive
 * tables the same way. Text goes through SiCompiler into a SiCompiledScript, and the checks look
 * records up there by id, kind or position. Several tests share kScript and repeat its values and
 * counts, so a change to that text has to be carried into their expectations. Tests that alter a
 * script compile their own copy, so none depends on another having run. The refusal tables demand
 * that damaged input is turned down and, for scripts, that an error text is left.
 */
#include <setup/archive.hxx>
#include <setup/database.hxx>
#include <setup/environment.hxx>
#include <setup/script.hxx>
#include <setup/sihelp.hxx>

#include <chrono>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// One script with the records and spellings the tests need: escaped quotes, a lower-case key and
// word value, a size beyond 32 bits, flags in mixed case, and a slide variant that gives some keys
// and leaves out others. The order matters where a record refers to another: a variant has to
// follow its slide.
const char kScript[] =
    "Installation\n"
    "# a medium's script\n"
    "  ProductName = \"Tollaby \\\"Office\\\"\";\n"
    "  ProductVersion = \"1.1\";\n"
    "  mode = patch;\n"
    "  PatchLevel = 3;\n"
    "  Flags = 64;\n"
    "end\n"
    "InstallInfo\n  Folder = \".t\";\n  File = \"v.ini\";\n  Group = \"V\";\n  Key = \"T 1.1\";\nend\n"
    "Module \"root\"\nend\n"
    "Module \"child\"\n  Parent = \"root\";\n  Default = 0;\nend\n"
    "Directory \"d1\"\n  Name = \"program\";\nend\n"
    "Directory \"d2\"\n  Name = \"lib\";\n  Parent = \"d1\";\nend\n"
    "File \"f\"\n  Module = \"child\";\n  Directory = \"d2\";\n  Name = \"x.so\";\nend\n"
    "File \"res\"\n  Module = \"child\";\n  Name = \"ui.res\";\n  Size = 5000000000;\n"
    "  Flags = \"overwrite; Compare;LANGUAGE_SIZES\";\n  Sizes = \"ui01.res:100; ui86.res:200;c:\\\\ui86.res:300\";\nend\n"
    "Procedure \"p\"\n  Kind = preselect;\n  Result = 0;\nend\n"
    "Slide \"s1\"\n  Bitmap = \"a.bmp\";\n  Bitmap2 = \"a2.bmp\";\n  Text = \"Welcome\";\n  Fade = \"FadeEffect_FadeFromLeft\";\n"
    "  Speed = SLOW;\n  Font = 12;\n  Width = 150;\n  OffsetX = 8;\n  OffsetY = 40;\nend\n"
    "Slide \"s1_86\"\n  VariantOf = \"s1\";\n  Language = 86;\n  Text = \"\xbb\xb6\xd3\xad\\\\nline\";\n  OffsetY = 0;\nend\n"
    "Slide \"s2\"\n  Bitmap = \"b.bmp\";\nend\n"
    "ModuleSet \"set\"\n  Name = \"Full\";\n  Modules = \"root; child\";\nend\n"
    "CustomAction \"ca\"\n  Module = \"child\";\n  Program = \"tools/ask\";\n  Arguments = \"-q x\";\n  Kind = response;\n  AdminPassword = 1;\nend\n"
    "Help \"h\"\n  Module = \"child\";\n  Directory = \"d1\";\n  Name = \"index.txt\";\nend\n"
    "UnoComponent \"u\"\n  Module = \"child\";\n  File = \"f\";\nend\n";

TEST(ScriptCompiler, ReadsEveryRecordKind) {
  SiCompiledScript script;
  SiCompiler compiler(kScript);
  ASSERT_TRUE(compiler.CompileTo(&script)) << compiler.GetError();
  const SiInstallation* in = script.GetInstallation();
  ASSERT_TRUE(in);
  EXPECT_EQ(in->ProductName, "Tollaby \"Office\"");
  // The script writes "mode = patch", so neither the key nor the value depends on upper case.
  EXPECT_EQ(in->Mode, IM_PATCH);
  EXPECT_EQ(in->PatchLevel, 3);
  EXPECT_EQ(in->Flags, 64);
  ASSERT_TRUE(script.GetInstallationInfo());
  EXPECT_EQ(script.GetInstallationInfo()->Key, "T 1.1");
  ASSERT_TRUE(script.GetRootModule());
  // The root is the module without a Parent, and "child" hangs below it through its own Parent
  // key.
  EXPECT_EQ(script.GetRootModule()->Children.size(), 1u);
  std::string folder;
  // The path is built from the folder's parents: "d2" is "lib" inside "d1", which is "program".
  EXPECT_TRUE(script.RelativeFolder("d2", &folder));
  EXPECT_EQ(folder, "program/lib");
  // The script has three Slide records, but "s1_86" is a variant and is kept with "s1" instead of
  // in this list.
  ASSERT_EQ(script.Slides().size(), 2u);
  EXPECT_EQ(script.Slides()[0]->Fade, "FadeEffect_FadeFromLeft");
  EXPECT_EQ(script.Slides()[0]->Bitmap2, "a2.bmp");
  EXPECT_EQ(script.Slides()[0]->OffsetY, 40);
  ASSERT_EQ(script.Files().size(), 2u);
  // The names are written with different case and with a space after one semicolon; neither may
  // matter.
  EXPECT_EQ(script.Files()[1]->Flags, SiFile::FLAG_OVERWRITE | SiFile::FLAG_COMPARE | SiFile::FLAG_LANGUAGE_SIZES);
  EXPECT_EQ(script.Files()[1]->Sizes, (std::vector<SiFileSize>{{"ui01.res", 100}, {"ui86.res", 200}, {"c:\\ui86.res", 300}}));
  EXPECT_TRUE(script.Find<SiCustomActionDecl>("ca")->AdminPassword);
  ASSERT_TRUE(script.FindPreSelectProc());
  // The procedure's Result is 0, which the call gives back as false.
  EXPECT_FALSE(SiBasic(&script).Call(*script.FindPreSelectProc()));
  ASSERT_TRUE(script.FindModuleSetByName("Full"));
  EXPECT_EQ(script.FindModuleSetByName("Full")->ModuleIds, (std::vector<std::string>{"root", "child"}));
  ASSERT_EQ(script.CustomActions().size(), 1u);
  EXPECT_TRUE(script.CustomActions()[0]->IsResponsePlugin());
  EXPECT_EQ(script.Find<SiHelpIndex>("h")->Name, "index.txt");
  EXPECT_EQ(script.Find<SiUnoComponent>("u")->FileId, "f");
  // Ids name declarations of any kind; a lookup of another kind finds nothing.
  EXPECT_EQ(script.FindDeclarator("d1")->GetType(), SiType::Directory);
  // The id "d1" exists, but as a directory, so asking for a module gives null and not an object of
  // the wrong type.
  EXPECT_FALSE(script.FindModule("d1"));
}

// The selection values, as the installer uses them.
TEST(ScriptCompiler, SelectionValues) {
  SiCompiledScript script;
  ASSERT_TRUE(SiCompiler(kScript).CompileTo(&script));
  SiModule* root = script.GetRootModule();
  SiModule* child = script.FindModule("child");
  // 6 goes by each module's default: root names none and is chosen, child has Default = 0 and is
  // not.
  root->Select(6);
  EXPECT_TRUE(root->Selected);
  EXPECT_FALSE(child->Selected);  // Default = 0
  // Settling keeps the choice and gives a chosen module's parent a home.
  root->Select(4);
  // Only the child is set, with its parent still off. Select(3) has to keep that choice and switch
  // the root on above it.
  child->Selected = true;
  root->Select(3);
  EXPECT_TRUE(root->Selected);
  EXPECT_TRUE(child->Selected);
  // 4 clears the module it is called on and the ones below it.
  root->Select(4);
  EXPECT_FALSE(root->Selected || child->Selected);
  // 5 goes by what is installed. Only the child is, so the root stays off, while 3 would have
  // chosen it as the parent.
  child->Installed = true;
  root->Select(5);
  EXPECT_TRUE(child->Selected);
  EXPECT_FALSE(root->Selected);
  // A module set chooses its modules and the ones above them.
  root->Select(4);
  // Built by hand with the child alone. Everything was cleared just before, so the root can only
  // be chosen as the module above it.
  SiModuleSet set;
  set.ModuleIds = {"child"};
  set.Select(script, 3);
  EXPECT_TRUE(child->Selected && root->Selected);
  EXPECT_TRUE(set.Selected);
}

// An update takes over what the old installation had and the defaults of what is new.
TEST(ScriptCompiler, SelectionOfAnUpdate) {
  // The old script has root installed and child not; the new one adds "added" with no Default and
  // "skipped" with Default = 0.
  SiCompiledScript old, now;
  ASSERT_TRUE(SiCompiler("Installation\nend\nModule \"root\"\n  Installed = 1;\nend\n"
                         "Module \"child\"\n  Parent = \"root\";\n  Installed = 0;\nend\n").CompileTo(&old));
  ASSERT_TRUE(SiCompiler("Installation\nend\nModule \"root\"\nend\nModule \"child\"\n  Parent = \"root\";\nend\n"
                         "Module \"added\"\n  Parent = \"root\";\nend\nModule \"skipped\"\n  Parent = \"root\";\n"
                         "  Default = 0;\nend\n").CompileTo(&now));
  now.GetRootModule()->Select(1);
  // Must also switch modules off: child was not installed before and has to end up not chosen.
  SiHelp::TransferSelection(old.GetRootModule(), now.GetRootModule());
  // Here the new tree comes first and the old one second, the reverse of the call above. Only
  // modules unknown to the old tree go by their default, so "added" is chosen and "skipped" is
  // not.
  SiHelp::SelectNewAdded(now.GetRootModule(), old.GetRootModule());
  EXPECT_TRUE(now.FindModule("root")->Selected);
  EXPECT_FALSE(now.FindModule("child")->Selected);
  EXPECT_TRUE(now.FindModule("added")->Selected);
  EXPECT_FALSE(now.FindModule("skipped")->Selected);
}

// A patch base takes the declarations it lacks; new modules hang below its root.
TEST(ScriptCompiler, AddJoinAndUnlinkedObjects) {
  // Both scripts have a root of their own, and one script can hold only one, so joining has to
  // find a place for the patch's root.
  SiCompiledScript base, patch;
  ASSERT_TRUE(SiCompiler("Installation\nend\nModule \"root\"\nend\nModule \"a\"\n  Parent = \"root\";\nend\n").CompileTo(&base));
  ASSERT_TRUE(SiCompiler("Installation\nend\nModule \"proot\"\nend\nModule \"b\"\n  Parent = \"proot\";\nend\n"
                         "Directory \"d\"\n  Name = \"fix\";\nend\nFile \"f\"\n  Module = \"b\";\n  Directory = \"d\";\n"
                         "  Name = \"x\";\nend\n").CompileTo(&patch));
  EXPECT_FALSE(base.Add(*base.FindModule("a")));  // the id is taken
  base.Join(patch);
  ASSERT_TRUE(base.FindModule("b"));
  ASSERT_TRUE(base.Find<SiFile>("f"));
  // Compared with the modules found in base, so the links have to lead to base's own objects and
  // not into patch.
  EXPECT_EQ(base.FindModule("b")->Parent, base.FindModule("proot"));
  EXPECT_EQ(base.FindModule("proot")->Parent, base.GetRootModule());
  // The two are "a" and "proot"; "b" stays below "proot" and is not counted here.
  EXPECT_EQ(base.GetRootModule()->Children.size(), 2u);
}

// The header the installer reads for its usage text is read as the compiler reads it: the
// same product name, in any case of the keys and with escapes.
TEST(ScriptHeader, ReadsWhatTheCompilerReads) {
  // The table gives only the patch flag. The expected name and version come from compiling the
  // same text, so the two readers are checked against each other.
  const struct {
    const char* what;
    std::string head;
    bool patch;
  } cases[] = {
      {"plain", "  ProductName = \"T\";\n  ProductVersion = \"2\";\n", false},
      {"keys in any case", "  productname = \"T\";\n  PRODUCTVERSION = \"2\";\n", false},
      {"escaped quotes", "  ProductName = \"Tollaby \\\"Office\\\"\";\n  ProductVersion = 2;\n", false},
      {"a backslash", "  ProductName = \"T\\\\2\";\n", false},
      {"patch in lower case", "  Mode = \"patch\";\n  ProductName = \"T\";\n", true},
      {"a word value", "  ProductName = Tollaby;\n  Mode = PATCH;\n", true},
  };
  for (const auto& c : cases) {
    std::string text = "Installation\n" + c.head + "end\nModule \"r\"\nend\n";
    SiCompiledScript script;
    SiCompiler compiler(text);
    ASSERT_TRUE(compiler.CompileTo(&script)) << c.what << ": " << compiler.GetError();
    SiScriptHeader header;
    ASSERT_TRUE(SiCompiler::ReadHeader(text, &header)) << c.what;
    // With escaped quotes both must give Tollaby "Office", without the backslashes.
    EXPECT_EQ(header.ProductName, script.GetInstallation()->ProductName) << c.what;
    // A row without a version is compared as well: both readers must then leave the same value.
    EXPECT_EQ(header.ProductVersion, script.GetInstallation()->ProductVersion) << c.what;
    EXPECT_EQ(header.Patch, c.patch) << c.what;
  }
  // Only the first lines count, up to "end".
  SiScriptHeader header;
  ASSERT_TRUE(SiCompiler::ReadHeader("Installation\n" + std::string(20, '\n') + "  ProductName = \"Late\";\n", &header));
  EXPECT_FALSE(header.HasName);
  ASSERT_TRUE(SiCompiler::ReadHeader("Installation\n" + std::string(19, '\n') + "  ProductName = \"Ok\";\n", &header));
  EXPECT_EQ(header.ProductName, "Ok");
  // The same header object is used again and was last filled with "Ok", so HasName must not be
  // left over from the call before.
  ASSERT_TRUE(SiCompiler::ReadHeader("Installation\nend\n  ProductName = \"Late\";\n", &header));
  EXPECT_FALSE(header.HasName);
  // A text that does not start with the Installation line is refused outright, unlike one that
  // merely lacks a name.
  EXPECT_FALSE(SiCompiler::ReadHeader("[Installation]\nProductName=T\n", &header));
}

// A long chain of modules is checked for loops in one walk.
TEST(ScriptCompiler, LongModuleChainCompilesQuickly) {
  // Every module has the one before it as parent, so the last is 63999 steps below the root.
  std::string text = "Installation\nend\nModule \"m0\"\nend\n";
  const int count = 64000;
  for (int i = 1; i < count; ++i)
    text += "Module \"m" + std::to_string(i) + "\"\n  Parent = \"m" + std::to_string(i - 1) + "\";\nend\n";
  // Started after the text is built, so only the compiling counts. Climbing to the root anew from
  // each module would take about 64000 * 64000 / 2, some two thousand million steps, which the
  // limit is there to catch.
  auto start = std::chrono::steady_clock::now();
  SiCompiledScript script;
  SiCompiler compiler(text);
  ASSERT_TRUE(compiler.CompileTo(&script)) << compiler.GetError();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 5.0);
  EXPECT_EQ(script.Modules().size(), size_t(count));
}

// Changes a compiled script, writes it as a database and compiles that text again, to show that
// the state of an installation survives along with the declarations.
TEST(ScriptCompiler, DatabaseReadsBackAsTheSameScript) {
  SiCompiledScript script;
  ASSERT_TRUE(SiCompiler(kScript).CompileTo(&script));
  script.GetRootModule()->Select(1);
  // Set on the child alone, while the root is only chosen, so the text has to keep the two states
  // apart.
  script.FindModule("child")->Installed = true;
  script.GetInstallation()->DestPath = "/opt/t";
  // The mode and the source folder passed here are written in place of the script's own: kScript
  // says patch, and the database must read back as IM_LOCAL.
  std::string text = SiDatabase::Text(script, IM_LOCAL, "/media/cd");
  SiCompiledScript again;
  SiCompiler compiler(text);
  ASSERT_TRUE(compiler.CompileTo(&again)) << compiler.GetError() << "\n" << text;
  EXPECT_EQ(again.GetInstallation()->DestPath, "/opt/t");
  EXPECT_EQ(again.GetInstallation()->SourcePath, "/media/cd");
  EXPECT_EQ(again.GetInstallation()->Mode, IM_LOCAL);
  EXPECT_EQ(again.GetInstallation()->ProductName, "Tollaby \"Office\"");
  EXPECT_TRUE(again.FindModule("child")->Installed);
  EXPECT_FALSE(again.GetRootModule()->Installed);  // chosen is not installed
  // Neither mode nor source is passed this time. The text is the same only if both were read back
  // into the script, and if writing changes nothing more on a second round.
  EXPECT_EQ(SiDatabase::Text(again), text);
}

// A variant is found through its slide, takes what it leaves out from it, and is no slide
// of the show itself.
TEST(ScriptCompiler, SlideVariantsForLanguages) {
  SiCompiledScript script;
  SiCompiler compiler(kScript);
  ASSERT_TRUE(compiler.CompileTo(&script)) << compiler.GetError();
  ASSERT_EQ(script.Slides().size(), 2u);
  // A reference into the script, which owns the slide and its variants; the variant pointer below
  // is borrowed in the same way.
  const SiSlide& slide = *script.Slides()[0];
  EXPECT_EQ(slide.TextWidth, 150);
  EXPECT_EQ(slide.OffsetX, 8);
  EXPECT_TRUE(slide.HasLanguageSlides());
  EXPECT_FALSE(script.Slides()[1]->HasLanguageSlides());
  // No variant was declared for language 1, so the answer is null and not the slide itself.
  EXPECT_FALSE(slide.GetLanguageSlide(1));
  const SiSlide* chinese = slide.GetLanguageSlide(86);
  ASSERT_TRUE(chinese);
  EXPECT_EQ(chinese->Id, "s1_86");
  EXPECT_EQ(chinese->VariantOf, "s1");
  EXPECT_EQ(chinese->Text, "\xbb\xb6\xd3\xad\\nline");  // the escape stays for the slide show
  // The slide has 40 here. A zero that was written must count as given, so the value alone can't
  // show whether a key was left out.
  EXPECT_EQ(chinese->OffsetY, 0);                      // given: zero
  EXPECT_EQ(chinese->OffsetX, 8);                      // left out: the slide's
  EXPECT_EQ(chinese->TextWidth, 150);
  EXPECT_EQ(chinese->Font, 12);
  EXPECT_EQ(chinese->Bitmap, "a.bmp");
  EXPECT_EQ(chinese->Fade, slide.Fade);
  // The variant's id can't be looked up on its own; the way to it is through "s1".
  EXPECT_FALSE(script.FindDeclarator("s1_86"));
  // Copies keep their variants.
  SiCompiledScript joined;
  // Joining into an empty script copies everything, and the variants have to come along inside
  // their slide.
  joined.Join(script);
  ASSERT_TRUE(joined.Find<SiSlide>("s1"));
  ASSERT_TRUE(joined.Find<SiSlide>("s1")->GetLanguageSlide(86));
  EXPECT_EQ(joined.Find<SiSlide>("s1")->GetLanguageSlide(86)->Text, chinese->Text);
}

// What a tool that builds a medium writes reads back as the same slide and file.
TEST(ScriptCompiler, RecordTextReadsBack) {
  SiSlide slide;
  slide.Id = "welcome";
  slide.Bitmap = "w.bmp";
  slide.Text = "Title\\nline";
  slide.Fade = "FadeEffect_DISSOLVE";
  slide.Speed = "FAST";
  slide.Font = 11;
  slide.TextWidth = 140;
  slide.OffsetX = 5;
  slide.OffsetY = 30;
  // Copied before the slide gets any variants, so the variant has none of its own.
  SiSlide variant = slide;
  variant.Id = "welcome_86";  // VariantOf is the writer's to fill in
  variant.Language = 86;
  // Empty text and a zero offset are the hard cases for the writer: if it left them out as unset,
  // the reader would fill in the slide's "Title\nline" and 5.
  variant.Text = "";
  variant.OffsetX = 0;
  // The list takes a copy, so the variant has to be complete at this point.
  slide.Variants.push_back(variant);
  SiFile file;
  file.Id = "f";
  file.Name = "ui.res";
  file.Flags = SiFile::FLAG_OVERWRITE_ALWAYS | SiFile::FLAG_OVERWRITE_EXCEPTION;
  file.Sizes = {{"ui01.res", 7}};
  // The records alone are no script: the Installation record has to come first, and the file needs
  // a module to belong to.
  std::string text = "Installation\nend\nModule \"r\"\nend\n" + SiRecordText(file) + SiRecordText(slide);
  SiCompiledScript script;
  SiCompiler compiler(text);
  ASSERT_TRUE(compiler.CompileTo(&script)) << compiler.GetError() << "\n" << text;
  const SiFile* readFile = script.Find<SiFile>("f");
  ASSERT_TRUE(readFile);
  EXPECT_EQ(readFile->Flags, file.Flags);
  EXPECT_EQ(readFile->Sizes, file.Sizes);
  const SiSlide* read = script.Find<SiSlide>("welcome");
  ASSERT_TRUE(read);
  // Compared as text, because the objects differ: the variant read back has its VariantOf filled
  // in, the one built above does not.
  EXPECT_EQ(SiRecordText(*read), SiRecordText(slide));
  const SiSlide* readVariant = read->GetLanguageSlide(86);
  ASSERT_TRUE(readVariant);
  EXPECT_EQ(readVariant->VariantOf, "welcome");
  EXPECT_EQ(readVariant->Text, "");  // emptied, not the slide's
  EXPECT_EQ(readVariant->OffsetX, 0);
  // The same as the slide's, so it comes out as 30 whether the writer puts it in the variant or
  // leaves it out.
  EXPECT_EQ(readVariant->OffsetY, 30);
  EXPECT_EQ(readVariant->TextWidth, 140);
  EXPECT_EQ(readVariant->Fade, "FadeEffect_DISSOLVE");
}

// The flags that replace a file without a question, and the size to compare with.
TEST(ScriptCompiler, FileFlagsAndLanguageSizes) {
  // FLAG_OVERWRITE_EXCEPTION takes back a plain FLAG_OVERWRITE but has no effect on
  // FLAG_OVERWRITE_ALWAYS, and by itself it allows nothing.
  const struct {
    uint32_t flags;
    bool withoutQuestion;
  } flagCases[] = {
      {0, false},
      {SiFile::FLAG_OVERWRITE, true},
      {SiFile::FLAG_OVERWRITE | SiFile::FLAG_OVERWRITE_EXCEPTION, false},
      {SiFile::FLAG_OVERWRITE_ALWAYS, true},
      {SiFile::FLAG_OVERWRITE_ALWAYS | SiFile::FLAG_OVERWRITE_EXCEPTION, true},
      {SiFile::FLAG_OVERWRITE_EXCEPTION | SiFile::FLAG_COMPARE, false},
  };
  for (const auto& c : flagCases) {
    SiFile file;
    file.Flags = c.flags;
    EXPECT_EQ(file.OverwritesWithoutQuestion(), c.withoutQuestion) << SiFileFlagNames(c.flags);
  }
  SiFile file;
  file.Size = 5000000000ull;  // beyond 32 bits
  // Two entries hold the name "ui86.res", one of them behind a folder, so the lookup has to look
  // past the path and settle between 200 and 300.
  file.Sizes = {{"ui01.res", 100}, {"ui86.res", 200}, {"old/ui86.res", 300}};
  const struct {
    uint32_t flags;
    const char* existing;
    uint64_t size;
  } sizeCases[] = {
      {0, "ui86.res", 5000000000ull},                            // no per-language sizes: its own
      {SiFile::FLAG_LANGUAGE_SIZES, "ui01.res", 100},
      {SiFile::FLAG_LANGUAGE_SIZES, "ui86.res", 300},            // the last entry that holds the name
      {SiFile::FLAG_LANGUAGE_SIZES, "ui44.res", 5000000000ull},  // no entry matches: its own
  };
  for (const auto& c : sizeCases) {
    // The same file serves all rows. Its sizes stay filled in the first one, where the missing
    // flag alone must make the lookup ignore them.
    file.Flags = c.flags;
    EXPECT_EQ(file.SizeFor(c.existing), c.size) << c.existing;
  }
}

// Each case breaks one rule of the format; the compiler must refuse it, not guess.
TEST(ScriptCompiler, RefusesBrokenScripts) {
  // A valid first record, so that the rows built on it fail for the rule they name and not for a
  // missing header.
  const std::string head = "Installation\n  ProductName = \"T\";\nend\n";
  const struct {
    const char* what;
    // Strings and not literals, because the row with the NUL byte needs its length given: 13
    // characters, the NUL and 4 more make 18, where a plain literal would end at the NUL.
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"old format", "[Installation]\nProductName=T\n"},
      {"garbage", "\x7f\x45LF\x01\x02\x03"},
      {"truncated record", "Installation\n  ProductName = \"T\";\n"},
      {"truncated value", "Installation\n  ProductName = \"T"},
      {"missing semicolon", "Installation\n  ProductName = \"T\"\nend\n"},
      {"unknown key", "Installation\n  ProductNam = \"T\";\nend\n"},
      {"key twice", "Installation\n  ProductName = \"T\";\n  productname = \"U\";\nend\n"},
      {"not installation first", "Module \"m\"\nend\n"},
      // The header is read without the compiler, from the very first line.
      {"comment before the header", "# c\nInstallation\nend\nInstallInfo\nend\nModule \"r\"\nend\n"},
      {"blank line before the header", "\nInstallation\nend\nInstallInfo\nend\nModule \"r\"\nend\n"},
      {"indented header", "  Installation\nend\nInstallInfo\nend\nModule \"r\"\nend\n"},
      {"bad mode", "Installation\n  Mode = \"SOMETIMES\";\nend\n"},
      {"number overflow", "Installation\n  PatchLevel = 70000;\nend\n"},
      {"NUL byte", std::string("Installation\n\0end\n", 18)},
      {"control character", "Installation\n  Languages = \"\r\";\nend\n"},
      {"two roots", head + "Module \"a\"\nend\nModule \"b\"\nend\n"},
      {"module loop", head + "Module \"r\"\nend\nModule \"a\"\n Parent = \"b\";\nend\nModule \"b\"\n Parent = \"a\";\nend\n"},
      {"folder loop", head + "Directory \"a\"\n Name = \"x\";\n Parent = \"a\";\nend\nFile \"f\"\n Directory = \"a\";\n Name = \"f\";\nend\n"},
      {"climbing name", head + "File \"f\"\n Name = \"../../etc/passwd\";\nend\n"},
      {"climbing folder", head + "Directory \"a\"\n Name = \"..\";\nend\n"},
      {"absolute source", head + "File \"f\"\n Name = \"f\";\n Source = \"/etc/shadow\";\nend\n"},
      {"unknown record", head + "Registry \"r\"\nend\n"},
      {"id twice", head + "Module \"m\"\nend\nModule \"m\"\nend\n"},
      {"id twice across kinds", head + "Module \"m\"\nend\nDirectory \"m\"\n Name = \"x\";\nend\n"},
      {"set of no module", head + "Module \"m\"\nend\nModuleSet \"s\"\n Modules = \"m;n\";\nend\n"},
      {"action off the medium", head + "Module \"m\"\nend\nCustomAction \"c\"\n Program = \"../x\";\nend\n"},
      {"action of no kind", head + "Module \"m\"\nend\nCustomAction \"c\"\n Program = \"x\";\n Kind = LATER;\nend\n"},
      {"component of no file", head + "Module \"m\"\nend\nUnoComponent \"u\"\n File = \"f\";\nend\n"},
      {"unknown file flag", head + "File \"f\"\n Name = \"f\";\n Flags = \"OVERWRITE;SOMETIMES\";\nend\n"},
      {"size without a name", head + "File \"f\"\n Name = \"f\";\n Sizes = \":12\";\nend\n"},
      {"size that is no number", head + "File \"f\"\n Name = \"f\";\n Sizes = \"a.res:big\";\nend\n"},
      {"variant of no slide", head + "Slide \"v\"\n VariantOf = \"s\";\n Language = 86;\nend\n"},
      {"variant before its slide", head + "Slide \"v\"\n VariantOf = \"s\";\n Language = 86;\nend\nSlide \"s\"\nend\n"},
      {"variant of a variant", head + "Slide \"s\"\nend\nSlide \"v\"\n VariantOf = \"s\";\n Language = 86;\nend\n"
                                      "Slide \"w\"\n VariantOf = \"v\";\n Language = 1;\nend\n"},
      {"variant of no language", head + "Slide \"s\"\nend\nSlide \"v\"\n VariantOf = \"s\";\nend\n"},
      {"two variants of a language", head + "Slide \"s\"\nend\nSlide \"v\"\n VariantOf = \"s\";\n Language = 86;\nend\n"
                                            "Slide \"w\"\n VariantOf = \"s\";\n Language = 86;\nend\n"},
      {"variant id taken later", head + "Slide \"s\"\nend\nSlide \"v\"\n VariantOf = \"s\";\n Language = 86;\nend\n"
                                        "Module \"v\"\nend\n"},
      {"variant of a module", head + "Module \"m\"\nend\nSlide \"v\"\n VariantOf = \"m\";\n Language = 86;\nend\n"},
  };
  for (const auto& c : cases) {
    // A fresh script for each row, so nothing a refused text left behind can reach the next one.
    SiCompiledScript script;
    SiCompiler compiler(c.text);
    EXPECT_FALSE(compiler.CompileTo(&script)) << c.what;
    // Refusing is not enough: the caller has to be able to say why.
    EXPECT_FALSE(compiler.GetError().empty()) << c.what;
  }
}

// Reads whole archives from memory. After the first line, a member is its size, a space and its
// name on one line, then that many bytes and a newline: "2 d/b", then "yz".
TEST(Archive, TableRefusesDamage) {
  const struct {
    const char* what;
    // In the row without a separator the size is 1, so after "x" a newline is due and "y" stands
    // there. The huge size has 23 digits, more than 64 bits can hold, and must not wrap round to a
    // small one that fits.
    std::string bytes;
    bool ok;
  } cases[] = {
      {"two members", "SETUP-ARCHIVE 1\n1 a\nx\n2 d/b\nyz\n", true},
      {"empty archive", "SETUP-ARCHIVE 1\n", true},
      {"other magic", "SETUP-ARCHIVE 2\n", false},
      {"size beyond end", "SETUP-ARCHIVE 1\n9 a\nxy\n", false},
      {"no separator", "SETUP-ARCHIVE 1\n1 a\nxy", false},
      {"huge size", "SETUP-ARCHIVE 1\n99999999999999999999999 a\n", false},
      {"climbing name", "SETUP-ARCHIVE 1\n1 ../a\nx\n", false},
      {"absolute name", "SETUP-ARCHIVE 1\n1 /a\nx\n", false},
      {"name twice", "SETUP-ARCHIVE 1\n1 a\nx\n1 a\ny\n", false},
  };
  for (const auto& c : cases) {
    std::vector<ArchDirectory::Member> members;
    std::string error;
    EXPECT_EQ(ArchDirectory::ParseTable(c.bytes, &members, &error), c.ok) << c.what << ": " << error;
  }
}

// Listing an archive reads its member headers and seeks past the members' bytes: a member
// of 3 GB (a sparse file here) is listed at once, without reading it.
TEST(Archive, ListingSkipsTheMembers) {
  char pattern[] = "/tmp/archive-XXXXXX";
  std::string dir = ::mkdtemp(pattern);
  std::string path = dir + "/big.arc";
  // The header promises 3 * 1024^3 bytes. The number must be the same as size below, or the
  // closing newline lands in the wrong place.
  const std::string head = "SETUP-ARCHIVE 1\n3221225472 big.dat\n";
  const uint64_t size = 3221225472ull;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, head.data(), head.size()), ssize_t(head.size()));
  // Writes only the newline behind the member, at 35 + 3221225472 = 3221225507. The gap before it
  // becomes a hole that reads as zeros, so the file gets its full length without 3 GB being
  // written.
  ASSERT_EQ(::pwrite(fd, "\n", 1, off_t(head.size() + size)), 1);
  ::close(fd);
  ArchDirectory archive;
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(archive.SetArchFile(path)) << archive.GetError();
  // Far too short for reading 3 GB on ordinary disks, so an attempt to read the member shows up as
  // a failure.
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
  ASSERT_EQ(archive.Members().size(), 1u);
  EXPECT_EQ(archive.Members()[0].size, size);
  EXPECT_EQ(archive.Members()[0].offset, head.size());
  std::filesystem::remove_all(dir);
}

}  // namespace
