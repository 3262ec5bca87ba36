#pragma once

#include <QApplication>

namespace toolkit::qt {

class DisplayLoss;

// The application, telling the display's loss when the main thread runs an
// event's handlers, which a lost display must let finish.
class WatchedApplication final : public QApplication {
public:
    WatchedApplication(int& argumentCount, char** arguments, DisplayLoss& loss);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    DisplayLoss& loss_;
};

}  // namespace toolkit::qt
