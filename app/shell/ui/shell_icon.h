#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

namespace tarvex::shell
{

// The line icons of the entry screens, drawn with QPainter.
enum class ShellIcon {
    targetCross,
    remoteControl,
    tv,
    liveTv,
    trophy,
    groups,
    dumbbell,
    schoolCap,
    house,
    arrowBack,
    person,
};

void paintShellIcon(QPainter& painter, ShellIcon icon, const QRectF& box, const QColor& colour);
// The icon as a QIcon of the given size, for buttons.
QIcon shellIcon(ShellIcon icon, const QColor& colour, int size = 24);

} // namespace tarvex::shell
