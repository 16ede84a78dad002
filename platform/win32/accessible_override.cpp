/*
 * Lets a Win32 control give assistive technology its own name, an "empty" value when its text is
 * blank, or an invisible state, while every other answer comes from oleacc's standard object.
 * overrideAccessible subclasses the control with a heap copy of the override as the subclass data.
 * procedure answers each WM_GETOBJECT for the client object by wrapping a fresh standard object in
 * an OverriddenObject, and on WM_NCDESTROY removes the subclass and deletes its copy.
 * OverriddenObject holds one reference to the standard object and its own copy of the override, so
 * it can outlive the control's subclass.
 */
#include "platform/win32/accessible_override.h"

#include <commctrl.h>
#include <oleacc.h>

#include <string_view>

namespace quarvel::win32 {
namespace {

// The identifier pairs procedure with this subclass; SetWindowSubclass and RemoveWindowSubclass
// must use the same one.
constexpr UINT_PTR kSubclass = 3;

// Only questions about the control itself are changed; those naming a child go to the standard
// object unchanged.
bool isSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

bool isBlank(const BSTR text) {
    // A null BSTR has length 0, so it counts as blank, as does L"   "; L" a" does not.
    const std::wstring_view value(text != nullptr ? text : L"", SysStringLen(text));
    return value.find_first_not_of(L' ') == std::wstring_view::npos;
}

// oleacc's object of the control, with the override's answers in front of it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class OverriddenObject final : public IAccessible {
public:
    // Takes over the caller's reference to the standard object, released once this object's count
    // drops to zero.
    OverriddenObject(IAccessible* standard, const AccessibleOverride& override)
        : standard_(standard), override_(override) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        // The three interfaces it implements come from the wrapper itself, so clients keep talking
        // to it.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        return standard_->QueryInterface(iid, object);  // its children's enumeration, its window
    }
    STDMETHODIMP_(ULONG) AddRef() override {
        return static_cast<ULONG>(InterlockedIncrement(&references_));
    }
    STDMETHODIMP_(ULONG) Release() override {
        // The count starts at 1 for the creator.
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            standard_->Release();
            delete this;
        }
        return static_cast<ULONG>(left);
    }

    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        return standard_->GetTypeInfoCount(count);
    }
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                               DISPID* ids) override {
        return standard_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                        VARIANT* result, EXCEPINFO* exception, UINT* argument) override {
        return standard_->Invoke(id, iid, locale, flags, parameters, result, exception, argument);
    }

    STDMETHODIMP get_accName(VARIANT child, BSTR* name) override {
        // A non-empty override name replaces the control's own name; an empty one leaves the
        // standard answer.
        if (!isSelf(child) || override_.name.empty()) return standard_->get_accName(child, name);
        *name = SysAllocString(override_.name.c_str());
        return *name != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    STDMETHODIMP get_accValue(VARIANT child, BSTR* value) override {
        const HRESULT result = standard_->get_accValue(child, value);
        // The value is replaced only when the standard call succeeded and gave a blank string,
        // which is freed first.
        if (!isSelf(child) || !override_.blankSaysEmpty || FAILED(result) || !isBlank(*value))
            return result;
        SysFreeString(*value);
        *value = SysAllocString(L"empty");
        return *value != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    STDMETHODIMP get_accState(VARIANT child, VARIANT* state) override {
        const HRESULT result = standard_->get_accState(child, state);
        // Adds the invisible flag to the state the standard object reports, only when that state
        // is a plain number.
        if (isSelf(child) && override_.hidden && SUCCEEDED(result) && state->vt == VT_I4)
            state->lVal |= STATE_SYSTEM_INVISIBLE;
        return result;
    }

    STDMETHODIMP get_accParent(IDispatch** parent) override {
        return standard_->get_accParent(parent);
    }
    STDMETHODIMP get_accChildCount(LONG* count) override {
        return standard_->get_accChildCount(count);
    }
    STDMETHODIMP get_accChild(VARIANT child, IDispatch** object) override {
        return standard_->get_accChild(child, object);
    }
    STDMETHODIMP get_accDescription(VARIANT child, BSTR* text) override {
        return standard_->get_accDescription(child, text);
    }
    STDMETHODIMP get_accRole(VARIANT child, VARIANT* role) override {
        return standard_->get_accRole(child, role);
    }
    STDMETHODIMP get_accHelp(VARIANT child, BSTR* text) override {
        return standard_->get_accHelp(child, text);
    }
    STDMETHODIMP get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    STDMETHODIMP get_accKeyboardShortcut(VARIANT child, BSTR* text) override {
        return standard_->get_accKeyboardShortcut(child, text);
    }
    STDMETHODIMP get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
    STDMETHODIMP get_accSelection(VARIANT* children) override {
        return standard_->get_accSelection(children);
    }
    STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR* text) override {
        return standard_->get_accDefaultAction(child, text);
    }
    STDMETHODIMP accSelect(LONG flags, VARIANT child) override {
        return standard_->accSelect(flags, child);
    }
    STDMETHODIMP accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                             VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    STDMETHODIMP accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    STDMETHODIMP accHitTest(LONG left, LONG top, VARIANT* child) override {
        return standard_->accHitTest(left, top, child);
    }
    STDMETHODIMP accDoDefaultAction(VARIANT child) override {
        return standard_->accDoDefaultAction(child);
    }
    STDMETHODIMP put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    STDMETHODIMP put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

private:
    LONG references_ = 1;
    IAccessible* standard_;
    const AccessibleOverride override_;
};
#pragma GCC diagnostic pop

LRESULT CALLBACK procedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR data) {
    const auto* override = reinterpret_cast<const AccessibleOverride*>(data);
    // Only the client object is wrapped; any other object identifier takes the default path below.
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
        IAccessible* standard = nullptr;
        if (SUCCEEDED(CreateStdAccessibleObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                                reinterpret_cast<void**>(&standard)))) {
            auto* object = new OverriddenObject(standard, *override);
            // LresultFromObject takes its own reference, so releasing the creator's leaves the
            // object alive only as long as the client holds it.
            const LRESULT answer = LresultFromObject(__uuidof(IAccessible), wParam, object);
            object->Release();
            return answer;
        }
    }
    // The last message a window gets: the subclass is removed and its copy of the override freed,
    // after which procedure no longer sees this control.
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(control, procedure, kSubclass);
        delete override;
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

}  // namespace

void overrideAccessible(HWND control, AccessibleOverride override) {
    // The copy lives on the heap because the subclass data must outlive this call; if subclassing
    // fails it is freed and the control keeps its standard answers.
    auto* kept = new AccessibleOverride(std::move(override));
    if (!SetWindowSubclass(control, procedure, kSubclass, reinterpret_cast<DWORD_PTR>(kept)))
        delete kept;
}

}  // namespace quarvel::win32
