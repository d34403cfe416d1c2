/* The test stand-in for the system's browser control (see fake_browser.c). */
#pragma once

#include <mshtmhst.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Registers the stand-in for the browser's class id in this process, on this thread's
 * apartment, and clears the record. */
HRESULT FakeBrowserRegister(void);
void FakeBrowserRevoke(void);
/* Every call the container made, one a line. */
const char* FakeBrowserLog(void);
/* The UI handler the last document was given, or null. */
IDocHostUIHandler* FakeBrowserHandler(void);
/* Whether new documents offer ICustomDoc (they do unless told otherwise). */
void FakeBrowserSetCustomDoc(int custom);
/* Browsers and documents alive. */
long FakeBrowserLiveObjects(void);
/* A click on a link of the page: the navigation's events for `url`; 0 without a browser. */
int FakeBrowserFollowLink(const wchar_t* url);

#ifdef __cplusplus
}
#endif
