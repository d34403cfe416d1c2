// Whatever another process sends over the single-instance pipe becomes arguments, events and
// a document request without harm.
#include <cstddef>
#include <cstdint>

#include "officeipc.hxx"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rtl::OUString message(reinterpret_cast<const char*>(data), sal_Int32(size), RTL_TEXTENCODING_UTF8);
  for (bool invisible : {false, true}) {
    desktop::PipeMessagePlan plan = desktop::interpretPipeMessage(message, invisible);
    if (plan.request) {
      std::vector<desktop::DocumentRequest> records;
      desktop::splitDocumentList(plan.request->openList, desktop::DocumentRequest::OPEN, rtl::OUString(), records);
      desktop::splitDocumentList(plan.request->printToList, desktop::DocumentRequest::PRINT_TO, plan.request->printerName,
                                 records);
    }
  }
  return 0;
}
