// Keyboard accelerators of the application. Keys reach them once the toolkit has windows;
// until then an accelerator is only selected by its owner.
#pragma once

#include <vcl/link.hxx>

class Accelerator {
 public:
  void SetSelectHdl(const Link& link) { select_ = link; }
  const Link& GetSelectHdl() const { return select_; }
  void Select() { select_.Call(this); }

 private:
  Link select_;
};
