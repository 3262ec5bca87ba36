// What a screen reader finds in the Win32 window over MSAA, walking it as
// one does: from the form's client object through its children to each
// child's own client object. Every frame is there as a grouping named by its
// caption; no other control is a grouping.
#include <windows.h>

#include <oleacc.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/both_forms.h"
#include "support/control_driver.h"
#include "toolkit/form_session.h"
#include "toolkit/win32/form_window.h"

namespace {

using toolkit::ControlDescription;
using toolkit::ControlKind;
using toolkit::FormDescription;

// What a screen reader reads of one object.
struct Found {
    std::wstring name;
    LONG role = 0;
};

struct Releaser {
    void operator()(IUnknown* object) const { object->Release(); }
};
using Accessible = std::unique_ptr<IAccessible, Releaser>;

VARIANT self() {
    VARIANT child;
    ::VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = CHILDID_SELF;
    return child;
}

Accessible clientOf(HWND window) {
    IAccessible* object = nullptr;
    const HRESULT result =
        ::AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&object));
    return Accessible(SUCCEEDED(result) ? object : nullptr);
}

Found read(IAccessible& object) {
    Found found;
    BSTR name = nullptr;
    if (SUCCEEDED(object.get_accName(self(), &name)) && name) {
        found.name = name;
        ::SysFreeString(name);
    }
    VARIANT role;
    ::VariantInit(&role);
    if (SUCCEEDED(object.get_accRole(self(), &role)) && role.vt == VT_I4) {
        found.role = role.lVal;
    }
    ::VariantClear(&role);
    return found;
}

// The form's children as the tree gives them, each read through the client
// object of the window it stands for.
std::vector<Found> childrenOf(HWND form) {
    const Accessible client = clientOf(form);
    if (!client) {
        ADD_FAILURE() << "the form has no accessible client";
        return {};
    }
    LONG count = 0;
    client->get_accChildCount(&count);
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    LONG obtained = 0;
    EXPECT_TRUE(SUCCEEDED(::AccessibleChildren(client.get(), 0, count, children.data(), &obtained)));
    std::vector<Found> found;
    for (LONG i = 0; i < obtained; ++i) {
        VARIANT& child = children[static_cast<std::size_t>(i)];
        IAccessible* object = nullptr;
        HWND window = nullptr;
        if (child.vt == VT_DISPATCH && child.pdispVal &&
            SUCCEEDED(child.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&object)))) {
            ::WindowFromAccessibleObject(object, &window);
            object->Release();
        }
        if (const Accessible own = window ? clientOf(window) : nullptr) {
            found.push_back(read(*own));
        }
        ::VariantClear(&child);
    }
    return found;
}

std::wstring wide(std::string_view text) { return {text.begin(), text.end()}; }

class Win32Accessibility : public ::testing::TestWithParam<testing_support::NamedForm> {
protected:
    void SetUp() override {
        // The reader's side of COM, on the thread that also runs the window.
        ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        window_ = std::make_unique<toolkit::win32::FormWindow>(session_);
        window_->show();
    }
    void TearDown() override {
        window_.reset();
        ::CoUninitialize();
    }

    testing_support::NoHandlers handlers_;
    toolkit::FormSession session_{GetParam().form(), handlers_};
    std::unique_ptr<toolkit::win32::FormWindow> window_;
};

TEST_P(Win32Accessibility, EveryFrameIsAGroupingNamedByItsCaption) {
    std::multimap<std::wstring, LONG> groupings;
    for (const Found& found : childrenOf(window_->handle())) {
        if (found.role == ROLE_SYSTEM_GROUPING) {
            groupings.emplace(found.name, found.role);
        }
    }
    std::multimap<std::wstring, LONG> frames;
    for (const ControlDescription& control : GetParam().form().controls) {
        if (control.kind == ControlKind::Frame) {
            frames.emplace(wide(control.caption), ROLE_SYSTEM_GROUPING);
        }
    }
    EXPECT_EQ(groupings, frames);
}

TEST_P(Win32Accessibility, EveryControlIsInTheTreeByItsCaption) {
    std::map<std::wstring, int> seen;
    for (const Found& found : childrenOf(window_->handle())) {
        ++seen[found.name];
    }
    std::map<std::wstring, int> expected;
    for (const ControlDescription& control : GetParam().form().controls) {
        ++expected[wide(control.caption)];
    }
    EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(Forms, Win32Accessibility, ::testing::ValuesIn(testing_support::kBothForms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
