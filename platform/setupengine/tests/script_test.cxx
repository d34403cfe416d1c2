#include <setup/archive.hxx>
#include <setup/database.hxx>
#include <setup/environment.hxx>
#include <setup/script.hxx>

#include <gtest/gtest.h>

namespace {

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
    "Procedure \"p\"\n  Kind = preselect;\n  Result = 0;\nend\n"
    "Slide \"s1\"\n  Bitmap = \"a.bmp\";\n  Text = \"Welcome\";\n  Fade = \"FadeEffect_FadeFromLeft\";\n  Speed = SLOW;\n"
    "  Font = 12;\n  Offset = 40;\nend\n";

TEST(ScriptCompiler, ReadsEveryRecordKind) {
  SiCompiledScript script;
  SiCompiler compiler(kScript);
  ASSERT_TRUE(compiler.CompileTo(&script)) << compiler.GetError();
  const SiInstallation* in = script.GetInstallation();
  ASSERT_TRUE(in);
  EXPECT_EQ(in->ProductName, "Tollaby \"Office\"");
  EXPECT_EQ(in->Mode, IM_PATCH);
  EXPECT_EQ(in->PatchLevel, 3);
  EXPECT_EQ(in->Flags, 64);
  ASSERT_TRUE(script.GetInstallationInfo());
  EXPECT_EQ(script.GetInstallationInfo()->Key, "T 1.1");
  ASSERT_TRUE(script.GetRootModule());
  EXPECT_EQ(script.GetRootModule()->Children.size(), 1u);
  std::string folder;
  EXPECT_TRUE(script.RelativeFolder("d2", &folder));
  EXPECT_EQ(folder, "program/lib");
  ASSERT_EQ(script.Slides().size(), 1u);
  EXPECT_EQ(script.Slides()[0].Fade, "FadeEffect_FadeFromLeft");
  EXPECT_EQ(script.Slides()[0].Offset, 40);
  ASSERT_TRUE(script.FindPreSelectProc());
  EXPECT_FALSE(SiBasic(&script).Call(*script.FindPreSelectProc()));

  script.GetRootModule()->Select(6);
  EXPECT_TRUE(script.GetRootModule()->Selected);
  EXPECT_FALSE(script.FindModule("child")->Selected);
}

TEST(ScriptCompiler, DatabaseReadsBackAsTheSameScript) {
  SiCompiledScript script;
  ASSERT_TRUE(SiCompiler(kScript).CompileTo(&script));
  script.GetRootModule()->Select(1);
  SiEnvironment env;
  env.DestPath = "/opt/t";
  env.SourcePath = "/media/cd";
  std::string text = SiDatabase::Text(script, env);
  SiCompiledScript again;
  SiCompiler compiler(text);
  ASSERT_TRUE(compiler.CompileTo(&again)) << compiler.GetError() << "\n" << text;
  EXPECT_EQ(again.GetInstallation()->DestPath, "/opt/t");
  EXPECT_EQ(again.GetInstallation()->ProductName, "Tollaby \"Office\"");
  EXPECT_TRUE(again.FindModule("child")->Installed);
  EXPECT_EQ(SiDatabase::Text(again, env), text);
}

// Each case breaks one rule of the format; the compiler must refuse it, not guess.
TEST(ScriptCompiler, RefusesBrokenScripts) {
  const std::string head = "Installation\n  ProductName = \"T\";\nend\n";
  const struct {
    const char* what;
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
  };
  for (const auto& c : cases) {
    SiCompiledScript script;
    SiCompiler compiler(c.text);
    EXPECT_FALSE(compiler.CompileTo(&script)) << c.what;
    EXPECT_FALSE(compiler.GetError().empty()) << c.what;
  }
}

TEST(Archive, TableRefusesDamage) {
  const struct {
    const char* what;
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

}  // namespace
