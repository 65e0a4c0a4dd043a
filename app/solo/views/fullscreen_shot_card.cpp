/*
 * Shows the last shot's two texts and turns a mouse drag into signals. A press notes the pointer,
 * each move reports the step since the previous one, and a release after at least one move reports
 * the end. The card does not move itself: its owner adds up the steps and places it.
 */
#include "solo/views/fullscreen_shot_card.h"

#include "solo/views/panel_style.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace tarvex::solo
{

FullscreenShotCard::FullscreenShotCard(QWidget* parent)
    : QWidget(parent)
    , m_title(
          styledLabel(QString(), 13, 600, soloColours::muted, this, QStringLiteral("fullscreenCardTitle")))
    , m_score(styledLabel(QString(), 28, 800, soloColours::text, this, QStringLiteral("fullscreenCardScore")))
{
    setObjectName(QStringLiteral("fullscreenShotCard"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#fullscreenShotCard { background: rgba(13, 17, 23, 210); "
                                 "border: 1px solid #21262D; border-radius: 12px; }"));
    // At least the size the screen places it by; larger when its texts need it.
    setMinimumSize(120, 100);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignCenter);
    m_title->setAlignment(Qt::AlignCenter);
    m_score->setAlignment(Qt::AlignCenter);
    column->addWidget(m_title);
    column->addWidget(m_score);
}

void FullscreenShotCard::setTexts(const QString& title, const QString& score)
{
    m_title->setText(title);
    m_score->setText(score);
    // No parent layout sizes the card, so it fits itself to the new texts here, down to the
    // minimum set in the constructor.
    adjustSize();
}

QString FullscreenShotCard::title() const
{
    return m_title->text();
}

QString FullscreenShotCard::score() const
{
    return m_score->text();
}

void FullscreenShotCard::mousePressEvent(QMouseEvent* event)
{
    // Global coordinates, because the card is moved under the pointer while it is dragged; local
    // ones would shift along with it.
    m_last = event->globalPosition();
    m_moved = false;
}

void FullscreenShotCard::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_last) {
        return;
    }
    const QPointF now = event->globalPosition();
    m_moved = true;
    Q_EMIT dragMoved(now - *m_last);
    m_last = now;
}

void FullscreenShotCard::mouseReleaseEvent(QMouseEvent*)
{
    m_last.reset();
    // A plain click has no move, so it ends without a signal and the owner stores nothing.
    if (m_moved) {
        Q_EMIT dragEnded();
    }
}

} // namespace tarvex::solo

#include "moc_fullscreen_shot_card.cpp"
