#include "accounts/ui/account_icons.h"

#include "shell/ui/line_icon.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tarvex::accounts
{

namespace
{

void envelope(QPainter& p)
{
    p.drawRoundedRect(QRectF(3, 6, 18, 13), 2, 2);
    p.drawPolyline(QPolygonF({ QPointF(3.5, 7), QPointF(12, 13), QPointF(20.5, 7) }));
}

void shape(QPainter& p, AccountIcon icon)
{
    switch (icon) {
    case AccountIcon::google: {
        // A "G": an open ring with its bar.
        p.drawArc(QRectF(4, 4, 16, 16), 45 * 16, 300 * 16);
        p.drawLine(QPointF(12, 12), QPointF(20, 12));
        return;
    }
    case AccountIcon::phone:
        p.drawRoundedRect(QRectF(7, 2.5, 10, 19), 2, 2);
        p.drawLine(QPointF(10.5, 18.5), QPointF(13.5, 18.5));
        return;
    case AccountIcon::email:
        envelope(p);
        return;
    case AccountIcon::mailRead:
        p.drawPolyline(QPolygonF({ QPointF(3, 10), QPointF(12, 4), QPointF(21, 10) }));
        p.drawRoundedRect(QRectF(3, 10, 18, 10), 1.5, 1.5);
        p.drawPolyline(QPolygonF({ QPointF(8.5, 12.5), QPointF(11, 15), QPointF(15.5, 10.5) }));
        return;
    case AccountIcon::manageAccounts: {
        p.drawEllipse(QRectF(5.5, 3.5, 8, 8));
        QPainterPath body;
        body.moveTo(2.5, 20.5);
        body.cubicTo(2.5, 15, 6, 13.5, 9.5, 13.5);
        body.lineTo(11, 13.5);
        p.drawPath(body);
        p.drawEllipse(QRectF(15, 15, 4.5, 4.5));
        for (int i = 0; i < 4; ++i) {
            const double a = i * 3.14159265358979 / 4;
            const QPointF c(17.25, 17.25);
            const QPointF d(4.0 * std::cos(a), 4.0 * std::sin(a));
            p.drawLine(c + d * 0.7, c + d);
            p.drawLine(c - d * 0.7, c - d);
        }
        return;
    }
    case AccountIcon::logOut:
        p.drawPolyline(QPolygonF({ QPointF(10, 4), QPointF(4, 4), QPointF(4, 20), QPointF(10, 20) }));
        p.drawLine(QPointF(9, 12), QPointF(20, 12));
        p.drawPolyline(QPolygonF({ QPointF(16, 8), QPointF(20, 12), QPointF(16, 16) }));
        return;
    }
}

} // namespace

QIcon accountIcon(AccountIcon icon, const QColor& colour, int size)
{
    return shell::lineIcon(size, [icon, colour](QPainter& painter, const QRectF& box) {
        shell::paintLineIcon(painter, box, colour, {}, [icon](QPainter& p) { shape(p, icon); });
    });
}

} // namespace tarvex::accounts
