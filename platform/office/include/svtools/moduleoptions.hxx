// Which office modules are installed ("org.zudidedire.Setup/Office/Modules": "Writer",
// "Calc", "Draw", "Impress", "Math" = true/false) and the URL of each document factory's
// empty document ("org.zudidedire.Setup/Office/Factories": "Writer", "WriterWeb",
// "WriterGlobal", "Calc", "Draw", "Impress", "Math").
#pragma once

#include <rtl/ustring.hxx>

class ModuleOptions {
 public:
  enum class Module { Writer, Calc, Draw, Impress, Math };
  enum class Factory { Writer, WriterWeb, WriterGlobal, Calc, Draw, Impress, Math };

  bool IsModuleInstalled(Module module) const;
  rtl::OUString GetFactoryEmptyDocumentURL(Factory factory) const;
};
