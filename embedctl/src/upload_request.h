// The multipart/form-data request an upload sends: the header block, the form fields the page
// collected, the file part's head, the file's bytes and the closing line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "transfer_address.h"

// One field a page added with appendFormData, in the ANSI code page, sent as it was given.
struct FormField {
  std::string name;
  std::string value;
};

// The boundary every upload uses: 27 hyphens and "7d416485504e2".
const std::string& uploadBoundary();

// The boundary of one upload: the usual one, unless a field's name or value or the file holds
// it, in which case a random tail (16 hex digits from `random`) makes one that none of them
// holds, so no text of the page's can end a part and begin one of its own. Empty when no such
// tail was found.
std::string ChooseBoundary(const std::vector<FormField>& fields, std::string_view file,
                           const std::function<std::uint64_t()>& random);

struct UploadRequest {
  std::string head;      // request line and header lines, ended by the empty line
  std::string fields;    // one part per form field, in the order they were added
  std::string fileHead;  // the file part up to its bytes
  std::string closing;   // after the file's bytes
  std::uint64_t bodyLength = 0;  // everything after the empty line, as Content-Length says
};

// `shownName` is the file name the server is told; the part is always declared zip data.
UploadRequest BuildUploadRequest(const HttpAddress& to, const std::string& boundary, const std::string& fieldName,
                                 const std::string& contentType, const char* shownName,
                                 const std::vector<FormField>& fields, std::uint64_t fileSize);
