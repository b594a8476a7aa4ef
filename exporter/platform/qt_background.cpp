#include "exporter/platform/qt_background.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

namespace tavolin_exporter {

void QtBackground::run(std::function<void()> work, std::function<void()> deliver) {
  QThreadPool::globalInstance()->start([work = std::move(work), deliver = std::move(deliver)]() mutable {
    work();
    // Posted to the application object, which lives on the main thread.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(deliver), Qt::QueuedConnection);
  });
}

}  // namespace tavolin_exporter
