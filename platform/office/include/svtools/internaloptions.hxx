// The office's own bookkeeping beside the recovery list ("org.zudidedire.Office.Common/
// Recovery"): the URL of the temporary folder of the session running now ("CurrentTempURL").
// A session that ended without removing its folder leaves the URL for the next start.
#pragma once

#include <rtl/ustring.hxx>

class InternalOptions {
 public:
  rtl::OUString GetCurrentTempURL() const;
  // Written to the user's configuration at once, so that it outlives a crash.
  void SetCurrentTempURL(const rtl::OUString& url);
};
