#include "tv/ui/tv_top8_shot_list_row.h"

#include "shell/ui/readable_text.h"
#include "tv/ui/tv_ui_kit.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace tarvex::tv
{

TvShotListRow::TvShotListRow(QWidget* parent)
    : QWidget(parent)
    , m_behind(tv_colours::surface)
{
    setObjectName(QStringLiteral("tv_shot_list_row"));
}

void TvShotListRow::setBehind(const QColor& behind)
{
    if (behind != m_behind) {
        m_behind = behind;
        update();
    }
}

QColor TvShotListRow::shownBack() const
{
    return shell::shownFace(tvFaded(m_colour, tintOpacity()), m_behind);
}

QColor TvShotListRow::numberInk() const
{
    const QColor dim = tvFaded(Qt::white, tv_shades::dim);
    // Its small figures draw lighter than their colour, so on the tint they take the face's full text
    // colour rather than a shade lifted just far enough.
    return tintOpacity() > 0.0 ? shell::readableTextOn(shownBack()) : dim;
}

QColor TvShotListRow::valueInk() const
{
    const QColor ink = m_highlighted ? m_colour : QColor(Qt::white);
    return tintOpacity() > 0.0 ? shell::readableInkOn(ink, shownBack()) : ink;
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
        // The tint is laid on the tile's face it was judged on, so its words read as chosen.
        p.fillPath(back, shownBack());
    }
    const double size = height() * 0.62;
    const double numberColumn = size * 1.8;
    p.setFont(tvFiguresFont(size * 0.75, false));
    p.setPen(numberInk());
    p.drawText(
        QRectF(4, 0, numberColumn, height()), Qt::AlignLeft | Qt::AlignVCenter, QString::number(m_number));
    QFont font = tvFiguresFont(size, m_highlighted);
    if (!m_highlighted) {
        font.setWeight(QFont::DemiBold);
    }
    p.setFont(font);
    p.setPen(valueInk());
    p.drawText(QRectF(numberColumn, 0, width() - numberColumn - 4, height()),
        Qt::AlignRight | Qt::AlignVCenter, m_text);
}

} // namespace tarvex::tv
