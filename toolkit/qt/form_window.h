#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include <QDialog>

#include "toolkit/form_session.h"

class QAbstractButton;

namespace toolkit::qt {

// Twips to Qt's device-independent pixels (96 per inch), rounded to nearest;
// Qt's own scaling serves denser screens.
int twipsToPixels(int twips);

// Qt orders its states unchecked, partially checked, checked; ours are
// 0 unchecked, 1 checked, 2 grayed.
Qt::CheckState toQtCheckState(CheckValue value);
CheckValue fromQtCheckState(Qt::CheckState state);

// The style and font every caption was measured with.
void prepareApplication();

// A form as a Qt dialog, built from its description. The session holds every
// control's state; the widgets only show it and pass the user's clicks on.
class FormWindow final : public QDialog {
public:
    FormWindow(FormSession& session, std::function<void()> onEnded);

    // The widget made for a control of the description.
    QWidget* widget(std::string_view name) const;
    QAbstractButton* button(std::string_view name) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;  // the window system's close

private:
    QWidget* build(const ControlDescription& control, QWidget* container);
    std::size_t indexOf(const ControlDescription& control) const;
    void showState(const ControlDescription& control);
    void updateTabStop(std::string_view frame);
    bool wrapWithinGroup(bool down);
    void userClick(std::string_view name);
    void afterEvent();

    FormSession& session_;
    std::function<void()> onEnded_;
    std::vector<QWidget*> widgets_;  // by control, in description order
};

}  // namespace toolkit::qt
