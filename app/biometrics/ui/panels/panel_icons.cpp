#include "biometrics/ui/panels/panel_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tarvex::biometrics
{

QIcon panelIcon(PanelIcon kind, const QColor& colour, int side)
{
    QPixmap pixmap(side * 2, side * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = side;
    QPen pen(colour, std::max(1.2, s / 12));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QRectF box(s * 0.15, s * 0.15, s * 0.7, s * 0.7);
    switch (kind) {
    case PanelIcon::head:
        p.drawEllipse(QRectF(s * 0.22, s * 0.12, s * 0.56, s * 0.56));
        p.drawArc(QRectF(s * 0.12, s * 0.62, s * 0.76, s * 0.6), 0, 180 * 16);
        break;
    case PanelIcon::list:
        for (int i = 0; i < 3; ++i) {
            p.drawLine(QPointF(s * 0.2, s * (0.3 + 0.2 * i)), QPointF(s * 0.8, s * (0.3 + 0.2 * i)));
        }
        break;
    case PanelIcon::opacity: {
        p.drawEllipse(box);
        QPainterPath half;
        half.moveTo(box.center());
        half.arcTo(box, 90, 180);
        p.fillPath(half, colour);
        break;
    }
    case PanelIcon::minimise:
        p.drawLine(QPointF(s * 0.2, s * 0.7), QPointF(s * 0.8, s * 0.7));
        break;
    case PanelIcon::close:
        p.drawLine(box.topLeft(), box.bottomRight());
        p.drawLine(box.topRight(), box.bottomLeft());
        break;
    case PanelIcon::expand:
        p.drawPolyline(QPolygonF({ QPointF(s * 0.25, s * 0.4), QPointF(s * 0.5, s * 0.65), QPointF(s * 0.75, s * 0.4) }));
        break;
    case PanelIcon::grip:
        for (int i = 1; i <= 3; ++i) {
            p.drawLine(QPointF(s * (1 - 0.25 * i), s * 0.9), QPointF(s * 0.9, s * (1 - 0.25 * i)));
        }
        break;
    case PanelIcon::size:
        p.drawRoundedRect(box.adjusted(0, s * 0.1, 0, -s * 0.1), 2, 2);
        p.drawPolyline(QPolygonF({ QPointF(s * 0.3, s * 0.45), QPointF(s * 0.3, s * 0.35), QPointF(s * 0.4, s * 0.35) }));
        p.drawPolyline(QPolygonF({ QPointF(s * 0.7, s * 0.55), QPointF(s * 0.7, s * 0.65), QPointF(s * 0.6, s * 0.65) }));
        break;
    case PanelIcon::layers:
    case PanelIcon::layersFilled: {
        const QPolygonF top({ QPointF(s * 0.5, s * 0.15), QPointF(s * 0.85, s * 0.38), QPointF(s * 0.5, s * 0.6),
            QPointF(s * 0.15, s * 0.38) });
        if (kind == PanelIcon::layersFilled) {
            p.setBrush(colour);
        }
        p.drawPolygon(top);
        p.drawPolyline(QPolygonF({ QPointF(s * 0.15, s * 0.6), QPointF(s * 0.5, s * 0.82), QPointF(s * 0.85, s * 0.6) }));
        break;
    }
    case PanelIcon::eyeOpen:
    case PanelIcon::eyeClosed: {
        QPainterPath eye;
        eye.moveTo(s * 0.1, s * 0.5);
        eye.quadTo(s * 0.5, s * (kind == PanelIcon::eyeOpen ? 0.1 : 0.75), s * 0.9, s * 0.5);
        eye.quadTo(s * 0.5, s * 0.9, s * 0.1, s * 0.5);
        p.drawPath(eye);
        if (kind == PanelIcon::eyeOpen) {
            p.setBrush(colour);
            p.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.12, s * 0.12);
        }
        break;
    }
    case PanelIcon::heart: {
        QPainterPath heart;
        heart.moveTo(s * 0.5, s * 0.85);
        heart.cubicTo(s * 0.05, s * 0.55, s * 0.15, s * 0.1, s * 0.5, s * 0.32);
        heart.cubicTo(s * 0.85, s * 0.1, s * 0.95, s * 0.55, s * 0.5, s * 0.85);
        p.fillPath(heart, colour);
        break;
    }
    case PanelIcon::touch:
        p.drawEllipse(QPointF(s * 0.5, s * 0.35), s * 0.12, s * 0.12);
        p.drawLine(QPointF(s * 0.5, s * 0.47), QPointF(s * 0.5, s * 0.88));
        p.drawArc(QRectF(s * 0.22, s * 0.07, s * 0.56, s * 0.56), 20 * 16, 140 * 16);
        break;
    case PanelIcon::refresh:
        p.drawArc(box, 60 * 16, 280 * 16);
        p.drawPolyline(QPolygonF({ QPointF(s * 0.62, s * 0.1), QPointF(s * 0.7, s * 0.22), QPointF(s * 0.56, s * 0.28) }));
        break;
    }
    p.end();
    return QIcon(pixmap);
}

} // namespace tarvex::biometrics
