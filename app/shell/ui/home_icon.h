#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

namespace tarvex::shell
{

// The line icons of the solo trainer home, its cards and its dialogs.
enum class HomeIcon {
    target,
    medal,
    trophy,
    stars,
    schoolCap,
    chart,
    book,
    history,
    play,
    person,
    personAdd,
    group,
    arrowDown,
    info,
    globe,
    envelope,
    telephone,
    openExternal,
};

void paintHomeIcon(QPainter& painter, HomeIcon icon, const QRectF& box, const QColor& colour);
// The icon as a QIcon of the given size, for buttons.
QIcon homeIcon(HomeIcon icon, const QColor& colour, int size = 24);

} // namespace tarvex::shell
