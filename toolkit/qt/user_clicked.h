#pragma once

#include <functional>
#include <utility>

#include <QString>

namespace toolkit::qt {

// A Qt button (QRadioButton, QCheckBox) that hands its clicks to the session
// instead of changing its own state; the session decides the state the
// widget then shows.
template <typename Button>
class UserClicked final : public Button {
public:
    UserClicked(const QString& caption, QWidget* parent, std::function<void()> clicked)
        : Button(caption, parent), clicked_(std::move(clicked)) {}

protected:
    void nextCheckState() override { clicked_(); }

private:
    std::function<void()> clicked_;
};

}  // namespace toolkit::qt
