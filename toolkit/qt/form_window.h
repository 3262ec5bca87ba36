#pragma once

#include <functional>
#include <string_view>

#include <QDialog>

#include "toolkit/form_session.h"
#include "toolkit/native_controls.h"

class QAbstractButton;

namespace toolkit::qt {

// How Qt shows the core's check states.
CheckValue fromQtCheckState(Qt::CheckState state);

// A form as a Qt dialog, built from its description at Qt's 96 logical dots
// per inch; Qt's own scaling serves denser screens. The session holds every
// control's state and decides what each key does; the widgets only show the
// states and pass the user's clicks and keys on.
class FormWindow final : public QDialog, private FocusSite {
public:
    FormWindow(FormSession& session, std::function<void()> onEnded);
    ~FormWindow() override;

    // The widget made for a control of the description.
    QWidget* widget(std::string_view name) const { return widgets_[name]; }
    QAbstractButton* button(std::string_view name) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;  // the window system's close

private:
    QWidget* build(const ControlDescription& control, QWidget* container);
    void showState(std::size_t row, CheckValue shown);
    // The button Enter would press with the focus on the named control is
    // drawn as the default.
    void showEnterButton(std::string_view focused);
    bool userKey(const QKeyEvent& event);
    std::string_view focusedControl() const override;
    void moveFocus(std::string_view name) override;
    void showPressed(std::string_view name, bool pressed) override;
    void userClick(std::string_view name);
    void afterEvent();

    FormSession& session_;
    std::function<void()> onEnded_;
    NativeControls<QWidget*> widgets_;
};

}  // namespace toolkit::qt
