#include "toolkit/navigation.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace toolkit {
namespace {

using Controls = std::vector<const ControlDescription*>;

bool isOption(const ControlDescription* control) {
    return control && control->kind == ControlKind::OptionButton;
}

// Rows are in tab-index order (checkFormDescription holds the form to it).
Controls tabStops(const ControlStates& states) {
    Controls stops;
    for (const ControlDescription& control : states.form().controls) {
        if (isTabStop(states, control)) {
            stops.push_back(&control);
        }
    }
    return stops;
}

std::string_view nextTabStop(const ControlStates& states, const ControlDescription* from,
                             bool forward) {
    Controls stops = tabStops(states);
    // The focus may sit on an option that is not its group's stop; the group
    // still counts as where it is.
    if (isOption(from)) {
        std::erase_if(stops, [from](const ControlDescription* stop) {
            return isOption(stop) && stop->container == from->container;
        });
    }
    if (stops.empty()) {
        return {};
    }
    if (!from) {
        return forward ? stops.front()->name : stops.back()->name;
    }
    if (forward) {
        const auto next = std::find_if(
            stops.begin(), stops.end(),
            [from](const ControlDescription* stop) { return stop->tabIndex > from->tabIndex; });
        return next != stops.end() ? (*next)->name : stops.front()->name;
    }
    const auto previous = std::find_if(
        stops.rbegin(), stops.rend(),
        [from](const ControlDescription* stop) { return stop->tabIndex < from->tabIndex; });
    return previous != stops.rend() ? (*previous)->name : stops.back()->name;
}

Controls groupOnScreen(const FormDescription& form, const ControlDescription& option) {
    Controls group;
    for (const ControlDescription& control : form.controls) {
        if (control.kind == ControlKind::OptionButton && control.container == option.container) {
            group.push_back(&control);
        }
    }
    std::stable_sort(group.begin(), group.end(),
                     [](const ControlDescription* a, const ControlDescription* b) {
                         return std::pair(a->top, a->left) < std::pair(b->top, b->left);
                     });
    return group;
}

KeyOutcome moveWithinGroup(const ControlStates& states, const ControlDescription& from,
                           bool forward) {
    const Controls group = groupOnScreen(states.form(), from);
    const auto at =
        static_cast<std::size_t>(std::find(group.begin(), group.end(), &from) - group.begin());
    const std::string_view to = group[(at + (forward ? 1 : group.size() - 1)) % group.size()]->name;
    return {to, states.optionValue(from.name) ? to : std::string_view{}};
}

// The switch names each Key: a Key missing here is a compile error
// (-Werror=switch).
std::optional<NavigationKey> navigationKeyOf(Key key) {
    switch (key) {
    case Key::Tab:
        return NavigationKey::Tab;
    case Key::Backtab:
        return NavigationKey::BackTab;
    case Key::Up:
        return NavigationKey::Up;
    case Key::Down:
        return NavigationKey::Down;
    case Key::Left:
        return NavigationKey::Left;
    case Key::Right:
        return NavigationKey::Right;
    case Key::Enter:
        return NavigationKey::Enter;
    case Key::Escape:
        return NavigationKey::Escape;
    case Key::Space:
        return NavigationKey::Space;
    case Key::Other:
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

KeyOwner ownerOf(KeyPress press) {
    const bool shortcut =
        anyHeld(press.modifiers, Modifiers::Ctrl | Modifiers::Alt | Modifiers::Meta);
    if (!navigationKeyOf(press.key)) {
        return KeyOwner::Toolkit;
    }
    if (!shortcut) {
        return KeyOwner::Dialog;
    }
    const bool altAlone = !anyHeld(press.modifiers, Modifiers::Ctrl | Modifiers::Meta);
    return press.key == Key::Space && altAlone ? KeyOwner::WindowSystem : KeyOwner::Nobody;
}

std::optional<NavigationKey> dialogKey(KeyPress press) {
    if (press.released || ownerOf(press) != KeyOwner::Dialog) {
        return std::nullopt;
    }
    const NavigationKey key = *navigationKeyOf(press.key);
    return key == NavigationKey::Tab && anyHeld(press.modifiers, Modifiers::Shift)
               ? NavigationKey::BackTab
               : key;
}

bool isWithheld(KeyOwner owner, WindowSystemKeys platform) {
    switch (owner) {
    case KeyOwner::Dialog:
    case KeyOwner::Nobody:
        return true;
    case KeyOwner::Toolkit:
        return false;
    case KeyOwner::WindowSystem:
        return platform == WindowSystemKeys::TakenFirst;
    }
    return true;
}

KeyOutcome resolveKey(const ControlStates& states, std::string_view focused, NavigationKey key) {
    const FormDescription& form = states.form();
    const ControlDescription* from = findControl(form, focused);
    switch (key) {
    case NavigationKey::Tab:
    case NavigationKey::BackTab:
        return {nextTabStop(states, from, key == NavigationKey::Tab), {}};
    case NavigationKey::Up:
    case NavigationKey::Left:
    case NavigationKey::Down:
    case NavigationKey::Right:
        if (!isOption(from)) {
            return {};
        }
        return moveWithinGroup(states, *from,
                               key == NavigationKey::Down || key == NavigationKey::Right);
    case NavigationKey::Enter:
        return {{}, enterButton(states, focused)};
    case NavigationKey::Escape:
        return {{}, form.cancelButton};
    case NavigationKey::Space:
        return {{}, from && from->kind != ControlKind::Frame ? from->name : std::string_view{}};
    }
    return {};
}

std::string_view enterButton(const ControlStates& states, std::string_view focused) {
    const ControlDescription* control = findControl(states.form(), focused);
    return control && control->kind == ControlKind::PushButton ? control->name
                                                               : states.form().defaultButton;
}

void showEnterButton(const ControlStates& states, std::string_view focused,
                     const ShowDefault& show) {
    const std::string_view pressed = enterButton(states, focused);
    const auto& controls = states.form().controls;
    for (std::size_t row = 0; row < controls.size(); ++row) {
        if (controls[row].kind == ControlKind::PushButton) {
            show(row, controls[row].name == pressed);
        }
    }
}

bool isTabStop(const ControlStates& states, const ControlDescription& control) {
    switch (control.kind) {
    case ControlKind::Frame:
        return false;
    case ControlKind::OptionButton:
        return states.tabStopOf(control.container) == control.name;
    case ControlKind::CheckBox:
    case ControlKind::PushButton:
        return true;
    }
    return false;
}

std::string_view firstTabStop(const ControlStates& states) {
    return resolveKey(states, {}, NavigationKey::Tab).focus;
}

std::string_view focusOnActivation(const ControlStates& states, std::string_view hadFocus) {
    return hadFocus.empty() ? firstTabStop(states) : hadFocus;
}

}  // namespace toolkit
