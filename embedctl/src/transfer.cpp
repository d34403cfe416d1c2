// The control's own network transfers. This build makes none: each fails at once, leaving the
// network and the file alone, and its callers handle that failure as any other.
#include "so_activex.h"

HRESULT SOActiveX::httpDownload(const wchar_t*, const TransferFile&) { return E_NOTIMPL; }
HRESULT SOActiveX::httpUpload(const wchar_t*, const TransferFile&) { return E_NOTIMPL; }
HRESULT SOActiveX::ftpDownload(const wchar_t*, const TransferFile&) { return E_NOTIMPL; }
HRESULT SOActiveX::ftpUpload(const wchar_t*, const TransferFile&) { return E_NOTIMPL; }
