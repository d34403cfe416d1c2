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
    FLAG_MINIMIZED,
    FLAG_INVISIBLE,
    FLAG_NORESTORE,
    FLAG_BEAN,
    FLAG_PLUGIN,
    FLAG_SERVER,
    FLAG_HEADLESS,
    FLAG_QUICKSTART,
    FLAG_TERMINATE_AFTER_INIT,
    FLAG_NOLOGO,
    FLAG_NOLOCKCHECK,
    FLAG_NODEFAULT,
    FLAG_HELP,
    FLAG_WRITER,
    FLAG_CALC,
    FLAG_DRAW,
    FLAG_IMPRESS,
    FLAG_GLOBAL,
    FLAG_MATH,
    FLAG_WEB,
    FLAG_HELPWRITER,
    FLAG_HELPCALC,
    FLAG_HELPDRAW,
    FLAG_HELPBASIC,
    FLAG_HELPMATH,
    FLAG_HELPIMPRESS,
    FLAG_COUNT
  };

  enum StringParam {
    PARAM_PORTAL,
    PARAM_ACCEPT,
    PARAM_UNACCEPT,
    PARAM_USER_DIR,
    PARAM_CLIENT_DISPLAY,
    PARAM_OPEN_LIST,
    PARAM_VIEW_LIST,
    PARAM_START_LIST,
    PARAM_FORCE_OPEN_LIST,
    PARAM_FORCE_NEW_LIST,
    PARAM_PRINT_LIST,
    PARAM_VERSION,
    PARAM_PRINT_TO_LIST,
    PARAM_PRINTER_NAME,
    PARAM_DISPLAY,
    PARAM_COUNT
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

  bool IsMinimized() const { return GetBoolParam(FLAG_MINIMIZED); }
  bool IsInvisible() const { return GetBoolParam(FLAG_INVISIBLE); }
  bool IsNoRestore() const { return GetBoolParam(FLAG_NORESTORE); }
  bool IsBean() const { return GetBoolParam(FLAG_BEAN); }
  bool IsPlugin() const { return GetBoolParam(FLAG_PLUGIN); }
  bool IsServer() const { return GetBoolParam(FLAG_SERVER); }
  bool IsHeadless() const { return GetBoolParam(FLAG_HEADLESS); }
  bool IsQuickstart() const { return GetBoolParam(FLAG_QUICKSTART); }
  bool IsTerminateAfterInit() const { return GetBoolParam(FLAG_TERMINATE_AFTER_INIT); }
  bool IsNoLogo() const { return GetBoolParam(FLAG_NOLOGO); }
  bool IsNoLockcheck() const { return GetBoolParam(FLAG_NOLOCKCHECK); }
  bool IsNoDefault() const { return GetBoolParam(FLAG_NODEFAULT); }
  bool IsHelp() const { return GetBoolParam(FLAG_HELP); }
  bool IsWriter() const { return GetBoolParam(FLAG_WRITER); }
  bool IsCalc() const { return GetBoolParam(FLAG_CALC); }
  bool IsDraw() const { return GetBoolParam(FLAG_DRAW); }
  bool IsImpress() const { return GetBoolParam(FLAG_IMPRESS); }
  bool IsGlobal() const { return GetBoolParam(FLAG_GLOBAL); }
  bool IsMath() const { return GetBoolParam(FLAG_MATH); }
  bool IsWeb() const { return GetBoolParam(FLAG_WEB); }
  bool IsHelpWriter() const { return GetBoolParam(FLAG_HELPWRITER); }
  bool IsHelpCalc() const { return GetBoolParam(FLAG_HELPCALC); }
  bool IsHelpDraw() const { return GetBoolParam(FLAG_HELPDRAW); }
  bool IsHelpBasic() const { return GetBoolParam(FLAG_HELPBASIC); }
  bool IsHelpMath() const { return GetBoolParam(FLAG_HELPMATH); }
  bool IsImpressHelp() const { return GetBoolParam(FLAG_HELPIMPRESS); }
  bool IsModuleOptionSet() const;

  // Each copies the parameter (one value per line) and tells whether it was given.
  bool GetPortalConnectString(rtl::OUString& out) const { return GetString(PARAM_PORTAL, out); }
  bool GetAcceptString(rtl::OUString& out) const { return GetString(PARAM_ACCEPT, out); }
  bool GetUnAcceptString(rtl::OUString& out) const { return GetString(PARAM_UNACCEPT, out); }
  bool GetUserDir(rtl::OUString& out) const { return GetString(PARAM_USER_DIR, out); }
  bool GetClientDisplay(rtl::OUString& out) const { return GetString(PARAM_CLIENT_DISPLAY, out); }
  bool GetOpenList(rtl::OUString& out) const { return GetString(PARAM_OPEN_LIST, out); }
  bool GetViewList(rtl::OUString& out) const { return GetString(PARAM_VIEW_LIST, out); }
  bool GetStartList(rtl::OUString& out) const { return GetString(PARAM_START_LIST, out); }
  bool GetForceOpenList(rtl::OUString& out) const { return GetString(PARAM_FORCE_OPEN_LIST, out); }
  bool GetForceNewList(rtl::OUString& out) const { return GetString(PARAM_FORCE_NEW_LIST, out); }
  bool GetPrintList(rtl::OUString& out) const { return GetString(PARAM_PRINT_LIST, out); }
  bool GetVersionString(rtl::OUString& out) const { return GetString(PARAM_VERSION, out); }
  bool GetPrintToList(rtl::OUString& out) const { return GetString(PARAM_PRINT_TO_LIST, out); }
  bool GetPrinterName(rtl::OUString& out) const { return GetString(PARAM_PRINTER_NAME, out); }
  bool GetDisplay(rtl::OUString& out) const { return GetString(PARAM_DISPLAY, out); }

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

  bool bools_[FLAG_COUNT];
  rtl::OUString strings_[PARAM_COUNT];
  bool present_[PARAM_COUNT];
  bool noArguments_;
  mutable std::mutex mutex_;
};

// The process's own arguments, parsed once on first use; the object lives until the process ends.
LaunchArguments& commandLineArguments();
// The process's own arguments as it was given them, the program not counted.
std::vector<rtl::OUString> processArguments();


}  // namespace desktop
