/*
 * Shows a moving bar and three lines of text over a dimmed background. Both shot numbers are fixed
 * at construction, so showing the next shot takes a new overlay.
 */
#include "solo/views/challenge_setup_overlay.h"

#include "solo/views/overlay_texts.h"
#include "solo/views/panel_style.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

namespace tarvex::solo
{

ChallengeSetupOverlay::ChallengeSetupOverlay(int virtualShotNumber, int virtualShotCount, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("challengeSetupOverlay"));
    auto* column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(10);
    auto* spinner = new QProgressBar(this);
    // An empty range of 0 to 0 puts QProgressBar in its busy state: it shows activity without a
    // percentage and needs no setValue calls.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(120, 6);
    // The radius of 3 is half the bar's height of 6, which rounds its ends fully.
    spinner->setStyleSheet(
        QStringLiteral("QProgressBar { background: #21262D; border: none; border-radius: 3px; } "
                       "QProgressBar::chunk { background: #FF9800; border-radius: 3px; }"));
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    for (QLabel* label : { styledLabel(QStringLiteral("Setting up challenge..."), 20, 700, soloColours::text,
                               this, QStringLiteral("challengeSetupTitle")),
             styledLabel(challengeSetupShotText(virtualShotNumber, virtualShotCount), 16, 600,
                 soloColours::orange, this, QStringLiteral("challengeSetupShot")),
             styledLabel(QStringLiteral("Please wait  -  do not fire"), 14, 400, QColor(255, 255, 255, 178),
                 this, QStringLiteral("challengeSetupHint")) }) {
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
    }
}

void ChallengeSetupOverlay::paintEvent(QPaintEvent*)
{
    // This runs before the child widgets paint, so the spinner and the texts end up on top of the
    // dimming.
    paintDimmedWithCard(*this, 178);
}

} // namespace tarvex::solo

#include "moc_challenge_setup_overlay.cpp"
