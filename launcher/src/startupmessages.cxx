/*
 * Puts a failed start into words, shows them, and offers to run setup where the installation is at
 * fault. startConfiguration turns the exceptions of the configuration start into messages, and
 * handleBootstrapErrors does so for numbered failures; the finished text goes to showStartupError
 * or offerInstallationRepair. On a remote server these two write to standard error instead of
 * opening a box, and start no setup. Separately, replaceProductMacros fills product values into
 * texts from a set kept for the whole process.
 */
#include "startupmessages.hxx"

#include <cstdio>
#include <mutex>

#include <comphelper/processfactory.hxx>
#include <dez/ada/vivu/beans/XPropertySet.hxx>
#include <dez/ada/vivu/lang/Exceptions.hxx>
#include <osl/file.h>
#include <unotools/bootstrap.hxx>
#include <unotools/configmgr.hxx>
#include <vcl/msgbox.hxx>
#include <vcl/svapp.hxx>
#include <vos/process.hxx>

#include "configprovider.hxx"
#include "launcherresources.hxx"
#include "officeservices.hxx"

namespace desktop {

namespace {

using namespace dez::ada::vivu;
using rtl::OUString;
using utl::Bootstrap;

String U(const char* utf8) { return String(utf8, StringLength(std::char_traits<char>::length(utf8)), RTL_TEXTENCODING_UTF8); }

// The built-in English texts, for a start without the resource file.
String Text(sal_uInt16 id) {
  // An id without a case gives an empty string, so a new message needs a line here too. "$1" is
  // left in place for bootstrapFailureText to fill.
  switch (id) {
    case 10100: return messageText(id, "The program cannot be started.");
    case 10101: return messageText(id, "The configuration directory \"$1\" is missing.");
    case 10102: return messageText(id, "The installation path is not available.");
    case 10104: return messageText(id, "An internal failure occurred.");
    case 10105: return messageText(id, "The configuration file \"$1\" is corrupt.");
    case 10106: return messageText(id, "The configuration file \"$1\" is missing.");
    case 10107: return messageText(id, "The main configuration file \"$1\" does not support the current version.");
    case 10120: return messageText(id, "The service manager is not available.");
    case 10121: return messageText(id, "The configuration service is not available.");
    case 10122: return messageText(id, "The program cannot be started.");
    case 10150: return messageText(id, "Start setup application to repair installation?");
    case 10151: return messageText(id, "Start setup application to check installation?");
    case 10152:
      return messageText(id,
                         "Start setup application to repair the installation from CD, or the folder containing the "
                         "installation packages.");
    case 10160: return messageText(id, "Couldn't start setup application! Please start it manually.");
    case 10161: return messageText(id, "The following internal error has occured:\n\n");
  }
  return String();
}

String NewLine() { return String(sal_Unicode('\n')); }

void ToStandardError(const String& text) {
  // US-ASCII cannot carry other characters over unchanged, such as umlauts in a path or in a
  // translated text.
  ByteString ascii(text, RTL_TEXTENCODING_ASCII_US);
  std::fputs(ascii.GetBuffer(), stderr);
  std::fflush(stderr);
}

// getProductKey is handed the program's file name, "soffice.exe" for a URL ending in
// "/program/soffice.exe". Without a slash lastIndexOf gives -1, so copy(0) passes the whole text.
String ProductTitle() {
  OUString url = executableUrl();
  return String(Bootstrap::getProductKey(url.copy(url.lastIndexOf(u'/') + 1)));
}

struct ProductValues {
  String name, version, extension, xmlVersion;
};

// One set for the process. replaceProductMacros uses it only while holding its mutex, and any
// further user would need the same lock.
ProductValues& Product() {
  static ProductValues values;
  return values;
}

String ConfiguredString(utl::ConfigurationManager::Property property) {
  OUString value;
  // The string stays empty when the property holds no string.
  utl::ConfigurationManager::GetDirectConfigProperty(property) >>= value;
  return String(value);
}

}  // namespace

String startupErrorText(const String& detail) { return Text(10100) + NewLine() + detail; }

// With the built-in texts this reads "The program cannot be started.", a line break, then "An
// internal failure occurred."
String internalFailureText() { return startupErrorText(Text(10104)); }

// The first argument is not used. An empty detail gives the plain sentence alone; otherwise a
// blank line, text 10161 and the detail follow. The built-in 10161 ends in two line breaks, so the
// detail stands below another blank line.
String configAccessErrorText(const String&, const String& detail) {
  String text = Text(10122);
  if (!detail.IsEmpty()) text += NewLine() + NewLine() + Text(10161) + detail;
  return text;
}

void showStartupError(const String& text) {
  // A modal box would hold the start until somebody answers it, so a remote server gets the text
  // and goes on at once.
  if (Application::IsRemoteServer()) {
    ToStandardError(text);
    return;
  }
  MessageDialog box(nullptr, WB_OK | WB_DEF_OK, ProductTitle(), text);
  box.Execute();
}

void replaceProductMacros(String& text) {
  static std::mutex mutex;
  // Held over both the reading and the replacing. One thread cannot lock a std::mutex twice, so
  // nothing called from here may lead back into this function.
  std::lock_guard lock(mutex);
  ProductValues& product = Product();
  // An empty name stands for "not read yet". The values are normally read once and kept, but a
  // product name configured as empty makes each call read them again.
  if (product.name.IsEmpty()) {
    product.name = ConfiguredString(utl::ConfigurationManager::PRODUCTNAME);
    product.version = ConfiguredString(utl::ConfigurationManager::PRODUCTVERSION);
    product.extension = ConfiguredString(utl::ConfigurationManager::PRODUCTEXTENSION);
    product.xmlVersion = ConfiguredString(utl::ConfigurationManager::PRODUCTXMLFILEFORMATVERSION);
  }
  // Comes after the reading, so the first call fills the values even when its text holds no macro.
  if (text.SearchAscii("%PRODUCT") == STRING_NOT_FOUND) return;
  // No macro name is the beginning of another, so the order of these replacements matters only if
  // a value itself contains a macro.
  text.SearchAndReplaceAll(String::CreateFromAscii("%PRODUCTNAME"), product.name);
  text.SearchAndReplaceAll(String::CreateFromAscii("%PRODUCTVERSION"), product.version);
  text.SearchAndReplaceAll(String::CreateFromAscii("%PRODUCTEXTENSION"), product.extension);
  text.SearchAndReplaceAll(String::CreateFromAscii("%PRODUCTXMLFILEFORMATVERSION"), product.xmlVersion);
}

String bootstrapFailureText(int reason, const OUString& url) {
  sal_uInt16 id = 0;
  // Reasons may share a text: a missing bootstrap file and a missing version file both give 10106,
  // and only the path put in for "$1" tells them apart. A reason without a case gives an empty
  // string.
  switch (reason) {
    case Bootstrap::FAILURE_NO_INSTALLATION_FOLDER: id = 10102; break;
    case Bootstrap::FAILURE_BOOTSTRAP_FILE_MISSING: id = 10106; break;
    case Bootstrap::FAILURE_BOOTSTRAP_ENTRY_MISSING:
    case Bootstrap::FAILURE_BOOTSTRAP_ENTRY_INVALID: id = 10105; break;
    case Bootstrap::FAILURE_VERSION_FILE_MISSING: id = 10106; break;
    case Bootstrap::FAILURE_VERSION_ENTRY_MISSING: id = 10107; break;
    case Bootstrap::FAILURE_NO_USER_FOLDER: id = 10101; break;
    case Bootstrap::FAILURE_BOOTSTRAP_DATA_INVALID: id = 10104; break;
    default: return String();
  }
  String text = Text(id);
  OUString path;
  // A URL that cannot be turned into a system path is shown as it is. An empty URL leaves the path
  // empty, so "$1" simply disappears.
  if (!url.isEmpty() && osl_getSystemPathFromFileURL(url, &path) != osl_File_E_None) path = url;
  text.SearchAndReplace(String::CreateFromAscii("$1"), String(path));
  return text;
}

void handleBootstrapErrors(int code) {
  // Code 1 means no service manager, 2 no configuration service, and 3 has the installation itself
  // examined; other codes are ignored.
  if (code == 1 || code == 2) {
    if (Application::IsRemoteServer()) {
      ToStandardError(String::CreateFromAscii(code == 1 ? "The program cannot be started. The service manager is not available.\n"
                                                        : "The program cannot be started. The configuration service is not available.\n"));
      return;
    }
    showStartupError(startupErrorText(Text(code == 1 ? 10120 : 10121) + NewLine() + Text(10152)));
    return;
  }
  if (code != 3) return;
  Bootstrap::Failure reason = Bootstrap::FAILURE_NONE;
  // Yields two answers: the state later chooses the setup question, while reason chooses the text
  // and the file it names.
  Bootstrap::InstallationState status = Bootstrap::checkBootstrapStatus(reason);
  if (status == Bootstrap::INSTALLATION_OK) {
    // The installation is sound, yet the single-instance pipe failed: say so rather than
    // end without a word and lose the documents of the command line.
    showStartupError(internalFailureText());
    return;
  }
  OUString url;
  // Finds the file or folder that the message will name; for other reasons url stays empty.
  switch (reason) {
    case Bootstrap::FAILURE_BOOTSTRAP_FILE_MISSING:
    case Bootstrap::FAILURE_BOOTSTRAP_ENTRY_MISSING:
    case Bootstrap::FAILURE_BOOTSTRAP_ENTRY_INVALID: Bootstrap::locateBootstrapFile(url); break;
    case Bootstrap::FAILURE_VERSION_FILE_MISSING:
    case Bootstrap::FAILURE_VERSION_ENTRY_MISSING:
    case Bootstrap::FAILURE_VERSION_ENTRY_INVALID: Bootstrap::locateVersionFile(url); break;
    case Bootstrap::FAILURE_NO_USER_FOLDER: Bootstrap::locateUserInstallation(url); break;
    default: break;
  }
  offerInstallationRepair(status, bootstrapFailureText(reason, url));
}

void offerInstallationRepair(int status, const String& message) {
  String title = ProductTitle();
  OUString base, user;
  // True when both installations are found at different places, and this outweighs the status
  // below. An invalid base at C:/office with user data at D:/data gets the check question, or none
  // in NETWORK mode, and setup runs without "-repair".
  bool shared = Bootstrap::locateBaseInstallation(base) == Bootstrap::PATH_FOUND &&
                Bootstrap::locateUserInstallation(user) == Bootstrap::PATH_FOUND && base != user;
  if (Application::IsRemoteServer()) {
    ToStandardError(message);
    return;
  }
  // Only Yes counts; closing the box in another way is a no.
  auto ask = [&](sal_uInt16 question) {
    MessageDialog box(nullptr, WB_YES_NO | WB_DEF_YES, title, message + NewLine() + Text(question));
    return box.Execute() == RET_YES;
  };
  if (status == Bootstrap::USER_INSTALLATION_MISSING || shared) {
    // In NETWORK mode, in upper or lower case, setup starts without a question, and the message is
    // not shown.
    OUString mode = Bootstrap::getInstallMode(OUString(u"STANDALONE"));
    if (mode.equalsIgnoreAsciiCase(OUString(u"NETWORK"))) {
      startSetupProgram(OUString());
    } else if (ask(10151)) {
      startSetupProgram(OUString());
    }
  } else if (status == Bootstrap::USER_INSTALLATION_INVALID || status == Bootstrap::BASE_INSTALLATION_INVALID) {
    // Reached only when both installations share one place or one of them was not located.
    if (ask(10150)) startSetupProgram(OUString(u"-repair"));
  }
}

void startSetupProgram(const OUString& argument) {
  OUString program = programFolderUrl() + OUString(u"setup.exe");
  OUString workingFolder;
  osl_getProcessWorkingDir(&workingFolder);
  vos::OProcess setup(program, workingFolder);
  // Reports only a failed launch; how setup itself ends is not looked at.
  if (setup.execute(vos::OProcess::OPTION_NORMAL, vos::ArgumentList{argument}) != vos::OProcess::E_None) {
    MessageDialog box(nullptr, WB_OK | WB_DEF_OK, String(), Text(10160));
    box.Execute();
  }
}

bool prefetchConfiguration() {
  // Exceptions from here are not caught in this function but go up to startConfiguration, which
  // turns them into messages.
  uno::Reference<lang::XMultiServiceFactory> provider = createConfigurationProvider();
  if (!provider.is()) return false;
  uno::Reference<beans::XPropertySet> properties(provider, uno::UNO_QUERY);
  // The node list is an extra: a provider without properties, or without this one, still counts as
  // started. Other exceptions from setting it reach the caller.
  if (properties.is()) {
    uno::Sequence<OUString> nodes{OUString(u"org.zudidedire.Office.Common"), OUString(u"org.zudidedire.ucb.Configuration"),
                                  OUString(u"org.zudidedire.Office.Writer"), OUString(u"org.zudidedire.Office.WriterWeb"),
                                  OUString(u"org.zudidedire.Office.Calc"),   OUString(u"org.zudidedire.Office.Impress")};
    try {
      properties->setPropertyValue(OUString(u"PrefetchNodes"), uno::Any(nodes));
    } catch (const beans::UnknownPropertyException&) {
    }
  }
  return true;
}

bool startConfiguration(bool* declined) {
  using namespace dez::ada::vivu::configuration;
  // Separates two kinds of false: true is set only when no provider came back and nothing was
  // thrown, in which case no message has been shown here.
  if (declined) *declined = false;
  // The first matching handler wins, so the specific exceptions must stand before uno::Exception,
  // their common base; placed after it they would not be reached.
  try {
    if (prefetchConfiguration()) return true;
    if (declined) *declined = true;
    return false;
  } catch (const lang::ServiceNotRegisteredException&) {
    handleBootstrapErrors(2);
  } catch (const MissingBootstrapFileException& e) {
    offerInstallationRepair(Bootstrap::USER_INSTALLATION_INVALID, bootstrapFailureText(Bootstrap::FAILURE_BOOTSTRAP_FILE_MISSING, e.BootstrapFileURL));
  } catch (const InvalidBootstrapFileException& e) {
    offerInstallationRepair(Bootstrap::BASE_INSTALLATION_INVALID, bootstrapFailureText(Bootstrap::FAILURE_BOOTSTRAP_ENTRY_INVALID, e.BootstrapFileURL));
  } catch (const InstallationIncompleteException&) {
    OUString versionFile;
    // A version file that is found is taken to lack its entry, which gives text 10107; one that is
    // not found gives 10106.
    bool located = Bootstrap::locateVersionFile(versionFile) == Bootstrap::PATH_FOUND;
    offerInstallationRepair(Bootstrap::USER_INSTALLATION_MISSING,
                            bootstrapFailureText(located ? Bootstrap::FAILURE_VERSION_ENTRY_MISSING : Bootstrap::FAILURE_VERSION_FILE_MISSING,
                                                 versionFile));
  } catch (const backend::BackendAccessException& e) {
    // Backend failures bring their own wording and end in a plain message, without the offer to
    // run setup.
    showStartupError(startupErrorText(String(e.Message)));
  } catch (const backend::BackendSetupException& e) {
    showStartupError(startupErrorText(String(e.Message)));
  } catch (const CannotLoadConfigurationException&) {
    offerInstallationRepair(Bootstrap::BASE_INSTALLATION_INVALID, bootstrapFailureText(Bootstrap::FAILURE_BOOTSTRAP_DATA_INVALID, OUString()));
  } catch (const uno::Exception&) {
    offerInstallationRepair(Bootstrap::BASE_INSTALLATION_INVALID, bootstrapFailureText(Bootstrap::FAILURE_BOOTSTRAP_DATA_INVALID, OUString()));
  }
  // Reached after any of the handlers, with declined still false.
  return false;
}

}  // namespace desktop
