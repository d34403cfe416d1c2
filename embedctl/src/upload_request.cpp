#include "upload_request.h"

#include <algorithm>

namespace {

const char kCrLf[] = "\r\n";

bool Holds(std::string_view text, const std::string& boundary) {
  if (text.size() < boundary.size()) return false;
  // Files are large and full of hyphens: a skipping search keeps this a fraction of the send.
  std::boyer_moore_horspool_searcher search(boundary.begin(), boundary.end());
  return std::search(text.begin(), text.end(), search) != text.end();
}

bool AnyHolds(const std::vector<FormField>& fields, std::string_view file, const std::string& boundary) {
  for (const FormField& f : fields)
    if (Holds(f.name, boundary) || Holds(f.value, boundary)) return true;
  return Holds(file, boundary);
}

std::string Disposition(const std::string& boundary, const std::string& name) {
  return "--" + boundary + kCrLf + "Content-Disposition: form-data; name=\"" + name + "\"";
}

}  // namespace

const std::string& uploadBoundary() {
  static const std::string boundary = "---------------------------7d416485504e2";
  return boundary;
}

std::string ChooseBoundary(const std::vector<FormField>& fields, std::string_view file,
                           const std::function<std::uint64_t()>& random) {
  if (!AnyHolds(fields, file, uploadBoundary())) return uploadBoundary();
  // 40 + 16 characters, within the 70 a boundary may have.
  for (int attempt = 0; attempt < 8; ++attempt) {
    static const char hex[] = "0123456789abcdef";
    std::uint64_t bits = random();
    std::string boundary = uploadBoundary();
    for (int i = 0; i < 16; ++i, bits >>= 4) boundary += hex[bits & 15];
    if (!AnyHolds(fields, file, boundary)) return boundary;
  }
  return std::string();
}

UploadRequest BuildUploadRequest(const HttpAddress& to, const std::string& boundary, const std::string& fieldName,
                                 const std::string& contentType, const char* shownName,
                                 const std::vector<FormField>& fields, std::uint64_t fileSize) {
  UploadRequest r;
  for (const FormField& f : fields) r.fields += Disposition(boundary, f.name) + kCrLf + kCrLf + f.value + kCrLf;
  r.fileHead = Disposition(boundary, fieldName) + "; filename=\"" + shownName + "\"" + kCrLf +
               "Content-Type: application/x-zip-compressed" + kCrLf + kCrLf;
  r.closing = std::string(kCrLf) + "--" + boundary + "--" + kCrLf;
  r.bodyLength = r.fields.size() + r.fileHead.size() + fileSize + r.closing.size();

  const std::string hostAndPort = to.hostAndPort();
  const std::string lines[] = {
      "POST " + to.path + " HTTP/1.1",
      "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, */*",
      "Referer: http://" + hostAndPort + to.path,
      "Accept-Language: zh-cn",
      "Content-Type: " + contentType + "; boundary=" + boundary,
      "Accept-Encoding: gzip, deflate",
      "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)",
      "Host: " + hostAndPort,
      "Content-Length: " + std::to_string(r.bodyLength),
      "Connection: Keep-Alive",
      "Cache-Control: no-cache",
      "",
  };
  for (const std::string& line : lines) r.head += line + kCrLf;
  return r;
}
