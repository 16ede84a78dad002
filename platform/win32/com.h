#pragma once

#include <windows.h>

#include <memory>
#include <string_view>

#include <oleauto.h>

namespace quarvel::win32 {

// COM for the calling thread (the interface thread), for as long as the object lives: COM alone,
// or OLE, which a control hosted in place (the browser) needs and which brings COM with it. A
// thread that has COM already keeps it as it is. OLE that cannot be initialised throws Failure.
class ComInitialisation {
public:
    enum class Kind { Com, Ole };
    explicit ComInitialisation(Kind kind = Kind::Com);
    ~ComInitialisation();
    ComInitialisation(const ComInitialisation&) = delete;
    ComInitialisation& operator=(const ComInitialisation&) = delete;

private:
    Kind kind_;
    bool mustUninitialise_ = false;
};

struct BstrFree {
    void operator()(BSTR text) const { SysFreeString(text); }
};
// An owned BSTR.
using Bstr = std::unique_ptr<OLECHAR, BstrFree>;
Bstr makeBstr(std::wstring_view text);

// An owned VARIANT, cleared when it goes.
struct Variant : VARIANT {
    Variant() { VariantInit(this); }
    ~Variant() { VariantClear(this); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
};

}  // namespace quarvel::win32
