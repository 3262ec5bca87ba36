#include "toolkit/qt/watched_application.h"

#include <QThread>

#include "toolkit/qt/display_loss.h"

namespace toolkit::qt {

WatchedApplication::WatchedApplication(int& argumentCount, char** arguments, DisplayLoss& loss)
    : QApplication(argumentCount, arguments), loss_(loss) {}

bool WatchedApplication::notify(QObject* receiver, QEvent* event) {
    // Other threads' events are the toolkit's own, never our handlers.
    if (QThread::currentThread() != thread()) {
        return QApplication::notify(receiver, event);
    }
    const DisplayLoss::Work work(loss_);
    return QApplication::notify(receiver, event);
}

}  // namespace toolkit::qt
