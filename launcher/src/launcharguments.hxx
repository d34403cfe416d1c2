// The launcher's parsed command line. The process's own arguments and an argument string a
// later launcher sends over the single-instance pipe go through the same tokenizer, so a
// command line means the same in both places. Arguments travel as one string in which each
// argument is followed by "|".
#pragma once

#include <mutex>
#include <vector>

#include <rtl/ustring.hxx>

namespace desktop {

class LaunchArguments {
 public:
  enum BoolParam {
    CMD_BOOLPARAM_MINIMIZED,
    CMD_BOOLPARAM_INVISIBLE,
    CMD_BOOLPARAM_NORESTORE,
    CMD_BOOLPARAM_BEAN,
    CMD_BOOLPARAM_PLUGIN,
    CMD_BOOLPARAM_SERVER,
    CMD_BOOLPARAM_HEADLESS,
    CMD_BOOLPARAM_QUICKSTART,
    CMD_BOOLPARAM_TERMINATEAFTERINIT,
    CMD_BOOLPARAM_NOLOGO,
    CMD_BOOLPARAM_NOLOCKCHECK,
    CMD_BOOLPARAM_NODEFAULT,
    CMD_BOOLPARAM_HELP,
    CMD_BOOLPARAM_WRITER,
    CMD_BOOLPARAM_CALC,
    CMD_BOOLPARAM_DRAW,
    CMD_BOOLPARAM_IMPRESS,
    CMD_BOOLPARAM_GLOBAL,
    CMD_BOOLPARAM_MATH,
    CMD_BOOLPARAM_WEB,
    CMD_BOOLPARAM_HELPWRITER,
    CMD_BOOLPARAM_HELPCALC,
    CMD_BOOLPARAM_HELPDRAW,
    CMD_BOOLPARAM_HELPBASIC,
    CMD_BOOLPARAM_HELPMATH,
    CMD_BOOLPARAM_HELPIMPRESS,
    CMD_BOOLPARAM_COUNT
  };

  enum StringParam {
    CMD_STRINGPARAM_PORTAL,
    CMD_STRINGPARAM_ACCEPT,
    CMD_STRINGPARAM_UNACCEPT,
    CMD_STRINGPARAM_USERDIR,
    CMD_STRINGPARAM_CLIENTDISPLAY,
    CMD_STRINGPARAM_OPENLIST,
    CMD_STRINGPARAM_VIEWLIST,
    CMD_STRINGPARAM_STARTLIST,
    CMD_STRINGPARAM_FORCEOPENLIST,
    CMD_STRINGPARAM_FORCENEWLIST,
    CMD_STRINGPARAM_PRINTLIST,
    CMD_STRINGPARAM_VERSION,
    CMD_STRINGPARAM_PRINTTOLIST,
    CMD_STRINGPARAM_PRINTERNAME,
    CMD_STRINGPARAM_DISPLAY,
    CMD_STRINGPARAM_COUNT
  };

  LaunchArguments();
  // From an argument string as the pipe carries it.
  explicit LaunchArguments(const rtl::OUString& arguments);
  // From a list of arguments, the program's name not included.
  explicit LaunchArguments(const std::vector<rtl::OUString>& arguments);
  LaunchArguments(const LaunchArguments&) = delete;
  LaunchArguments& operator=(const LaunchArguments&) = delete;

  // The string the pipe carries for these arguments: each followed by "|".
  static rtl::OUString JoinArguments(const std::vector<rtl::OUString>& arguments);

