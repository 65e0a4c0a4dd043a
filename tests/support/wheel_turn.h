#pragma once

#include <QApplication>
#include <QPoint>
#include <QPointF>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

namespace tarvex::test
{

// One notch of the wheel away from the user over the middle of the widget, as the window system
// delivers it: handed to notify() itself, since sendEvent() marks every event as the application's
// own, and the application hands only the window system's wheel turns on to the widgets around.
inline void turnWheelOver(QWidget* widget)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(widget, &wheel);
}

} // namespace tarvex::test
