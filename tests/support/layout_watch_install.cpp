/*
 * Creates one LayoutWatch at application startup, makes it an event filter on the application
 * object and registers its fault count as an after-test check.
 */
#include "tests/support/layout_watch.h"
#include "tests/support/test_runner.h"

#include <QApplication>
#include <QPointer>

namespace tarvex::test
{

namespace
{

// Becomes null when the application, its parent, destroys the watch; a later report then gives 0.
QPointer<LayoutWatch> layoutWatch;

int reportLayoutFaults()
{
    return layoutWatch.isNull() ? 0 : layoutWatch->report();
}

} // namespace

void installLayoutWatch()
{
    if (!layoutWatch.isNull() || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    layoutWatch = new LayoutWatch(knownLayoutFaults(), QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(layoutWatch);
    addAfterTestCheck(&reportLayoutFaults);
}

// Every runner that links widgets: no test has to ask.
Q_COREAPP_STARTUP_FUNCTION(installLayoutWatch)

} // namespace tarvex::test
