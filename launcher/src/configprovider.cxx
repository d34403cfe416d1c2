#include "configprovider.hxx"

#include <cstdio>

#include <comphelper/processfactory.hxx>
#include <dez/ada/vivu/beans/XPropertySet.hxx>
#include <dez/ada/vivu/lang/XMultiComponentFactory.hxx>
#include <dez/ada/vivu/task/XJob.hxx>
#include <dez/ada/vivu/util/XModifiable.hxx>
#include <rtl/bootstrap.h>
#include <unotools/bootstrap.hxx>
#include <vcl/msgbox.hxx>
#include <vcl/svapp.hxx>

#include "centrallogin.hxx"
#include "launcherresources.hxx"
#include "officeservices.hxx"

namespace desktop {

namespace {

using namespace dez::ada::vivu;
using namespace dez::ada::vivu::configuration;
using rtl::OUString;

const char16_t kProviderService[] = u"dez.ada.vivu.configuration.ConfigurationProvider";

lang::ServiceNotRegisteredException NoProvider() {
  return lang::ServiceNotRegisteredException(OUString(u"Service \"") + OUString(kProviderService) +
                                             OUString(u"\" is not available at the service manager."));
}

String Text(sal_uInt16 id) {
  switch (id) {
    case 10171: return configMessageText(id, "Please log in again.");
    case 10180: return configMessageText(id, "ZozuRedive will continue the startup using your locally stored personal settings.");
    case 10181:
      return configMessageText(id,
                               "The changes you have made to your personal settings will be stored locally and synchronized "
                               "the next time you start ZozuRedive.");
    case 10182: return configMessageText(id, "The startup settings for accessing the central configuration are incomplete. ");
    case 10183: return configMessageText(id, "A connection to the central configuration could not be established. ");
    case 10184: return configMessageText(id, "You cannot access the central configuration because of missing access rights. ");
    case 10185:
      return configMessageText(id,
                               "Your login to the central configuration was not successful. Either the user name or password "
                               "is invalid. ");
    case 10186:
      return configMessageText(id, "The specified authentication method to access the central configuration is not supported. ");
  }
  return String();
}

// Text 10187 has two English forms: one for a backend access error, one for anything else.
String GeneralErrorText(bool access) {
  return configMessageText(10187, access ? "A general access error occurred while accessing your central configuration."
                                         : "A general error occurred while accessing your central configuration.");
}

String NewLine() { return String(sal_Unicode('\n')); }

// The caught exception leaves with a readable message and its own type: `throw;` rethrows
// the very object, not a copy cut down to the base class.
void continueOfflineOrRethrow(ConfigurationProviderRef& slot, uno::Exception& caught, const String& text) {
  caught.Message = text;
  if (!createOfflineProvider(slot)) throw;
  askContinueOffline(slot, caught.Message);
}

void continueLocallyOrOffline(ConfigurationProviderRef& slot, uno::Exception& caught, const String& text) {
  caught.Message = text;
  if (createLocalModeProvider(slot)) {
    showLocalStorageNotice(slot, caught.Message);
  } else if (createOfflineProvider(slot)) {
    askContinueOffline(slot, caught.Message);
  } else {
    throw;
  }
}

void handleCannotConnect(ConfigurationProviderRef& slot, uno::Exception& caught, const String& text) {
  continueLocallyOrOffline(slot, caught, text);
}

OUString IniValue(const OUString& url, const char16_t* key) {
  rtlBootstrapHandle handle = rtl_bootstrap_args_open(url);
  if (!handle) return OUString();
  OUString value;
  rtl_bootstrap_get_from_handle(handle, OUString(key), &value, nullptr);
  rtl_bootstrap_args_close(handle);
  return value;
}

uno::Reference<task::XJob> Job(const uno::Reference<lang::XMultiServiceFactory>& factory, const char16_t* name) {
  return factory.is() ? uno::Reference<task::XJob>(factory->createInstance(OUString(name)), uno::UNO_QUERY)
                      : uno::Reference<task::XJob>();
}

}  // namespace

String configMessageText(sal_uInt16 id, const char* english) { return messageText(id, english); }

void setProductTitle(MessageDialog& box) {
  if (launcherResources()) {
    box.SetText(LauncherResId(10175).toString());
    return;
  }
  OUString key = utl::Bootstrap::getProductKey(OUString());
  if (!key.isEmpty()) box.SetText(String(key));
}

ConfigurationProviderRef createConfigurationProvider() {
  ConfigurationProviderRef slot;
  try {
    return createProviderWithRelogin();
  } catch (InvalidBootstrapFileException& e) {
    continueOfflineOrRethrow(slot, e, Text(10182));
  } catch (backend::InvalidAuthenticationMechanismException& e) {
    continueOfflineOrRethrow(slot, e, Text(10186));
  } catch (backend::AuthenticationFailedException& e) {
    continueOfflineOrRethrow(slot, e, Text(10185));
  } catch (backend::CannotConnectException& e) {
    handleCannotConnect(slot, e, Text(10183));
  } catch (backend::InsufficientAccessRightsException& e) {
    continueLocallyOrOffline(slot, e, Text(10184));
  } catch (backend::BackendAccessException& e) {
    continueLocallyOrOffline(slot, e, GeneralErrorText(true));
  } catch (backend::BackendSetupException& e) {
    continueOfflineOrRethrow(slot, e, Text(10183));
  } catch (CannotLoadConfigurationException& e) {
    continueOfflineOrRethrow(slot, e, Text(10183));
  } catch (uno::Exception& e) {
    continueOfflineOrRethrow(slot, e, GeneralErrorText(false));
  }
  return slot;
}

ConfigurationProviderRef createProviderWithRelogin() {
  uno::Reference<lang::XMultiServiceFactory> factory = comphelper::getProcessServiceFactory();
  if (!factory.is()) throw NoProvider();
  ConfigurationProviderRef provider;
  for (;;) {
    try {
      provider = ConfigurationProviderRef(factory->createInstance(OUString(kProviderService)), uno::UNO_QUERY);
      if (!provider.is()) throw NoProvider();
      break;
    } catch (const backend::AuthenticationFailedException&) {
      // As often as the user logs in again: each try is the user's own.
      if (!isLoginPasswordCacheAvailable()) throw;
      if (!askRelogin()) return ConfigurationProviderRef();
    }
  }
  transferUserSettings(provider);
  return provider;
}

bool askRelogin() {
  MessageDialog box(nullptr, WB_RETRY_CANCEL | WB_DEF_RETRY, String(), Text(10185) + NewLine() + Text(10171));
  setProductTitle(box);
  if (box.Execute() != RET_RETRY) return false;
  return centralLogin(true);
}

void askContinueOffline(ConfigurationProviderRef& slot, const OUString& reason) {
  if (!showOfflineNotice(Text(10180), reason)) slot.clear();
}

void showLocalStorageNotice(ConfigurationProviderRef& slot, const OUString& reason) {
  if (!showOfflineNotice(Text(10180) + NewLine() + Text(10181), reason)) slot.clear();
}

bool showOfflineNotice(const String& notice, const OUString& reason) {
  String message = String(reason) + NewLine() + notice;
  if (Application::IsRemoteServer()) {
    ByteString ascii(message, RTL_TEXTENCODING_ASCII_US);
    std::fputs(ascii.GetBuffer(), stderr);
    std::fflush(stderr);
    return true;
  }
  MessageDialog box(nullptr, WB_OK_CANCEL | WB_DEF_OK, String(), message);
  setProductTitle(box);
  return box.Execute() == RET_OK;
}

bool createOfflineProvider(ConfigurationProviderRef& slot) {
  const cppu::ContextEntry_Init entries[] = {
      {OUString(u"/modules/dez.ada.vivu.configuration/bootstrap/BackendService"),
       uno::Any(OUString(u"dez.ada.vivu.configuration.backend.LocalSingleBackend"))},
      {OUString(u"/modules/dez.ada.vivu.configuration/bootstrap/BackendWrapper"),
       uno::Any(OUString(u"dez.ada.vivu.configuration.backend.OnlineBackend"))},
      {OUString(u"/modules/dez.ada.vivu.configuration/bootstrap/Offline"), uno::Any()},
      {OUString(u"/implementations/dez.ada.vivu.com.configuration.bootstrap.ComponentContext/isPassthrough"), uno::Any(true)},
  };
  return createProviderOnContext(slot, createContextWithEntries(entries, 4));
}

bool createLocalModeProvider(ConfigurationProviderRef& slot) {
  const cppu::ContextEntry_Init entries[] = {
      {OUString(u"/modules/dez.ada.vivu.configuration/bootstrap/Offline"), uno::Any(true)},
      {OUString(u"/implementations/dez.ada.vivu.com.configuration.bootstrap.ComponentContext/isPassthrough"), uno::Any(true)},
  };
  return createProviderOnContext(slot, createContextWithEntries(entries, 2));
}

uno::Reference<uno::XComponentContext> createContextWithEntries(const cppu::ContextEntry_Init* entries, sal_Int32 count) {
  try {
    return cppu::createComponentContext(entries, count, getDefaultContext());
  } catch (const uno::Exception&) {
    return {};
  }
}

uno::Reference<uno::XComponentContext> getDefaultContext() {
  try {
    uno::Reference<beans::XPropertySet> properties(comphelper::getProcessServiceFactory(), uno::UNO_QUERY);
    if (!properties.is()) return {};
    return uno::Reference<uno::XComponentContext>(properties->getPropertyValue(OUString(u"DefaultContext")), uno::UNO_QUERY);
  } catch (const uno::Exception&) {
    return {};
  }
}

bool createProviderOnContext(ConfigurationProviderRef& slot, const uno::Reference<uno::XComponentContext>& context) {
  try {
    uno::Reference<lang::XMultiComponentFactory> manager = context.is() ? context->getServiceManager()
                                                                        : uno::Reference<lang::XMultiComponentFactory>();
    if (manager.is()) {
      slot = ConfigurationProviderRef(manager->createInstanceWithContext(OUString(kProviderService), context), uno::UNO_QUERY);
    }
  } catch (const uno::Exception&) {
  }
  return slot.is();
}

uno::Reference<uno::XInterface> openSetupConfigurationAccess(const ConfigurationProviderRef& provider, bool update) {
  if (!provider.is()) return {};
  return provider->createInstanceWithArguments(
      OUString(update ? u"dez.ada.vivu.configuration.ConfigurationUpdateAccess" : u"dez.ada.vivu.configuration.ConfigurationAccess"),
      uno::Sequence<uno::Any>{uno::Any(beans::NamedValue(OUString(u"nodepath"), uno::Any(OUString(u"/org.zudidedire.Setup/Configuration"))))});
}

void transferUserSettings(const ConfigurationProviderRef& provider) {
  try {
    uno::Reference<uno::XInterface> setup = openSetupConfigurationAccess(provider, true);
    uno::Reference<beans::XPropertySet> properties(setup, uno::UNO_QUERY);
    if (!properties.is()) return;
    bool once = false;
    uno::Any value = properties->getPropertyValue(OUString(u"TransferUserSettingsOnce"));
    if (value.getValueTypeClass() != uno::TypeClass_BOOLEAN || !(value >>= once) || !once) return;
    importInitialUserData(provider);
    properties->setPropertyValue(OUString(u"TransferUserSettingsOnce"), uno::Any(false));
    uno::Reference<util::XChangesBatch> changes(setup, uno::UNO_QUERY);
    if (changes.is()) changes->commitChanges();
  } catch (const uno::Exception&) {
  }
}

void importInitialUserData(const ConfigurationProviderRef&) {
  OUString ini(u"$SYSBINDIR/configmgr.ini");
  rtl_bootstrap_expandMacros(&ini);
  const OUString url = IniValue(ini, u"CFG_InitializeUserDataFromURL");
  if (url.isEmpty()) return;
  uno::Reference<lang::XMultiServiceFactory> factory = comphelper::getProcessServiceFactory();
  uno::Sequence<OUString> layers = browseImportLayers(factory, url);
  if (!layers.hasElements()) return;
  QuestionDialog box(nullptr, LauncherResId(2180));
  setProductTitle(box);
  if (box.Execute() == RET_YES) importLayers(factory, layers);
}

uno::Sequence<OUString> browseImportLayers(const uno::Reference<lang::XMultiServiceFactory>& factory, const OUString& url) {
  uno::Reference<task::XJob> browser = Job(factory, u"dez.ada.vivu.configuration.backend.LocalHierarchyBrowser");
  uno::Sequence<OUString> layers;
  if (!browser.is()) return layers;
  uno::Any result = browser->execute(
      {beans::NamedValue(OUString(u"LayerDataUrl"), uno::Any(url)),
       beans::NamedValue(OUString(u"ExcludeComponents"), uno::Any(uno::Sequence<OUString>{OUString(u"org.zudidedire.UserProfile")}))});
  result >>= layers;
  return layers;
}

void importLayers(const uno::Reference<lang::XMultiServiceFactory>& factory, const uno::Sequence<OUString>& layers) {
  uno::Reference<task::XJob> importer = Job(factory, u"dez.ada.vivu.configuration.backend.LocalDataImporter");
  if (!importer.is()) return;
  for (const OUString& layer : layers) {
    importer->execute({beans::NamedValue(OUString(u"LayerDataUrl"), uno::Any(layer)),
                       beans::NamedValue(OUString(u"OverwriteExisting"), uno::Any(false)),
                       beans::NamedValue(OUString(u"ImporterService"),
                                         uno::Any(OUString(u"dez.ada.vivu.configuration.backend.CopyImporter")))});
  }
}

}  // namespace desktop
