#include "tv/ui/tv_top8_shot_list_row.h"

#include "shell/readable_ink.h"
#include "tv/ui/tv_ui_kit.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace tarvex::tv
{

TvShotListRow::TvShotListRow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tv_shot_list_row"));
}

void TvShotListRow::set(
    int number, const QString& text, bool highlighted, const QColor& colour, QVariantAnimation* flash)
{
    m_number = number;
    m_text = text;
    m_highlighted = highlighted;
    m_colour = colour;
    if (m_flash != flash) {
        disconnect(m_follow);
        m_flash = flash;
        if (flash != nullptr) {
            m_follow = connect(flash, &QVariantAnimation::valueChanged, this, [this] { update(); });
        }
    }
    update();
}

double TvShotListRow::tintOpacity() const
{
    if (!m_flash) {
        return 0.0;
    }
    // The curve is the animation's own, so its value is already eased; before any run it is 0.
    const QVariant value = m_flash->currentValue();
    const double eased = m_flash->state() == QAbstractAnimation::Stopped && m_flash->currentTime() == 0
        ? 0.0
        : (value.isValid() ? value.toDouble() : 0.0);
    return (1.0 - eased) * 0.55;
}

void TvShotListRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double tint = tintOpacity();
    if (tint > 0.0) {
        QPainterPath back;
        back.addRoundedRect(QRectF(rect()), 4, 4);
        p.fillPath(back, tvFaded(m_colour, tint));
    }
    // The newest row flashes on its rank colour over the list's panel, where white and the rank colour
    // itself do not read: while it does, both texts take the ink that reads on the tint as it shows.
    const QColor face = shell::shownFace(tvFaded(m_colour, m_colour.alphaF() * tint), tv_colours::panel);
    const auto ink = [tint, &face](const QColor& colour, const QFont& font) {
        return tint > 0.0 ? shell::readableInkOn(colour, face, font) : colour;
    };
    const double size = height() * 0.62;
    const double numberColumn = size * 1.8;
    const QFont numberFont = tvFiguresFont(size * 0.75, false);
    p.setFont(numberFont);
    p.setPen(ink(tvFaded(Qt::white, tv_shades::dim), numberFont));
    p.drawText(
        QRectF(4, 0, numberColumn, height()), Qt::AlignLeft | Qt::AlignVCenter, QString::number(m_number));
    QFont font = tvFiguresFont(size, m_highlighted);
    if (!m_highlighted) {
        font.setWeight(QFont::DemiBold);
    }
    p.setFont(font);
    p.setPen(ink(m_highlighted ? m_colour : QColor(Qt::white), font));
    p.drawText(QRectF(numberColumn, 0, width() - numberColumn - 4, height()),
        Qt::AlignRight | Qt::AlignVCenter, m_text);
}

} // namespace tarvex::tv
