/*
 * Builds a centred card over a dimmed background and fills its two changing lines from the live
 * run. The constructor lays out the fixed parts once, then calls refresh, which reads the run anew
 * each time and hides the card when there is no active one. Painting looks at the card's hidden
 * flag, so the dimming comes and goes with the card. The run is held by reference and must outlive
 * the overlay.
 */
#include "modes/ui/catch_me_challenge_set_overlay.h"

#include "modes/challenges/catch_me/solo_catch_me.h"
#include "modes/ui/catch_me_lane_colours.h"
#include "modes/ui/historical/lane/lane_chooser_frame.h"
#include "shell/readable_ink.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/readable_text.h"
#include "solo/views/panel_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::modes
{

CatchMeChallengeSetOverlay::CatchMeChallengeSetOverlay(SoloCatchMe& run, QWidget* parent)
    : QWidget(parent)
    , m_run(run)
    , m_card(new QWidget(this))
{
    setObjectName(QStringLiteral("solo_catch_me_challenge_set_overlay"));
    auto* outer = new QVBoxLayout(this);
    outer->setAlignment(Qt::AlignCenter);
    outer->addWidget(m_card, 0, Qt::AlignCenter);
    auto* column = new QVBoxLayout(m_card);
    column->setSpacing(12);
    // The kit's painted flag on its orange disc: the range machine's fonts draw the flag character
    // in colour or as an empty box.
    auto* flag = new QWidget(m_card);
    // The style sheet below selects the disc by this name, so the two must change together.
    flag->setObjectName(QStringLiteral("solo_catch_me_challenge_flag"));
    flag->setAttribute(Qt::WA_StyledBackground, true);
    // The radius of 36 in the style sheet is half of this side, which makes the square a circle.
    flag->setFixedSize(72, 72);
    const QColor disc(255, 107, 53, 46);
    // HexArgb keeps the alpha: the disc becomes #2eff6b35, about 18 percent opaque. The default
    // name format would drop it and give solid orange.
    flag->setStyleSheet(
        QStringLiteral("#solo_catch_me_challenge_flag { background: %1; border-radius: 36px; }")
            .arg(disc.name(QColor::HexArgb)));
    auto* centre = new QHBoxLayout(flag);
    centre->setContentsMargins(0, 0, 0, 0);
    QLabel* sign = historical::LaneChooserFrame::addSign(nullptr, shell::KitIcon::flag, 40,
        shell::readableInkOn(kCatchMeLaneOrange, shell::shownFace(disc, QColor(Qt::black))));
    sign->setObjectName(QStringLiteral("solo_catch_me_challenge_flag_sign"));
    // Adding the sign to the disc's layout makes the disc its parent, so the two are deleted
    // together.
    centre->addWidget(sign, 0, Qt::AlignCenter);
    QLabel* title = solo::styledLabel(QStringLiteral("Challenge Set!"), 24, 800, kCatchMeLaneNearWhite,
        m_card, QStringLiteral("solo_catch_me_challenge_title"));
    m_score = solo::styledLabel(
        {}, 28, 800, kCatchMeLaneOrange, m_card, QStringLiteral("solo_catch_me_challenge_score"));
    m_catchUp = solo::styledLabel(
        {}, 15, 500, kCatchMeLaneGrey, m_card, QStringLiteral("solo_catch_me_challenge_catch_up"));
    m_start = new QPushButton(QStringLiteral("START"), m_card);
    m_start->setObjectName(QStringLiteral("solo_catch_me_challenge_start"));
    m_start->setCursor(Qt::PointingHandCursor);
    m_start->setStyleSheet(
        QStringLiteral("QPushButton { background: #3FB950; color: %1; font-weight: 800; "
                       "font-size: 18px; border: none; border-radius: 10px; padding: 12px 48px; }")
            .arg(shell::readableTextOn(shell::palette::success).name()));
    column->addWidget(flag, 0, Qt::AlignHCenter);
    for (QLabel* label : { title, m_score, m_catchUp }) {
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
    }
    column->addWidget(m_start, 0, Qt::AlignHCenter);
    connect(m_start, &QPushButton::clicked, this, [this] { m_run.beginShooting(); });
    // Comes last because it writes to the score and catch-up labels, which start out empty.
    refresh();
}

bool CatchMeChallengeSetOverlay::refresh()
{
    const std::optional<CatchMeSession> run = activeRunOf(m_run);
    // Hiding the card leaves the label texts alone, so scoreText and catchUpText still return the
    // last figures after the run is gone.
    m_card->setVisible(run.has_value());
    if (!run) {
        return false;
    }
    m_score->setText(run->formatScore(run->allVirtualTotal()) + QStringLiteral(" / ")
        + run->formatScore(run->targetScore));
    m_catchUp->setText(QString::number(CatchMeSession::kShotsPerRun - run->virtualShotCount)
        + QStringLiteral(" shots to catch up"));
    return true;
}

QString CatchMeChallengeSetOverlay::scoreText() const
{
    return m_score->text();
}

QString CatchMeChallengeSetOverlay::catchUpText() const
{
    return m_catchUp->text();
}

void CatchMeChallengeSetOverlay::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    // isHidden reads the card's own flag. isVisible would also be false while a parent is not yet
    // shown.
    if (m_card->isHidden()) {
        return;
    }
    QPainter painter(this);
    // An alpha of 204 out of 255 is 80 percent black. Child widgets paint after their parent, so
    // the card stays undimmed.
    painter.fillRect(rect(), QColor(0, 0, 0, 204));
}

} // namespace tarvex::modes

#include "moc_catch_me_challenge_set_overlay.cpp"
