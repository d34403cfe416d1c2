// The launcher's command line: which options, lists and present-flags an argument vector
// gives, and that the string a later launcher sends over the pipe means the same.
#include "launcharguments.hxx"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace desktop {
namespace {

using rtl::OUString;

OUString U(const std::string& utf8) { return OUString(utf8.data(), sal_Int32(utf8.size()), RTL_TEXTENCODING_UTF8); }
std::string Utf8(const OUString& s) {
  rtl::OString o = rtl::OUStringToOString(s, RTL_TEXTENCODING_UTF8);
  return std::string(o.getStr(), o.getLength());
}

const char* const kBoolNames[] = {
    "minimized", "invisible", "norestore", "bean", "plugin", "server", "headless", "quickstart", "terminate_after_init",
    "nologo", "nolockcheck", "nodefault", "help", "writer", "calc", "draw", "impress", "global", "math", "web",
    "helpwriter", "helpcalc", "helpdraw", "helpbasic", "helpmath", "helpimpress"};
const char* const kStringNames[] = {"portal", "accept", "unaccept", "userdir", "clientdisplay", "open", "view", "show",
                                    "forceopen", "forcenew", "print", "version", "printto", "printer", "display"};

// Everything the object holds, in one line: set flags, then given parameters ("name=value",
// lines joined by "/"; "name!" when given empty), then "empty" for no arguments.
std::string Describe(const LaunchArguments& args) {
  std::string text;
  for (int i = 0; i < LaunchArguments::FLAG_COUNT; ++i) {
    if (args.GetBoolParam(LaunchArguments::BoolParam(i))) text += std::string(kBoolNames[i]) + " ";
  }
  using Getter = bool (LaunchArguments::*)(OUString&) const;
  const Getter getters[] = {&LaunchArguments::GetPortalConnectString, &LaunchArguments::GetAcceptString,
                            &LaunchArguments::GetUnAcceptString,      &LaunchArguments::GetUserDir,
                            &LaunchArguments::GetClientDisplay,       &LaunchArguments::GetOpenList,
                            &LaunchArguments::GetViewList,            &LaunchArguments::GetStartList,
                            &LaunchArguments::GetForceOpenList,       &LaunchArguments::GetForceNewList,
                            &LaunchArguments::GetPrintList,           &LaunchArguments::GetVersionString,
                            &LaunchArguments::GetPrintToList,         &LaunchArguments::GetPrinterName,
                            &LaunchArguments::GetDisplay};
  for (int i = 0; i < LaunchArguments::PARAM_COUNT; ++i) {
    OUString value;
    bool given = (args.*getters[i])(value);
    EXPECT_EQ(value, args.GetStringParam(LaunchArguments::StringParam(i)));
    if (!given) continue;
    std::string lines = Utf8(value);
    for (char& c : lines) c = c == '\n' ? '/' : c;
    text += lines.empty() ? std::string(kStringNames[i]) + "! " : std::string(kStringNames[i]) + "=" + lines + " ";
  }
  if (args.IsEmpty()) text += "empty";
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::vector<OUString> Vector(std::initializer_list<const char*> argv) {
  std::vector<OUString> list;
  for (const char* a : argv) list.push_back(U(a));
  return list;
}

TEST(LaunchArguments, ArgumentVectors) {
  struct Case {
    std::initializer_list<const char*> argv;
    const char* parsed;
  } cases[] = {
      {{}, "empty"},
      {{""}, ""},  // one empty argument is an argument
      {{"a.sxw", "b.sxw"}, "open=a.sxw/b.sxw"},
      // The first module option wins; repeating it changes nothing.
      {{"-writer", "-calc"}, "writer"},
      {{"-calc", "-writer"}, "calc"},
      {{"-writer", "-writer"}, "writer"},
      {{"-headless"}, "invisible headless"},
      {{"-accept=A", "-accept=B"}, "accept=A/B"},
      {{"-accept="}, "accept!"},
      {{"-unaccept=pipe,name=x", "-portal,host"}, "portal=host unaccept=pipe,name=x"},
      // "-userid", one separator of any kind, then the escaped folder.
      {{"-userid"}, ""},
      {{"-userid="}, ""},
      {{"-userid=%41bc"}, "userdir=Abc"},
      {{"-userid:/home/%E7%94%A8%E6%88%B7"}, "userdir=/home/用户"},
      {{"-pt", "Printer", "x.sxw", "y.sxw"}, "printto=x.sxw/y.sxw printer=Printer"},
      {{"-pt", "P1", "a", "-pt", "P2", "b"}, "printto=a/b printer=P1/P2"},
      {{"-p", "a", "-view", "b", "c"}, "view=b/c print=a"},
      {{"-display", ":1", "d.sxw"}, "open=d.sxw display=:1"},
      {{"-display", "-p", "d.sxw"}, "print=d.sxw"},
      // Unknown options are ignored and the mode stays; options match in their own case.
      {{"-HELP", "-nosuch", "e.sxw"}, "open=e.sxw"},
      {{"-o", "-nosuch", "e.sxw"}, "forceopen=e.sxw"},
      {{"-h"}, "help"},
      {{"-?"}, "help"},
      {{"-n", "t.sxw", "-show", "s.sxw"}, "show=s.sxw forcenew=t.sxw"},
      {{"-version=1.1", "-clientdisplay=:0"}, "clientdisplay=:0 version=1.1"},
      // A "|" inside an argument splits it in two.
      {{"a|b"}, "open=a/b"},
      {{"-invisible|-nologo", "x"}, "invisible nologo open=x"},
      {{"-minimized", "-norestore", "-bean", "-plugin", "-server", "-quickstart", "-terminate_after_init", "-nolockcheck",
        "-nodefault", "-helpwriter", "-helpcalc", "-helpdraw", "-helpbasic", "-helpmath", "-helpimpress"},
       "minimized norestore bean plugin server quickstart terminate_after_init nolockcheck nodefault helpwriter "
       "helpcalc helpdraw helpbasic helpmath helpimpress"},
  };
  for (const Case& c : cases) {
    LaunchArguments fromVector(Vector(c.argv));
    EXPECT_EQ(Describe(fromVector), c.parsed) << LaunchArguments::JoinArguments(Vector(c.argv));
    // What a later launcher sends over the pipe means the same.
    LaunchArguments fromPipe(LaunchArguments::JoinArguments(Vector(c.argv)));
    EXPECT_EQ(Describe(fromPipe), c.parsed);
  }
}

TEST(LaunchArguments, JoinedFormAndQueries) {
  EXPECT_EQ(LaunchArguments::JoinArguments(Vector({"a", "b c"})), U("a|b c|"));
  EXPECT_TRUE(LaunchArguments::JoinArguments({}).isEmpty());

  LaunchArguments args(Vector({"-pt", "P", "doc", "-impress"}));
  EXPECT_TRUE(args.HasPrintRequests());
  EXPECT_TRUE(args.IsModuleOptionSet());
  EXPECT_FALSE(LaunchArguments(Vector({"-pt", "P"})).HasPrintRequests());

  // Switching "-server" off and replacing a list leave the present-flags alone.
  LaunchArguments server(Vector({"-server", "-accept=x"}));
  server.SetBoolParam(LaunchArguments::FLAG_SERVER, false);
  server.SetStringParam(LaunchArguments::PARAM_ACCEPT, OUString());
  server.SetStringParam(LaunchArguments::PARAM_VIEW_LIST, U("v"));
  EXPECT_EQ(Describe(server), "accept!");
  EXPECT_EQ(server.GetStringParam(LaunchArguments::PARAM_VIEW_LIST), U("v"));
  EXPECT_EQ(Describe(LaunchArguments()), "empty");
}

}  // namespace
}  // namespace desktop
