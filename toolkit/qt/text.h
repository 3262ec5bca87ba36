#pragma once

#include <string_view>

#include <QString>

namespace toolkit::qt {

// The core keeps its text in UTF-8.
QString toQString(std::string_view utf8);

}  // namespace toolkit::qt
