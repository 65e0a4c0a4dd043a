/*
 * Turns TV biometric records into the shared block's types and draws a row's chip: focus mark,
 * bar, figure and, when there is one, the heart rate. The reading and the base size are set at
 * construction, and the marks and the bar scale with that size. sizeHint and paintEvent walk the
 * same horizontal steps, so a spacing changed in one must change in the other.
 */
#include "tv/ui/tv_bio_chip.h"

#include "target/ui/tv_bio_colours.h"
#include "target/ui/tv_bio_mark.h"
#include "tv/ui/tv_ui_kit.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tarvex::tv
{

target::LaneBioStatus tvBioForBlock(const display_protocol::LaneBioStatus& bio)
{
    return target::LaneBioStatus { bio.focus, bio.bpm, bio.ok, bio.blinks };
}

target::ShotBioSnapshot tvShotBioForBlock(const display_protocol::ShotBioSnapshot& shot)
{
    return target::ShotBioSnapshot { shot.shot, shot.focusAtShot, shot.blinkMsBefore, shot.bpmAtShot,
        shot.emgOk, shot.focusCurve, shot.heartCurve, shot.triggerCurve };
}

TvBioChip::TvBioChip(std::optional<display_protocol::LaneBioStatus> bio, double base, QWidget* parent)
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

double TvBioChip::barShare() const
{
    // Focus is taken as a percentage: 45 gives 0.45, and 130 is cut to 1.0 so the fill cannot run
    // past the track.
    return m_bio ? std::clamp(m_bio->focus / 100.0, 0.0, 1.0) : 0.0;
}

QSize TvBioChip::sizeHint() const
{
    if (!m_bio) {
        return QSize(0, 0);
    }
    const QFontMetricsF fm(tvFiguresFont(m_base));
    // Room is kept for the texts 100 and 188 rather than the real figures, so the width does not
    // depend on the values. A base of 20 gives 88 px before the focus figure.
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
    using target::TvBioMark;
    TvBioMark::paintMark(
        p, TvBioMark::Kind::focus, QRectF(x, mid - m_base / 2, m_base, m_base), target::tv_bio::kFocusCyan);
    x += m_base + 4;
    const QRectF bar(x, mid - m_base * 0.2, 3 * m_base, m_base * 0.4);
    QPainterPath track;
    track.addRoundedRect(bar, bar.height() / 2, bar.height() / 2);
    p.fillPath(track, tvFaded(Qt::white, 0.12));
    QPainterPath fill;
    const double share = barShare();
    fill.addRoundedRect(
        QRectF(bar.left(), bar.top(), bar.width() * share, bar.height()), bar.height() / 2, bar.height() / 2);
    p.fillPath(fill, target::tv_bio::kFocusCyan);
    x += bar.width() + 4;
    p.setFont(tvFiguresFont(m_base));
    p.setPen(target::tv_bio::kFocusCyan);
    const QFontMetricsF fm(p.font());
    const QString focus = QString::number(m_bio->focus);
    // drawText takes the baseline, so going half the ascent below the middle centres the digits on
    // the marks.
    p.drawText(QPointF(x, mid + fm.ascent() / 2 - 1), focus);
    // Steps by the width of 100, not of the figure drawn, so the heart stands at the same x for a
    // focus of 7 and of 100.
    x += fm.horizontalAdvance(QStringLiteral("100")) + 6;
    if (m_bio->bpm) {
        TvBioMark::paintMark(p, TvBioMark::Kind::heart, QRectF(x, mid - m_base / 2, m_base, m_base),
            target::tv_bio::kHeartRed);
        x += m_base + 2;
        p.setPen(target::tv_bio::kHeartRed);
        p.drawText(QPointF(x, mid + fm.ascent() / 2 - 1), QString::number(*m_bio->bpm));
    }
}

// chip and chipBase are the caller's own variables and are written back, so no pointer to a
// deleted chip stays there. chipBase counts only while chip is set.
TvBioChip* tvKeepBioChip(TvBioChip*& chip, double& chipBase,
    const std::optional<display_protocol::LaneBioStatus>& bio, double base, QWidget* tile)
{
    if (chip != nullptr && chipBase != base) {
        delete chip;
        chip = nullptr;
    }
    if (chip == nullptr) {
        chip = new TvBioChip(bio, base, tile);
        chipBase = base;
        // A child made after its parent is on screen stays hidden until it is shown.
        chip->show();
    }
    return chip;
}

} // namespace tarvex::tv
