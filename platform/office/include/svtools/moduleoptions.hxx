// Which office modules are installed ("org.zudidedire.Setup/Office/Modules": "Writer",
// "Calc", "Draw", "Impress", "Math" = true/false) and the URL of each document factory's
// empty document ("org.zudidedire.Setup/Office/Factories": "Writer", "WriterWeb",
// "WriterGlobal", "Calc", "Draw", "Impress", "Math").
#pragma once

#include <rtl/ustring.hxx>

class SvtModuleOptions {
 public:
  enum EModule { E_SWRITER = 0, E_SCALC = 1, E_SDRAW = 2, E_SIMPRESS = 3, E_SMATH = 4 };
  enum EFactory { E_WRITER = 0, E_WRITERWEB = 1, E_WRITERGLOBAL = 2, E_CALC = 3, E_DRAW = 4, E_IMPRESS = 5, E_MATH = 6 };

  bool IsModuleInstalled(EModule module) const;
  rtl::OUString GetFactoryEmptyDocumentURL(EFactory factory) const;
};
