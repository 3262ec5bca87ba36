#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "toolkit/form_description.h"

namespace toolkit {

// A backend's native handles, one per row of the form description (a null
// one where a control has none), and the lookups between the two.
template <typename Handle>
class NativeControls {
public:
    explicit NativeControls(const FormDescription& form) : form_(form) {}

    void add(Handle handle) { handles_.push_back(handle); }
    std::size_t size() const { return handles_.size(); }
    Handle at(std::size_t row) const { return handles_.at(row); }
    Handle operator[](std::string_view name) const { return handles_.at(indexOf(form_, name)); }

    // The control's name, or empty for a handle that is none of them.
    std::string_view nameOf(Handle handle) const {
        for (std::size_t row = 0; handle && row < handles_.size(); ++row) {
            if (handles_[row] == handle) {
                return form_.controls[row].name;
            }
        }
        return {};
    }

private:
    const FormDescription& form_;
    std::vector<Handle> handles_;
};

}  // namespace toolkit
