#include "toolkit/report.h"

#include <algorithm>

namespace toolkit {
namespace {

std::vector<std::string> withoutEmpty(std::vector<std::string> clauses) {
    std::erase(clauses, std::string());
    return clauses;
}

std::string sentence(std::string clause) {
    if (clause.front() >= 'a' && clause.front() <= 'z') {
        clause.front() = static_cast<char>(clause.front() - 'a' + 'A');
    }
    if (clause.back() != '.' && clause.back() != '!' && clause.back() != '?') {
        clause += '.';
    }
    return clause;
}

}  // namespace

Report::Report(std::vector<std::string> clauses)
    : std::runtime_error(reportLineText(clauses)), clauses_(withoutEmpty(std::move(clauses))) {}

std::string reportLineText(const std::vector<std::string>& clauses) {
    std::string line;
    for (const std::string& clause : clauses) {
        if (!clause.empty()) {
            line += (line.empty() ? "" : "; ") + clause;
        }
    }
    return line;
}

std::string boxText(const std::vector<std::string>& clauses) {
    std::string text;
    for (const std::string& clause : clauses) {
        if (!clause.empty()) {
            text += (text.empty() ? "" : "\n\n") + sentence(clause);
        }
    }
    return text;
}

}  // namespace toolkit
