#include "toolkit/qt/watched_application.h"

#include <QThread>

#include "toolkit/display/display_loss.h"

namespace toolkit::qt {

WatchedApplication::WatchedApplication(int& argumentCount, char** arguments,
                                       display::DisplayLoss& loss)
    : QApplication(argumentCount, arguments), loss_(loss) {}

bool WatchedApplication::notify(QObject* receiver, QEvent* event) {
    // Other threads' events are the toolkit's own, never our handlers.
    if (QThread::currentThread() != thread()) {
        return QApplication::notify(receiver, event);
    }
    const display::DisplayLoss::Work work(loss_);
    return QApplication::notify(receiver, event);
}

}  // namespace toolkit::qt
