#include "com/registry_script.h"

#include <gtest/gtest.h>

namespace com {
namespace {

const wchar_t kScript[] = LR"(HKCR
{
	Demo.Thing.1 = s 'Thing Class'
	{
		CLSID = s '{11111111-2222-3333-4444-555555555555}'
	}
	NoRemove CLSID
	{
		ForceRemove {11111111-2222-3333-4444-555555555555} = s 'Thing''s Class'
		{
			InprocServer32 = s '%MODULE%'
			{
				val ThreadingModel = s 'Apartment'
			}
			'MiscStatus' = s '0'
			{
				'1' = s '131473'
			}
			ForceRemove 'Programmable'
			Flags = d '0x20'
			Percent = s '100%%'
		}
	}
}
)";

TEST(RegistryScript, ReadsKeysFlagsAndValues) {
  RegistryScript script;
  std::wstring error;
  ASSERT_TRUE(ParseRegistryScript(kScript, {{L"MODULE", L"C:\\x\\thing.dll"}}, script, error)) << error.size();
  ASSERT_EQ(script.roots.size(), 1u);
  const ScriptRoot& root = script.roots[0];
  EXPECT_EQ(root.hive, L"HKCR");
  ASSERT_EQ(root.keys.size(), 2u);
  EXPECT_EQ(root.keys[0].name, L"Demo.Thing.1");
  EXPECT_EQ(root.keys[0].flag, ScriptKey::kNormal);
  EXPECT_EQ(root.keys[0].defaultValue.text, L"Thing Class");
  EXPECT_EQ(root.keys[0].subkeys.at(0).defaultValue.text, L"{11111111-2222-3333-4444-555555555555}");

  const ScriptKey& clsidRoot = root.keys[1];
  EXPECT_EQ(clsidRoot.flag, ScriptKey::kNoRemove);
  EXPECT_FALSE(clsidRoot.hasDefault);
  const ScriptKey& cls = clsidRoot.subkeys.at(0);
  EXPECT_EQ(cls.flag, ScriptKey::kForceRemove);
  EXPECT_EQ(cls.defaultValue.text, L"Thing's Class");
  ASSERT_EQ(cls.subkeys.size(), 5u);
  EXPECT_EQ(cls.subkeys[0].defaultValue.text, L"C:\\x\\thing.dll");
  ASSERT_EQ(cls.subkeys[0].values.size(), 1u);
  EXPECT_EQ(cls.subkeys[0].values[0].name, L"ThreadingModel");
  EXPECT_EQ(cls.subkeys[0].values[0].text, L"Apartment");
  EXPECT_EQ(cls.subkeys[1].name, L"MiscStatus");
  EXPECT_EQ(cls.subkeys[1].subkeys.at(0).name, L"1");
  EXPECT_EQ(cls.subkeys[1].subkeys.at(0).defaultValue.text, L"131473");
  EXPECT_EQ(cls.subkeys[2].name, L"Programmable");
  EXPECT_EQ(cls.subkeys[2].flag, ScriptKey::kForceRemove);
  EXPECT_FALSE(cls.subkeys[2].hasDefault);
  EXPECT_EQ(cls.subkeys[3].defaultValue.type, L'd');
  EXPECT_EQ(cls.subkeys[3].defaultValue.number, 0x20u);
  EXPECT_EQ(cls.subkeys[4].defaultValue.text, L"100%");
}

TEST(RegistryScript, RejectsBrokenScriptsWithAReason) {
  struct Case {
    const wchar_t* text;
    const wchar_t* why;
  };
  const Case cases[] = {
      {L"HKXX { A }", L"unknown registry hive"},
      {L"HKCR { A = s 'open }", L"quoted text not closed"},
      {L"HKCR { A { B }", L"'}' missing"},
      {L"HKCR { A = s '%NOPE%' }", L"nothing to replace %NOPE%"},
      {L"HKCR { A = s %MODULE }", L"'%' not closed"},
      {L"HKCR { A = x 'y' }", L"is not s or d"},
      {L"HKCR { A = d 'twelve' }", L"is not a number"},
      {L"HKCR { A = d '0x100000000' }", L"is not a number"},
      {L"HKCR { val A = s 'y' }", L"a value needs a key"},
      {L"HKCR { A { val B } }", L"has no '='"},
      {L"HKCR { A =", L"value missing"},
      {L"HKCR A", L"'{' expected"},
      {L"HKCR { ForceRemove val B = s 'x' }", L"takes no removal flag"},
  };
  for (const Case& c : cases) {
    RegistryScript script;
    std::wstring error;
    EXPECT_FALSE(ParseRegistryScript(c.text, {{L"MODULE", L"m"}}, script, error)) << c.why;
    EXPECT_NE(error.find(c.why), std::wstring::npos) << c.why;
    EXPECT_TRUE(script.roots.empty());
  }
}

TEST(RegistryScript, EmptyScriptHasNoRoots) {
  RegistryScript script;
  std::wstring error;
  EXPECT_TRUE(ParseRegistryScript(L" \r\n\t", {}, script, error));
  EXPECT_TRUE(script.roots.empty());
}

}  // namespace
}  // namespace com
