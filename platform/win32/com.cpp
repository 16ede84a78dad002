/*
 * Starts COM or OLE for the thread when a ComInitialisation is built and undoes it when the object
 * goes, but only if the start succeeded; makeBstr puts a wide string view into a newly allocated,
 * owned BSTR.
 */
#include "platform/win32/com.h"

#include <objbase.h>
#include <ole2.h>

#include "inventory/failure.h"

namespace quarvel::win32 {

ComInitialisation::ComInitialisation(Kind kind) : kind_(kind) {
    // S_FALSE (already initialised) must be balanced too; RPC_E_CHANGED_MODE must not.
    if (kind_ == Kind::Com) {
        mustUninitialise_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        return;
    }
    // A failure throws, so no object is left whose destructor would call OleUninitialize.
    if (FAILED(OleInitialize(nullptr))) throw Failure("OLE could not be initialised");
    mustUninitialise_ = true;
}

ComInitialisation::~ComInitialisation() {
    if (!mustUninitialise_) return;
    if (kind_ == Kind::Ole) {
        OleUninitialize();
    } else {
        CoUninitialize();
    }
}

Bstr makeBstr(std::wstring_view text) {
    // The length is passed explicitly, so the view needs no terminating null.
    return Bstr(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())));
}

}  // namespace quarvel::win32
