// The command line and "setup.ini".
#include "setupapp.hxx"

#include <osl/process.h>

#include <setup/critical.hxx>
#include <setup/fileutil.hxx>
#include <setup/script.hxx>

#include <osl/thread.h>
#include <tools/config.hxx>

#include <cstdio>

namespace {

struct OptionName {
  const char* name;
  int32_t code;
};

// In the order they are compared.
constexpr OptionName kOptions[] = {
    {"CRC", OPT_CRC}, {"C", OPT_CRC}, {"NET", OPT_NET}, {"N", OPT_NET}, {"VIRTUAL", OPT_VIRTUAL},
    {"V", OPT_VERBOSE}, {"DEBUG", OPT_DEBUG}, {"NOEXIT", OPT_NOEXIT}, {"RESPONSEFILEAUTOPILOT", OPT_RSPA},
    {"RSPA", OPT_RSPA}, {"RSP1", OPT_RSP1}, {"RSP2", OPT_RSP2}, {"MSET", OPT_MSET}, {"R", OPT_R},
    {"SDUMP", OPT_SDUMP}, {"OFFICEMODE", OPT_OFFICEMODE}, {"REPAIR", OPT_REPAIR}, {"REINSTALL", OPT_REINSTALL},
    {"DEINSTALL", OPT_DEINSTALL}, {"NOREG", OPT_NOREG}, {"AUSE", OPT_AUSE}, {"EVIL", OPT_EVIL},
    {"UNOEVIL", OPT_UNOEVIL}, {"D", OPT_D}, {"F", OPT_F}, {"DONTDELETETEMP", OPT_DONTDELETETEMP},
    {"PATCH", OPT_PATCH}, {"UPDATE", OPT_UPDATE}, {"NOGUI", OPT_NOGUI}, {"H", OPT_HELP}, {"?", OPT_HELP},
    {"HELP", OPT_HELP}, {"L", OPT_LANGUAGE}, {"LANGUAGE", OPT_LANGUAGE},
};

bool NeedsValue(int32_t code) {
  switch (code) {
    case OPT_RSP1: case OPT_RSP2: case OPT_MSET: case OPT_R: case OPT_D: case OPT_F: case OPT_PATCH:
    case OPT_UPDATE: case OPT_LANGUAGE:
      return true;
    default:
      return false;
  }
}

}  // namespace

ByteString SetupApp::GetCommandLineParam(sal_uInt16 index) const {
  return ByteString(Application::GetCommandLineParam(index), osl_getThreadTextEncoding());
}

void SetupApp::SetCommandLine(const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>("setup")};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  osl_setCommandArgs(int(argv.size()), argv.data());
}

int32_t SetupApp::GetParameter(const ByteString& argument) const {
  String text(argument, osl_getThreadTextEncoding());
  StringLength colon = text.Search(sal_Unicode(':'));
  if (colon != STRING_NOT_FOUND) text = text.Copy(0, colon);
  if (text.IsEmpty() || (text.GetChar(0) != '-' && text.GetChar(0) != '/')) return OPT_UNKNOWN;
  text.Erase(0, 1);
  text.ToUpperAscii();
  for (const OptionName& option : kOptions)
    if (text.EqualsAscii(option.name)) return option.code;
  if (text.Len() >= 3 && text.Copy(0, 3).EqualsAscii("SOW")) return OPT_IGNORED;
  return OPT_UNKNOWN;
}

bool SetupApp::GetAdditionalParam(sal_uInt16& index, ByteString& value) const {
  ByteString argument = GetCommandLineParam(index);
  StringLength colon = argument.Search(':');
  if (colon != STRING_NOT_FOUND) {
    value = argument.Copy(colon + 1);
    return !value.IsEmpty();
  }
  value = ByteString();
  if (index + 1 >= GetCommandLineParamCount()) return false;
  ByteString next = GetCommandLineParam(sal_uInt16(index + 1));
  if (next.IsEmpty() || GetParameter(next) != OPT_UNKNOWN) return false;
  value = next;
  ++index;
  return true;
}

