#include "launcharguments.hxx"

#include <rtl/uri.hxx>
#include <rtl/ustrbuf.hxx>
#include <vos/process.hxx>

namespace desktop {

namespace {

using rtl::OUString;

struct ExactOption {
  const char* text;
  LaunchArguments::BoolParam index;
};
// In the order they are tried.
constexpr ExactOption kExactOptions[] = {
    {"-minimized", LaunchArguments::FLAG_MINIMIZED},
    {"-invisible", LaunchArguments::FLAG_INVISIBLE},
    {"-norestore", LaunchArguments::FLAG_NORESTORE},
    {"-nodefault", LaunchArguments::FLAG_NODEFAULT},
    {"-bean", LaunchArguments::FLAG_BEAN},
    {"-plugin", LaunchArguments::FLAG_PLUGIN},
    {"-server", LaunchArguments::FLAG_SERVER},
    {"-headless", LaunchArguments::FLAG_HEADLESS},
    {"-quickstart", LaunchArguments::FLAG_QUICKSTART},
    {"-terminate_after_init", LaunchArguments::FLAG_TERMINATE_AFTER_INIT},
    {"-nologo", LaunchArguments::FLAG_NOLOGO},
    {"-nolockcheck", LaunchArguments::FLAG_NOLOCKCHECK},
    {"-help", LaunchArguments::FLAG_HELP},
    {"-h", LaunchArguments::FLAG_HELP},
    {"-?", LaunchArguments::FLAG_HELP},
    {"-helpwriter", LaunchArguments::FLAG_HELPWRITER},
    {"-helpcalc", LaunchArguments::FLAG_HELPCALC},
    {"-helpdraw", LaunchArguments::FLAG_HELPDRAW},
    {"-helpimpress", LaunchArguments::FLAG_HELPIMPRESS},
    {"-helpbasic", LaunchArguments::FLAG_HELPBASIC},
    {"-helpmath", LaunchArguments::FLAG_HELPMATH},
};

struct PrefixOption {
  const char* prefix;
  LaunchArguments::StringParam index;
};
constexpr PrefixOption kConnectionPrefixes[] = {
    {"-accept=", LaunchArguments::PARAM_ACCEPT},
    {"-unaccept=", LaunchArguments::PARAM_UNACCEPT},
    {"-portal,", LaunchArguments::PARAM_PORTAL},
};
constexpr PrefixOption kOtherPrefixes[] = {
    {"-clientdisplay=", LaunchArguments::PARAM_CLIENT_DISPLAY},
    {"-version=", LaunchArguments::PARAM_VERSION},
};

// The one group of options of which only the first given counts.
struct ModuleOption {
  const char* text;
  LaunchArguments::BoolParam index;
};
constexpr ModuleOption kModuleOptionGroup[] = {
    {"-writer", LaunchArguments::FLAG_WRITER}, {"-calc", LaunchArguments::FLAG_CALC},
    {"-draw", LaunchArguments::FLAG_DRAW},     {"-impress", LaunchArguments::FLAG_IMPRESS},
    {"-global", LaunchArguments::FLAG_GLOBAL}, {"-math", LaunchArguments::FLAG_MATH},
    {"-web", LaunchArguments::FLAG_WEB},
};

enum class Mode { Open, View, Show, ForceOpen, ForceNew, Print, PrintTo, Display };

struct ModeSwitch {
  const char* text;
  Mode mode;
};
// In the order they are tried.
constexpr ModeSwitch kModeSwitches[] = {
    {"-n", Mode::ForceNew}, {"-o", Mode::ForceOpen}, {"-pt", Mode::PrintTo},     {"-p", Mode::Print},
    {"-view", Mode::View},  {"-show", Mode::Show},   {"-display", Mode::Display},
};

bool PrefixMatches(const OUString& token, const char* prefix) { return token.startsWithAscii(prefix); }

OUString Rest(const OUString& token, const char* prefix) {
  return token.copy(sal_Int32(std::char_traits<char>::length(prefix)));
}

}  // namespace

LaunchArguments::LaunchArguments() { ResetParamValues(); }

LaunchArguments::LaunchArguments(const OUString& arguments) {
  ResetParamValues();
  ParseArguments(arguments);
}

LaunchArguments::LaunchArguments(const std::vector<OUString>& arguments) {
  ResetParamValues();
  ParseArguments(JoinArguments(arguments));
}

OUString LaunchArguments::JoinArguments(const std::vector<OUString>& arguments) {
  rtl::OUStringBuffer joined;
  for (const OUString& argument : arguments) {
    joined.append(argument);
    joined.append(sal_Unicode('|'));
  }
  return joined.makeStringAndClear();
}

void LaunchArguments::ResetParamValues() {
  for (bool& b : bools_) b = false;
  for (bool& p : present_) p = false;
  noArguments_ = true;
}

void LaunchArguments::ParseArguments(const OUString& arguments) {
  noArguments_ = arguments.isEmpty();
  Mode mode = Mode::Open;
  bool printerPending = false;
  sal_Int32 start = 0;
  while (start < arguments.getLength()) {
    sal_Int32 end = arguments.indexOf(sal_Unicode('|'), start);
    if (end < 0) end = arguments.getLength();
    OUString piece = arguments.copy(start, end - start);
    start = end + 1;
    if (piece.isEmpty() || InterpretOption(piece)) continue;

    if (piece[0] == '-') {
      for (const ModeSwitch& s : kModeSwitches) {
        if (piece.equalsAscii(s.text)) {
          mode = s.mode;
          if (mode == Mode::PrintTo) printerPending = true;
          break;
        }
      }
      continue;  // an unknown option is ignored, the mode stays
    }

    switch (mode) {
      case Mode::Open: AddListParam(PARAM_OPEN_LIST, piece); break;
      case Mode::View: AddListParam(PARAM_VIEW_LIST, piece); break;
      case Mode::Show: AddListParam(PARAM_START_LIST, piece); break;
      case Mode::Print: AddListParam(PARAM_PRINT_LIST, piece); break;
      case Mode::ForceNew: AddListParam(PARAM_FORCE_NEW_LIST, piece); break;
      case Mode::ForceOpen: AddListParam(PARAM_FORCE_OPEN_LIST, piece); break;
      case Mode::PrintTo:
        if (printerPending) {
          AddListParam(PARAM_PRINTER_NAME, piece);
          printerPending = false;
        } else {
          AddListParam(PARAM_PRINT_TO_LIST, piece);
        }
        break;
      case Mode::Display:
        AddListParam(PARAM_DISPLAY, piece);
        mode = Mode::Open;
        break;
    }
  }
}

bool LaunchArguments::InterpretOption(const OUString& token) {
  for (const ExactOption& o : kExactOptions) {
    if (token.equalsAscii(o.text)) {
      bools_[o.index] = true;
      if (o.index == FLAG_HEADLESS) bools_[FLAG_INVISIBLE] = true;
      return true;
    }
  }
  for (const PrefixOption& o : kConnectionPrefixes) {
    if (PrefixMatches(token, o.prefix)) {
      AddListParam(o.index, Rest(token, o.prefix));
      return true;
    }
  }
  if (PrefixMatches(token, "-userid")) {
    // "-userid" and one separator character of any kind, then the URI-escaped folder.
    if (token.getLength() > 8) {
      AddListParam(PARAM_USER_DIR,
                   rtl::Uri::decode(token.copy(8), rtl_UriDecodeWithCharset, RTL_TEXTENCODING_UTF8));
    }
    return true;
  }
  for (const PrefixOption& o : kOtherPrefixes) {
    if (PrefixMatches(token, o.prefix)) {
      AddListParam(o.index, Rest(token, o.prefix));
      return true;
    }
  }
  for (const ModuleOption& o : kModuleOptionGroup) {
    if (token.equalsAscii(o.text)) {
      if (!ModuleOptionGiven()) bools_[o.index] = true;
      return true;
    }
  }
  return false;
}

void LaunchArguments::AddListParam(StringParam index, const OUString& value) {
  if (strings_[index].isEmpty()) {
    strings_[index] = value;
  } else {
    rtl::OUStringBuffer list(strings_[index]);
    list.append(sal_Unicode('\n'));
    list.append(value);
    strings_[index] = list.makeStringAndClear();
  }
  present_[index] = true;
}

bool LaunchArguments::IsModuleOptionSet() const {
  std::lock_guard lock(mutex_);
  return ModuleOptionGiven();
}

bool LaunchArguments::ModuleOptionGiven() const {
  for (const ModuleOption& o : kModuleOptionGroup) {
    if (bools_[o.index]) return true;
  }
  return false;
}

bool LaunchArguments::GetString(StringParam index, OUString& out) const {
  std::lock_guard lock(mutex_);
  out = strings_[index];
  return present_[index];
}

bool LaunchArguments::HasPrintRequests() const {
  std::lock_guard lock(mutex_);
  return !strings_[PARAM_PRINT_LIST].isEmpty() || !strings_[PARAM_PRINT_TO_LIST].isEmpty();
}

bool LaunchArguments::IsEmpty() const {
  std::lock_guard lock(mutex_);
  return noArguments_;
}

bool LaunchArguments::GetBoolParam(BoolParam index) const {
  std::lock_guard lock(mutex_);
  return bools_[index];
}

void LaunchArguments::SetBoolParam(BoolParam index, bool value) {
  std::lock_guard lock(mutex_);
  bools_[index] = value;
}

OUString LaunchArguments::GetStringParam(StringParam index) const {
  std::lock_guard lock(mutex_);
  return strings_[index];
}

void LaunchArguments::SetStringParam(StringParam index, const OUString& value) {
  std::lock_guard lock(mutex_);
  strings_[index] = value;
}

std::vector<OUString> processArguments() {
  vos::StartupInfo startup;
  std::vector<OUString> list;
  for (sal_uInt32 i = 0; i < startup.getCommandArgCount(); ++i) {
    OUString argument;
    startup.getCommandArg(i, argument);
    list.push_back(argument);
  }
  return list;
}

LaunchArguments& commandLineArguments() {
  // Made once, on first use, from whichever thread asks first.
  static LaunchArguments* arguments = new LaunchArguments(processArguments());
  return *arguments;
}

}  // namespace desktop
