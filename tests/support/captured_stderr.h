#pragma once

#include <functional>
#include <string>

namespace testing_support {

// What the action wrote to the process's stderr (descriptor 2), byte for
// byte, while the descriptor pointed into a scratch file.
std::string capturedStderr(const std::function<void()>& action);

}  // namespace testing_support