void SetupApp::ReadParams(String& error, SetupParameter& parameter) {
  error = String();
  parameter = SETUPPARAM_NONE;
  Critical* critical = Critical::GetStaticInstance();

  std::string ini = pEnv->StartPath + "setup.ini";
  if (setup::IsFile(ini)) {
    Config config(setup::ToUnicode(ini));
    config.SetGroup("Source");
    aSourceParam = config.ReadKey("Path").str();
    pEnv->SourcePath = aSourceParam;
    sal_Int32 big = config.ReadKey("big", "0").ToInt32();
    pEnv->BigArchive = (big & 0xFF) != 0;
    if (big) (void)config.ReadKey("offset", "0");
  }

  for (sal_uInt16 i = 0; i < GetCommandLineParamCount(); ++i) {
    ByteString argument = GetCommandLineParam(i);
    int32_t code = GetParameter(argument);
    bool unknown = code == OPT_UNKNOWN;
    bool missing = false;
    ByteString value;
    if (NeedsValue(code)) {
      missing = !GetAdditionalParam(i, value);
    } else if (code == OPT_RSPA) {
      GetAdditionalParam(i, value);
    }
    if (!unknown && !missing) {
      switch (code) {
        case OPT_CRC: bCrcCheck = true; break;
        case OPT_NET: pEnv->Local = false; break;
        case OPT_VIRTUAL: pEnv->OptVirtual = true; break;
        case OPT_VERBOSE: pEnv->Verbose = true; break;
        case OPT_DEBUG: critical->SetFlag(Critical::DEBUG, true); break;
        case OPT_NOEXIT: critical->SetFlag(Critical::NOEXIT, true); break;
        case OPT_RSPA:
          bResponseWizard = true;
          if (!value.IsEmpty()) {
            pEnv->ResponsePath = value.str();
            bResponseWizardPath = true;
          }
          break;
        case OPT_RSP1: pEnv->ResponseKind = 1; pEnv->ResponsePath = value.str(); break;
        case OPT_RSP2: pEnv->ResponseKind = 2; pEnv->ResponsePath = value.str(); break;
        case OPT_MSET: aModuleSetName = value.str(); break;
        case OPT_R: pEnv->ResponseKind = 0; pEnv->ResponsePath = value.str(); break;
        case OPT_SDUMP: bScriptDump = true; break;
        case OPT_OFFICEMODE: bOfficeModeOption = true; break;
        case OPT_REPAIR: bRepair = true; break;
        case OPT_REINSTALL: pEnv->OptReinstall = true; break;
        case OPT_DEINSTALL: pEnv->OptDeinstall = true; break;
        case OPT_NOREG: pEnv->OptNoReg = true; break;
        case OPT_AUSE: pEnv->OptAuse = true; break;
        case OPT_EVIL: bEvil = true; break;
        case OPT_UNOEVIL: pEnv->OptUnoEvil = true; break;
        case OPT_D: aDestParam = value.str(); pEnv->UserDestGiven = true; break;
        case OPT_F: aFollowProgram = value.str(); break;
        case OPT_PATCH: aDestParam = value.str(); break;
        case OPT_UPDATE: aUpdatePath = value.str(); break;
        case OPT_NOGUI: bNoGUIRequested = true; break;
        case OPT_HELP: parameter = SETUPPARAM_HELP; break;
        case OPT_LANGUAGE: nLanguage = value.ToInt32(); bLanguageGiven = true; break;
        default: break;  // ignored, or of no effect
      }
      continue;
    }
    if (!IsResponseMode() && LoadResources()) {
      String text = ResString(unknown ? 4034 : 4019);
      text.SearchAndReplace(String::CreateFromAscii("%1"), String(argument, osl_getThreadTextEncoding()));
      text.AppendAscii("\n\n");
      text += ResString(4009);
      error = text;
      return;
    }
    critical->Error(Critical::COMMANDLINE, "");
  }

  if (bNoGUIRequested && !IsResponseMode()) {
    critical->SetFlag(Critical::NOGUI, true);
    critical->Error(Critical::COMMANDLINE, "");
  }
}

String SetupApp::UsageText(SetupParameter parameter) const {
  String text = ResString(parameter == SETUPPARAM_SHORTUSAGE ? 4009 : 4005);
  if (parameter == SETUPPARAM_HELP) {
    text.AppendAscii("\n\n");
    std::vector<sal_uInt16> rows;
    for (sal_uInt16 id = 4050; id <= 4072; id += 2)
      if (id != 4064 || pEnv->InstallMode == IM_PATCH) rows.push_back(id);
    StringLength width = 0;
    for (sal_uInt16 id : rows) width = std::max(width, ResString(id).Len());
    width = StringLength(width + 2);
    for (sal_uInt16 id : rows) {
      String option = ResString(id);
      text += option;
      for (StringLength pad = option.Len(); pad < width; ++pad) text += sal_Unicode(' ');
      text += ResString(sal_uInt16(id + 1));
      text += sal_Unicode('\n');
    }
  }
  return text;
}

void SetupApp::ShowUsage(SetupParameter parameter) {
  if (IsResponseMode()) Critical::GetStaticInstance()->Error(Critical::COMMANDLINE, "");
  SimpleFindAndReadScript();
  ByteString out(UsageText(parameter), osl_getThreadTextEncoding());
  std::fwrite(out.GetBuffer(), 1, out.Len(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}
