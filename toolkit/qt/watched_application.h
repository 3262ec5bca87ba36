#pragma once

#include <QApplication>

namespace toolkit::display {
class DisplayLoss;
}  // namespace toolkit::display

namespace toolkit::qt {

// The application, telling the display's loss when the main thread runs an
// event's handlers, which a lost display must let finish.
class WatchedApplication final : public QApplication {
public:
    WatchedApplication(int& argumentCount, char** arguments, display::DisplayLoss& loss);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    display::DisplayLoss& loss_;
};

}  // namespace toolkit::qt
