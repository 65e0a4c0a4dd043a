/*
 * Shows a zoom factor beside a drawn magnifier in a dark, half-transparent pill that lets mouse
 * events through. setZoom changes the text and refits the badge, and placeIn positions it near the
 * lower edge of a given square.
 */
#include "target/ui/zoom_badge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace tarvex::target
{

namespace
{

QPixmap magnifierIcon(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, side / 8.0, Qt::SolidLine, Qt::RoundCap));
    const double r = side * 0.3;
    const QPointF centre(side * 0.42, side * 0.42);
    p.drawEllipse(centre, r, r);
    // The handle starts 0.75 r along both axes, about 1.06 r from the centre, so it meets the rim
    // without entering the lens.
    p.drawLine(centre + QPointF(r * 0.75, r * 0.75), QPointF(side * 0.92, side * 0.92));
    p.drawLine(centre - QPointF(r * 0.5, 0), centre + QPointF(r * 0.5, 0));
    p.drawLine(centre - QPointF(0, r * 0.5), centre + QPointF(0, r * 0.5));
    return pixmap;
}

} // namespace

ZoomBadge::ZoomBadge(QWidget* parent)
    : QWidget(parent)
    , m_icon(new QLabel(this))
    , m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("zoomBadge"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_text->setObjectName(QStringLiteral("zoomBadgeText"));
    m_text->setStyleSheet(
        QStringLiteral("color: white; font-size: 12px; font-weight: 600; background: transparent;"));
    m_icon->setPixmap(magnifierIcon(14));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(4);
    row->addWidget(m_icon);
    row->addWidget(m_text);
}

void ZoomBadge::setZoom(double zoom)
{
    // One decimal is always kept, so 2 reads 2.0x.
    m_text->setText(QStringLiteral("%1x").arg(zoom, 0, 'f', 1));
    adjustSize();
}

QString ZoomBadge::text() const
{
    return m_text->text();
}

void ZoomBadge::placeIn(const QRectF& square)
{
    // The position below uses width and height, so the size has to match the current text first.
    adjustSize();
    // The badge's centre sits 16 above the bottom edge: a bottom of 400 and a height of 24 put its
    // top at 372.
    move(qRound(square.center().x() - width() / 2.0), qRound(square.bottom() - 16.0 - height() / 2.0));
}

void ZoomBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // A radius of half the height turns both ends into half circles.
    box.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    p.fillPath(box, QColor(0, 0, 0, 160));
}

} // namespace tarvex::target

#include "moc_zoom_badge.cpp"
