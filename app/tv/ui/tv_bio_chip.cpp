#include "tv/ui/tv_bio_chip.h"

#include "tv/ui/tv_ui_kit.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tarvex::tv
{

target::LaneBioStatus tvBioForBlock(const LaneBioStatus& bio)
{
    return target::LaneBioStatus { bio.focus, bio.bpm, bio.ok, bio.blinks };
}

target::ShotBioSnapshot tvShotBioForBlock(const ShotBioSnapshot& shot)
{
    return target::ShotBioSnapshot { shot.shot, shot.focusAtShot, shot.blinkMsBefore, shot.bpmAtShot,
        shot.emgOk, shot.focusCurve, shot.heartCurve, shot.triggerCurve };
}

TvBioChip::TvBioChip(std::optional<LaneBioStatus> bio, double base, QWidget* parent)
    : QWidget(parent)
    , m_bio(std::move(bio))
    , m_base(base)
{
    setObjectName(QStringLiteral("tv_bio_chip"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QStringList TvBioChip::figures() const
{
    if (!m_bio) {
        return {};
    }
    QStringList shown { QString::number(m_bio->focus) };
    if (m_bio->bpm) {
        shown.append(QString::number(*m_bio->bpm));
    }
    return shown;
}

QSize TvBioChip::sizeHint() const
{
    if (!m_bio) {
        return QSize(0, 0);
    }
    const QFontMetricsF fm(tvFiguresFont(m_base));
    double width = m_base + 4 + 3 * m_base + 4 + fm.horizontalAdvance(QStringLiteral("100"));
    if (m_bio->bpm) {
        width += 6 + m_base + 2 + fm.horizontalAdvance(QStringLiteral("188"));
    }
    return QSize(qCeil(width), qCeil(fm.height()));
}

void TvBioChip::paintEvent(QPaintEvent*)
{
    if (!m_bio) {
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double h = height();
    const double mid = h / 2;
    double x = 0;
    // Focus mark: a ring with a dot.
    p.setPen(QPen(tv_colours::cyan, std::max(1.0, m_base / 10)));
    p.drawEllipse(QPointF(x + m_base / 2, mid), m_base * 0.4, m_base * 0.4);
    p.setBrush(tv_colours::cyan);
    p.drawEllipse(QPointF(x + m_base / 2, mid), m_base * 0.12, m_base * 0.12);
    x += m_base + 4;
    const QRectF bar(x, mid - m_base * 0.2, 3 * m_base, m_base * 0.4);
    QPainterPath track;
    track.addRoundedRect(bar, bar.height() / 2, bar.height() / 2);
    p.fillPath(track, tvFaded(Qt::white, 0.12));
    QPainterPath fill;
    const double share = std::clamp(m_bio->focus / 100.0, 0.0, 1.0);
    fill.addRoundedRect(
        QRectF(bar.left(), bar.top(), bar.width() * share, bar.height()), bar.height() / 2, bar.height() / 2);
    p.fillPath(fill, tv_colours::cyan);
    x += bar.width() + 4;
    p.setFont(tvFiguresFont(m_base));
    p.setPen(tv_colours::cyan);
    const QFontMetricsF fm(p.font());
    const QString focus = QString::number(m_bio->focus);
    p.drawText(QPointF(x, mid + fm.ascent() / 2 - 1), focus);
    x += fm.horizontalAdvance(QStringLiteral("100")) + 6;
    if (m_bio->bpm) {
        p.setPen(tv_colours::alarm);
        p.drawText(QPointF(x, mid + fm.ascent() / 2 - 1), QStringLiteral("♥"));
        x += m_base + 2;
        p.drawText(QPointF(x, mid + fm.ascent() / 2 - 1), QString::number(*m_bio->bpm));
    }
}

} // namespace tarvex::tv
