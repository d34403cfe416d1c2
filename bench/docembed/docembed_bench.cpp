// One upload and one download of the control's own HTTP transfers, timed inside the program so
// that Wine's start-up does not count:
//   docembed_bench UPLOAD_URL DOWNLOAD_URL FILE
// prints "upload SECONDS" and "download SECONDS"; exit code 1 when a transfer failed.
#include <windows.h>

#include <cstdio>
#include <string>

#include "com/object.h"
#include "so_activex.h"

namespace {

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: docembed_bench UPLOAD_URL DOWNLOAD_URL FILE\n");
    return 2;
  }
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  int rc = 0;
  {
    auto* control = new com::ComObject<SOActiveX>();
    control->AddRef();
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring downloaded = std::wstring(temp) + L"docembed-bench-" + std::to_wstring(GetCurrentProcessId());
    LARGE_INTEGER t0, t1, t2, t3;
    QueryPerformanceCounter(&t0);
    const HRESULT up = control->httpUpload(argv[1], TransferFile{argv[3], "c:\\temp.sxw"});
    QueryPerformanceCounter(&t1);
    // The upload is done once the system has the bytes; the server may still be reading them.
    Sleep(500);
    QueryPerformanceCounter(&t2);
    const HRESULT down = control->httpDownload(argv[2], TransferFile{downloaded, "c:\\temp.sxw"});
    QueryPerformanceCounter(&t3);
    DeleteFileW(downloaded.c_str());
    control->Release();
    if (FAILED(up) || FAILED(down)) {
      std::fprintf(stderr, "docembed_bench: upload 0x%08lX, download 0x%08lX\n", up, down);
      rc = 1;
    }
    std::printf("upload %.4f\ndownload %.4f\n", Seconds(t0, t1), Seconds(t2, t3));
  }
  CoUninitialize();
  return rc;
}