  bool IsMinimized() const { return GetBoolParam(CMD_BOOLPARAM_MINIMIZED); }
  bool IsInvisible() const { return GetBoolParam(CMD_BOOLPARAM_INVISIBLE); }
  bool IsNoRestore() const { return GetBoolParam(CMD_BOOLPARAM_NORESTORE); }
  bool IsBean() const { return GetBoolParam(CMD_BOOLPARAM_BEAN); }
  bool IsPlugin() const { return GetBoolParam(CMD_BOOLPARAM_PLUGIN); }
  bool IsServer() const { return GetBoolParam(CMD_BOOLPARAM_SERVER); }
  bool IsHeadless() const { return GetBoolParam(CMD_BOOLPARAM_HEADLESS); }
  bool IsQuickstart() const { return GetBoolParam(CMD_BOOLPARAM_QUICKSTART); }
  bool IsTerminateAfterInit() const { return GetBoolParam(CMD_BOOLPARAM_TERMINATEAFTERINIT); }
  bool IsNoLogo() const { return GetBoolParam(CMD_BOOLPARAM_NOLOGO); }
  bool IsNoLockcheck() const { return GetBoolParam(CMD_BOOLPARAM_NOLOCKCHECK); }
  bool IsNoDefault() const { return GetBoolParam(CMD_BOOLPARAM_NODEFAULT); }
  bool IsHelp() const { return GetBoolParam(CMD_BOOLPARAM_HELP); }
  bool IsWriter() const { return GetBoolParam(CMD_BOOLPARAM_WRITER); }
  bool IsCalc() const { return GetBoolParam(CMD_BOOLPARAM_CALC); }
  bool IsDraw() const { return GetBoolParam(CMD_BOOLPARAM_DRAW); }
  bool IsImpress() const { return GetBoolParam(CMD_BOOLPARAM_IMPRESS); }
  bool IsGlobal() const { return GetBoolParam(CMD_BOOLPARAM_GLOBAL); }
  bool IsMath() const { return GetBoolParam(CMD_BOOLPARAM_MATH); }
  bool IsWeb() const { return GetBoolParam(CMD_BOOLPARAM_WEB); }
  bool IsHelpWriter() const { return GetBoolParam(CMD_BOOLPARAM_HELPWRITER); }
  bool IsHelpCalc() const { return GetBoolParam(CMD_BOOLPARAM_HELPCALC); }
  bool IsHelpDraw() const { return GetBoolParam(CMD_BOOLPARAM_HELPDRAW); }
  bool IsHelpBasic() const { return GetBoolParam(CMD_BOOLPARAM_HELPBASIC); }
  bool IsHelpMath() const { return GetBoolParam(CMD_BOOLPARAM_HELPMATH); }
  bool IsImpressHelp() const { return GetBoolParam(CMD_BOOLPARAM_HELPIMPRESS); }
  bool IsModuleOptionSet() const;

  // Each copies the parameter (one value per line) and tells whether it was given.
  bool GetPortalConnectString(rtl::OUString& out) const { return GetString(CMD_STRINGPARAM_PORTAL, out); }
  bool GetAcceptString(rtl::OUString& out) const { return GetString(CMD_STRINGPARAM_ACCEPT, out); }
  bool GetUnAcceptString(rtl::OUString& out) const { return GetString(CMD_STRINGPARAM_UNACCEPT, out); }
  bool GetUserDir(rtl::OUString& out) const { return GetString(CMD_STRINGPARAM_USERDIR, out); }
  bool GetClientDisplay(rtl::OUString& out) const { return GetString(CMD_STRINGPARAM_CLIENTDISPLAY, out); }
  bool GetOpenList(rtl::OUString& out) const { return GetString(CMD_STRINGPARAM_OPENLIST, out); }
  bool GetViewList(rtl::OUString& out) const { return GetString(CMD_STRINGPARAM_VIEWLIST, out); }
  bool GetStartList(rtl::OUString& out) const { return GetString(CMD_STRINGPARAM_STARTLIST, out); }
  bool GetForceOpenList(rtl::OUString& out) const { return GetString(CMD_STRINGPARAM_FORCEOPENLIST, out); }
  bool GetForceNewList(rtl::OUString& out) const { return GetString(CMD_STRINGPARAM_FORCENEWLIST, out); }
  bool GetPrintList(rtl::OUString& out) const { return GetString(CMD_STRINGPARAM_PRINTLIST, out); }
  bool GetVersionString(rtl::OUString& out) const { return GetString(CMD_STRINGPARAM_VERSION, out); }
  bool GetPrintToList(rtl::OUString& out) const { return GetString(CMD_STRINGPARAM_PRINTTOLIST, out); }
  bool GetPrinterName(rtl::OUString& out) const { return GetString(CMD_STRINGPARAM_PRINTERNAME, out); }
  bool GetDisplay(rtl::OUString& out) const { return GetString(CMD_STRINGPARAM_DISPLAY, out); }

  bool HasPrintRequests() const;
  // No arguments at all were given.
  bool IsEmpty() const;

  bool GetBoolParam(BoolParam index) const;
  void SetBoolParam(BoolParam index, bool value);
  rtl::OUString GetStringParam(StringParam index) const;
  // Replaces the parameter; whether it counts as given stays as it was.
  void SetStringParam(StringParam index, const rtl::OUString& value);

 private:
  void ResetParamValues();
  void ParseArguments(const rtl::OUString& arguments);
  bool InterpretOption(const rtl::OUString& token);
  void AddListParam(StringParam index, const rtl::OUString& value);
  bool GetString(StringParam index, rtl::OUString& out) const;
  bool ModuleOptionGiven() const;

  bool bools_[CMD_BOOLPARAM_COUNT];
  rtl::OUString strings_[CMD_STRINGPARAM_COUNT];
  bool present_[CMD_STRINGPARAM_COUNT];
  bool noArguments_;
  mutable std::mutex mutex_;
};

// The process's own arguments, parsed once on first use; the object lives until the process ends.
LaunchArguments& commandLineArguments();
// The process's own arguments as it was given them, the program not counted.
std::vector<rtl::OUString> processArguments();


}  // namespace desktop
