// What a screen reader finds in the Win32 window over MSAA, walking it as
// one does: from the form's client object through its children to each
// child's own client object. Every frame is there, named by its caption and
// placed around its controls, as the system's own object of a group box.
// Windows gives that object the grouping role (Microsoft's MSAA reference
// for group boxes); wine's oleacc gives every button the client role, so the
// tests read the window's style where Windows would answer with the role.
#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/both_forms.h"
#include "support/control_driver.h"
#include "toolkit/form_session.h"
#include "toolkit/frame_contents.h"
#include "toolkit/win32/form_window.h"

namespace {

using toolkit::ControlDescription;
using toolkit::ControlKind;
using toolkit::FormDescription;

// What a screen reader reads of one object, and the window it stands for.
struct Found {
    std::wstring name;
    RECT place{};  // in screen pixels
    HWND window = nullptr;
};

bool contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool isGroupBox(HWND window) {
    wchar_t className[16] = {};
    ::GetClassNameW(window, className, 16);
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
    return ::lstrcmpiW(className, WC_BUTTONW) == 0 && (style & BS_TYPEMASK) == BS_GROUPBOX;
}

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
    const HRESULT result = ::AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible),
                                                        reinterpret_cast<void**>(&object));
    return Accessible(SUCCEEDED(result) ? object : nullptr);
}

Found read(IAccessible& object, HWND window) {
    Found found{.window = window};
    BSTR name = nullptr;
    if (SUCCEEDED(object.get_accName(self(), &name)) && name) {
        found.name = name;
        ::SysFreeString(name);
    }
    LONG left = 0;
    LONG top = 0;
    LONG width = 0;
    LONG height = 0;
    if (SUCCEEDED(object.accLocation(&left, &top, &width, &height, self()))) {
        found.place = {left, top, left + width, top + height};
    }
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
    EXPECT_TRUE(
        SUCCEEDED(::AccessibleChildren(client.get(), 0, count, children.data(), &obtained)));
    std::vector<Found> found;
    for (LONG i = 0; i < obtained; ++i) {
        VARIANT& child = children[static_cast<std::size_t>(i)];
        IAccessible* object = nullptr;
        HWND window = nullptr;
        if (child.vt == VT_DISPATCH && child.pdispVal &&
            SUCCEEDED(child.pdispVal->QueryInterface(__uuidof(IAccessible),
                                                     reinterpret_cast<void**>(&object)))) {
            ::WindowFromAccessibleObject(object, &window);
            object->Release();
        }
        if (const Accessible own = window ? clientOf(window) : nullptr) {
            found.push_back(read(*own, window));
        }
        ::VariantClear(&child);
    }
    return found;
}

std::wstring wide(std::string_view text) { return {text.begin(), text.end()}; }

// The caption of the group a screen reader names for a control, found as
// NVDA finds it: back through the control's earlier siblings in z-order
// (GW_HWNDPREV) to the first visible group box whose rectangle holds the
// control's; empty if there is none.
std::wstring groupFoundBefore(HWND control) {
    RECT place;
    ::GetWindowRect(control, &place);
    for (HWND earlier = ::GetWindow(control, GW_HWNDPREV); earlier;
         earlier = ::GetWindow(earlier, GW_HWNDPREV)) {
        RECT around;
        ::GetWindowRect(earlier, &around);
        if (::IsWindowVisible(earlier) && isGroupBox(earlier) && contains(around, place)) {
            wchar_t caption[256] = {};
            ::GetWindowTextW(earlier, caption, 256);
            return caption;
        }
    }
    return {};
}

class Win32Accessibility : public ::testing::TestWithParam<testing_support::NamedForm> {
protected:
    void SetUp() override {
        // Start the reader's side of COM, on the thread that also runs the
        // window.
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

TEST_P(Win32Accessibility, EveryFrameIsAGroupBoxNamedByItsCaption) {
    std::multiset<std::wstring> groupBoxes;
    for (const Found& found : childrenOf(window_->handle())) {
        if (isGroupBox(found.window)) {
            groupBoxes.insert(found.name);
        }
    }
    std::multiset<std::wstring> frames;
    for (const ControlDescription& control : GetParam().form().controls) {
        if (control.kind == ControlKind::Frame) {
            frames.insert(wide(control.caption));
        }
    }
    EXPECT_EQ(groupBoxes, frames);
}

TEST_P(Win32Accessibility, EveryFrameLiesAroundItsControls) {
    std::map<std::wstring, RECT> places;
    for (const Found& found : childrenOf(window_->handle())) {
        places.emplace(found.name, found.place);
    }
    const FormDescription& form = GetParam().form();
    for (const ControlDescription& frame : form.controls) {
        if (frame.kind != ControlKind::Frame) {
            continue;
        }
        const auto around = places.find(wide(frame.caption));
        ASSERT_NE(around, places.end()) << frame.name;
        for (const ControlDescription* held : toolkit::controlsIn(form, frame.name)) {
            SCOPED_TRACE(std::string(frame.name) + " holding " + std::string(held->name));
            const auto place = places.find(wide(held->caption));
            ASSERT_NE(place, places.end());
            EXPECT_TRUE(contains(around->second, place->second));
        }
    }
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

TEST_P(Win32Accessibility, AScreenReaderWalkingBackFromEveryControlMeetsItsOwnFrameFirst) {
    const FormDescription& form = GetParam().form();
    for (const ControlDescription& control : form.controls) {
        // A frame may lie inside another it does not belong to ("Textures"
        // in "Setup"), where the walk names that one, as its place says.
        if (control.kind == ControlKind::Frame) {
            continue;
        }
        SCOPED_TRACE(std::string(control.name));
        const ControlDescription* frame = toolkit::findControl(form, control.container);
        EXPECT_EQ(groupFoundBefore(window_->control(control.name)),
                  frame ? wide(frame->caption) : std::wstring());
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, Win32Accessibility,
                         ::testing::ValuesIn(testing_support::kBothForms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
