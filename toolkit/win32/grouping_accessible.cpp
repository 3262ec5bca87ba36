#include "toolkit/win32/grouping_accessible.h"

namespace toolkit::win32 {
namespace {

bool isSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

}  // namespace

GroupingAccessible::~GroupingAccessible() { standard_->Release(); }

HRESULT GroupingAccessible::QueryInterface(REFIID iid, void** object) {
    if (!object) {
        return E_POINTER;
    }
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
        *object = static_cast<IAccessible*>(this);
    } else if (iid == __uuidof(IOleWindow)) {
        *object = static_cast<IOleWindow*>(this);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG GroupingAccessible::AddRef() { return ++references_; }

ULONG GroupingAccessible::Release() {
    const ULONG left = --references_;
    if (left == 0) {
        delete this;
    }
    return left;
}

HRESULT GroupingAccessible::GetTypeInfoCount(UINT* count) { return standard_->GetTypeInfoCount(count); }

HRESULT GroupingAccessible::GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) {
    return standard_->GetTypeInfo(index, locale, info);
}

HRESULT GroupingAccessible::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) {
    return standard_->GetIDsOfNames(iid, names, count, locale, ids);
}

HRESULT GroupingAccessible::Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argumentError) {
    return standard_->Invoke(id, iid, locale, flags, parameters, result, exception, argumentError);
}

HRESULT GroupingAccessible::get_accParent(IDispatch** parent) { return standard_->get_accParent(parent); }

HRESULT GroupingAccessible::get_accChildCount(LONG* count) { return standard_->get_accChildCount(count); }

HRESULT GroupingAccessible::get_accChild(VARIANT child, IDispatch** object) {
    return standard_->get_accChild(child, object);
}

HRESULT GroupingAccessible::get_accName(VARIANT child, BSTR* name) { return standard_->get_accName(child, name); }

HRESULT GroupingAccessible::get_accValue(VARIANT child, BSTR* value) { return standard_->get_accValue(child, value); }

HRESULT GroupingAccessible::get_accDescription(VARIANT child, BSTR* description) {
    return standard_->get_accDescription(child, description);
}

HRESULT GroupingAccessible::get_accRole(VARIANT child, VARIANT* role) {
    if (!isSelf(child)) {
        return standard_->get_accRole(child, role);
    }
    if (!role) {
        return E_POINTER;
    }
    role->vt = VT_I4;
    role->lVal = ROLE_SYSTEM_GROUPING;
    return S_OK;
}

HRESULT GroupingAccessible::get_accState(VARIANT child, VARIANT* state) { return standard_->get_accState(child, state); }

HRESULT GroupingAccessible::get_accHelp(VARIANT child, BSTR* help) { return standard_->get_accHelp(child, help); }

HRESULT GroupingAccessible::get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) {
    return standard_->get_accHelpTopic(file, child, topic);
}

HRESULT GroupingAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    return standard_->get_accKeyboardShortcut(child, shortcut);
}

HRESULT GroupingAccessible::get_accFocus(VARIANT* focused) { return standard_->get_accFocus(focused); }

HRESULT GroupingAccessible::get_accSelection(VARIANT* selected) { return standard_->get_accSelection(selected); }

HRESULT GroupingAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
    return standard_->get_accDefaultAction(child, action);
}

HRESULT GroupingAccessible::accSelect(LONG how, VARIANT child) { return standard_->accSelect(how, child); }

HRESULT GroupingAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) {
    return standard_->accLocation(left, top, width, height, child);
}

HRESULT GroupingAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
    return standard_->accNavigate(direction, start, end);
}

HRESULT GroupingAccessible::accHitTest(LONG left, LONG top, VARIANT* child) {
    return standard_->accHitTest(left, top, child);
}

HRESULT GroupingAccessible::accDoDefaultAction(VARIANT child) { return standard_->accDoDefaultAction(child); }

HRESULT GroupingAccessible::put_accName(VARIANT child, BSTR name) { return standard_->put_accName(child, name); }

HRESULT GroupingAccessible::put_accValue(VARIANT child, BSTR value) { return standard_->put_accValue(child, value); }

HRESULT GroupingAccessible::GetWindow(HWND* window) {
    IOleWindow* standardWindow = nullptr;
    const HRESULT found = standard_->QueryInterface(__uuidof(IOleWindow), reinterpret_cast<void**>(&standardWindow));
    if (FAILED(found)) {
        return found;
    }
    const HRESULT result = standardWindow->GetWindow(window);
    standardWindow->Release();
    return result;
}

HRESULT GroupingAccessible::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

}  // namespace toolkit::win32
