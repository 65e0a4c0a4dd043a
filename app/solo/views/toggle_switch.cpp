/*
 * Draws a checkable button as a fixed-size pill; QAbstractButton does the toggling and painting
 * only reads the checked state.
 */
#include "solo/views/toggle_switch.h"

#include "solo/views/panel_style.h"

#include <QPainter>

namespace tarvex::solo
{

ToggleSwitch::ToggleSwitch(bool on, QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setChecked(on);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

QSize ToggleSwitch::sizeHint() const
{
    return { 34, 18 };
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 2, -1, -2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? soloColours::blue : soloColours::raised);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const double d = height() - 4.0;
    // At 34 by 18 the knob is 14 wide, so its left edge is at 2 while off and at 34 - 14 - 2 = 18
    // while on, with the same margin at both ends.
    const double x = isChecked() ? width() - d - 2.0 : 2.0;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, 2.0, d, d));
}

} // namespace tarvex::solo

#include "moc_toggle_switch.cpp"
