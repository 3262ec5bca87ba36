#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include <QDialog>

#include "toolkit/form_session.h"

class QAbstractButton;

namespace toolkit::qt {

// The core keeps its text in UTF-8.
QString toQString(std::string_view utf8);

// Qt orders its states unchecked, partially checked, checked; ours are
// 0 unchecked, 1 checked, 2 grayed.
Qt::CheckState toQtCheckState(CheckValue value);
CheckValue fromQtCheckState(Qt::CheckState state);

// The style and font every caption was measured with.
void prepareApplication();

// A form as a Qt dialog, built from its description at Qt's 96 logical dots
// per inch; Qt's own scaling serves denser screens. The session holds every
// control's state and decides what each key does; the widgets only show the
// states and pass the user's clicks and keys on.
class FormWindow final : public QDialog {
public:
    FormWindow(FormSession& session, std::function<void()> onEnded);
    ~FormWindow() override;

    // The widget made for a control of the description.
    QWidget* widget(std::string_view name) const;
    QAbstractButton* button(std::string_view name) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;  // the window system's close

private:
    QWidget* build(const ControlDescription& control, QWidget* container);
    void showState(const ControlDescription& control);
    void updateTabStop(std::string_view frame);
    bool userKey(const QKeyEvent& event);
    std::string_view focusedControl() const;
    void userClick(std::string_view name);
    void afterEvent();

    FormSession& session_;
    std::function<void()> onEnded_;
    std::vector<QWidget*> widgets_;  // by row of the description
};

}  // namespace toolkit::qt
