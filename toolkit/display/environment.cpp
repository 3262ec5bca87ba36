/*
 * Tells whether an environment variable holds anything, and splits lists into views of the
 * caller's text, which must outlive them.
 */
#include "toolkit/display/environment.h"

#include <algorithm>
#include <cstdlib>

namespace toolkit::display {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

std::vector<std::string_view> listEntries(std::string_view list, std::string_view separator) {
    std::vector<std::string_view> entries;
    while (!list.empty()) {
        const std::string_view entry = list.substr(0, list.find(separator));
        // The last entry has no separator after it, hence the min. "1;;2" gives "1" and "2".
        list.remove_prefix(std::min(list.size(), entry.size() + separator.size()));
        if (!entry.empty()) {
            entries.push_back(entry);
        }
    }
    return entries;
}

}  // namespace toolkit::display
