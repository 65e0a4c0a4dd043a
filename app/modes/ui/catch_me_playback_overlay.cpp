/*
 * Lays out a centred column of busy bar, title, shot counter and warning over a dimmed background.
 * The counter is the one text that changes after construction; whoever drives the playback updates
 * it through showPlayed().
 */
#include "modes/ui/catch_me_playback_overlay.h"

#include "modes/ui/catch_me_lane_colours.h"
#include "solo/views/panel_style.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

namespace tarvex::modes
{

// The counter stays empty until the first showPlayed().
CatchMePlaybackOverlay::CatchMePlaybackOverlay(QWidget* parent)
    : QWidget(parent)
    , m_shot(solo::styledLabel(
          {}, 18, 700, kCatchMeLaneOrange, this, QStringLiteral("solo_catch_me_playback_shot")))
{
    setObjectName(QStringLiteral("solo_catch_me_playback_overlay"));
    auto* column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(12);
    auto* spinner = new QProgressBar(this);
    spinner->setObjectName(QStringLiteral("solo_catch_me_playback_spinner"));
    // No range: the bar runs as a busy indicator.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(160, 6);
    spinner->setStyleSheet(QStringLiteral("QProgressBar { background: #21262D; border: none; } "
                                          "QProgressBar::chunk { background: %1; }")
                               .arg(kCatchMeLaneOrange.name()));
    QLabel* title = solo::styledLabel(QStringLiteral("Setting up challenge..."), 22, 700,
        kCatchMeLaneNearWhite, this, QStringLiteral("solo_catch_me_playback_title"));
    QLabel* wait = solo::styledLabel(QStringLiteral("Please wait  -  do not fire"), 14, 500, kCatchMeLaneGrey,
        this, QStringLiteral("solo_catch_me_playback_wait"));
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    // Sets the order on screen, title, counter, warning, which differs from the order of creation.
    for (QLabel* label : { title, m_shot, wait }) {
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
    }
}

void CatchMePlaybackOverlay::showPlayed(int played, int total)
{
    // The numbers are shown as given, so played has to be a count rather than an index from 0: 3
    // and 9 give "Shot 3 of 9".
    m_shot->setText(QStringLiteral("Shot %1 of %2").arg(played).arg(total));
}

QString CatchMePlaybackOverlay::shotText() const
{
    return m_shot->text();
}

void CatchMePlaybackOverlay::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    // Paints for the whole widget, whatever region the event names; the child widgets draw on top
    // afterwards.
    solo::paintDimmedWithCard(*this, 178);
}

} // namespace tarvex::modes

#include "moc_catch_me_playback_overlay.cpp"
