#include "toolkit/quoted.h"

namespace toolkit {
namespace {

// The text is built by appending, not with operator+: GCC 12 at -O2 reports
// a false overlap (-Wrestrict, GCC bug 105651) in the concatenation of short
// strings.
std::string enclosed(std::string_view text, char mark) {
    std::string result(1, mark);
    result.append(text).push_back(mark);
    return result;
}

}  // namespace

std::string doubleQuoted(std::string_view text) { return enclosed(text, '"'); }

std::string singleQuoted(std::string_view text) { return enclosed(text, '\''); }

}  // namespace toolkit
