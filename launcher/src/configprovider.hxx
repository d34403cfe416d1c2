// The office's configuration provider at start-up: logging in again after a failed
// authentication, a readable reason for each backend failure, and the fallbacks to the
// user's locally stored settings (offline) or to the configured backend in local mode, after
// telling the user. Once a provider exists, initial user data is imported once per user
// installation.
#pragma once

#include <cppuhelper/component_context.hxx>
#include <dez/ada/vivu/lang/XMultiServiceFactory.hxx>
#include <tools/string.hxx>

class MessageDialog;

namespace desktop {

using ConfigurationProviderRef = dez::ada::vivu::uno::Reference<dez::ada::vivu::lang::XMultiServiceFactory>;

// The provider; null when the user declined to go on (no new login, no fallback). Throws
// the backend's exception, its message made readable, when no fallback could be made.
ConfigurationProviderRef createConfigurationProvider();
// Null when the user declined to log in again; otherwise the provider, or the backend's
// exception.
ConfigurationProviderRef createProviderWithRelogin();

bool askRelogin();
// The user is told why (`reason`) and that the start goes on offline or locally; Cancel
// empties the slot.
void askContinueOffline(ConfigurationProviderRef& slot, const rtl::OUString& reason);
void showLocalStorageNotice(ConfigurationProviderRef& slot, const rtl::OUString& reason);
// `reason`, a line feed and `notice`: on standard error (and true) in the server mode
// without user interface, else in an OK/Cancel box (true for OK).
bool showOfflineNotice(const String& notice, const rtl::OUString& reason);

bool createOfflineProvider(ConfigurationProviderRef& slot);
bool createLocalModeProvider(ConfigurationProviderRef& slot);
dez::ada::vivu::uno::Reference<dez::ada::vivu::uno::XComponentContext> createContextWithEntries(
    const cppu::ContextEntry_Init* entries, sal_Int32 count);
dez::ada::vivu::uno::Reference<dez::ada::vivu::uno::XComponentContext> getDefaultContext();
bool createProviderOnContext(ConfigurationProviderRef& slot,
                             const dez::ada::vivu::uno::Reference<dez::ada::vivu::uno::XComponentContext>& context);

// When the setup configuration says so ("TransferUserSettingsOnce"), the user data named in
// "configmgr.ini" ("CFG_InitializeUserDataFromURL") is offered for import, once.
void transferUserSettings(const ConfigurationProviderRef& provider);
void importInitialUserData(const ConfigurationProviderRef& provider);
dez::ada::vivu::uno::Sequence<rtl::OUString> browseImportLayers(
    const dez::ada::vivu::uno::Reference<dez::ada::vivu::lang::XMultiServiceFactory>& factory, const rtl::OUString& url);
void importLayers(const dez::ada::vivu::uno::Reference<dez::ada::vivu::lang::XMultiServiceFactory>& factory,
                  const dez::ada::vivu::uno::Sequence<rtl::OUString>& layers);
dez::ada::vivu::uno::Reference<dez::ada::vivu::uno::XInterface> openSetupConfigurationAccess(
    const ConfigurationProviderRef& provider, bool update);

// The text `id` of the launcher's resource file, `english` without one.
String configMessageText(sal_uInt16 id, const char* english);
// The title of the notices and questions: text 10175, else the product key (none when empty).
void setProductTitle(MessageDialog& box);

}  // namespace desktop
