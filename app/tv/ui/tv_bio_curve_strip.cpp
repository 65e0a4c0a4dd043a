/*
 * Draws one labelled curve and asks for a repaint only when something it shows has changed.
 * setInputs builds a painter from the new inputs, compares it with the one kept in m_drawn and
 * then stores it; paintEvent draws that stored painter below the label.
 */
#include "tv/ui/tv_bio_curve_strip.h"

#include "shell/readable_ink.h"

#include "tv/ui/tv_ui_kit.h"

#include <QPainter>

#include <cmath>

namespace tarvex::tv
{

TvBioCurveStrip::TvBioCurveStrip(Inputs inputs, QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setInputs(std::move(inputs));
}

void TvBioCurveStrip::setInputs(Inputs inputs)
{
    // Both flags are taken before the move below, which overwrites the old values they compare
    // with.
    const bool resized = inputs.base != m_inputs.base || inputs.curveHeight != m_inputs.curveHeight;
    const bool relabelled = inputs.label != m_inputs.label;
    m_inputs = std::move(inputs);
    setObjectName(QStringLiteral("tv_curve_strip_") + m_inputs.label.toLower());
    const target::BioCurvePainter drawn = painter();
    // The first call finds no kept painter and so counts as a repaint. The label is tested apart
    // because the painter is not given it.
    if (!m_drawn || drawn.shouldRepaint(*m_drawn) || relabelled) {
        ++m_curveRepaints;
        update();
    }
    m_drawn = drawn;
    if (resized) {
        updateGeometry();
        update();
    }
}

QFont TvBioCurveStrip::labelFont() const
{
    QFont font = tvTextFont(m_inputs.base, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, m_inputs.base * 0.12);
    return font;
}

target::BioCurvePainter TvBioCurveStrip::painter() const
{
    return target::BioCurvePainter(m_inputs.values, m_inputs.colour, 100.0, m_inputs.marker);
}

QSize TvBioCurveStrip::sizeHint() const
{
    const QFontMetrics fm(labelFont());
    return QSize(fm.horizontalAdvance(m_inputs.label) + 8, fm.height() + 2 + m_inputs.curveHeight);
}

QSize TvBioCurveStrip::minimumSizeHint() const
{
    return sizeHint();
}

void TvBioCurveStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont font = labelFont();
    const QFontMetrics fm(font);
    p.setFont(font);
    // The strip stands on its card's panel, where the heart's red at 60 % read at 2.7 : 1: the label
    // takes the least lift that reads there.
    p.setPen(shell::readableInkOn(tvFaded(m_inputs.colour, 0.6), tv_colours::panel));
    p.drawText(QPointF(0, fm.ascent()), m_inputs.label);
    // The same label height plus 2 as in sizeHint, which leaves curveHeight for the curve; a strip
    // squeezed lower passes 0 rather than a negative height.
    const double top = fm.height() + 2;
    p.translate(0, top);
    if (m_drawn) {
        m_drawn->paint(p, QSizeF(width(), std::max(0.0, height() - top)));
    }
}

} // namespace tarvex::tv

#include "moc_tv_bio_curve_strip.cpp"
