#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace toolkit {

// A failure told in clauses: what failed and why, what became of the
// user's data, what the user can do. Its what() is the clauses joined with
// "; ", as the stderr line shows them; empty clauses are dropped.
class Report : public std::runtime_error {
public:
    explicit Report(std::vector<std::string> clauses);
    const std::vector<std::string>& clauses() const { return clauses_; }

private:
    std::vector<std::string> clauses_;
};

// The clauses on one line, joined with "; ".
std::string reportLineText(const std::vector<std::string>& clauses);

// The clauses as an error box shows them: each a sentence that starts with
// a capital and ends with a full stop, in a paragraph of its own.
std::string boxText(const std::vector<std::string>& clauses);

}  // namespace toolkit
