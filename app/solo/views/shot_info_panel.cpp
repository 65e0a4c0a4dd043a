/*
 * Draws the floating shot panel and reports drags on it. Each setData stores the data and rebuilds
 * all labels under a fresh content widget, through buildShot when there is a last shot and
 * buildReady otherwise. The mouse handlers only emit signals and never move the widget or touch
 * m_data, so the dragging look appears only once the owner passes data with dragging set.
 */
#include "solo/views/shot_info_panel.h"

#include "solo/views/direction_arrow.h"
#include "solo/views/min_score.h"
#include "solo/views/panel_style.h"
#include "solo/views/shot_info_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tarvex::solo
{

using training::MatchPhase;
using training::Shot;

ShotInfoPanel::ShotInfoPanel(QWidget* parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("shotInfoPanel"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_column->setContentsMargins(8, 8, 8, 8);
    m_column->setSpacing(2);
    rebuild();
}

void ShotInfoPanel::setData(const ShotInfoPanelData& data)
{
    m_data = data;
    rebuild();
}

QLabel* ShotInfoPanel::addLabel(
    const QString& text, double size, int weight, const QColor& colour, const QString& name)
{
    // The label is a child of m_content, so the next rebuild deletes it; a returned pointer must
    // not be kept beyond that.
    auto* label = styledLabel(text, size, weight, colour, m_content, name);
    label->setAlignment(Qt::AlignCenter);
    m_content->layout()->addWidget(label);
    return label;
}

void ShotInfoPanel::addBadge(const QString& text)
{
    QLabel* badge = addLabel(text, 11, 600, soloColours::text, QStringLiteral("shotInfoBadge"));
    // The badge rules are appended to the sheet styledLabel has set, since setStyleSheet replaces
    // the whole sheet and would drop those styles.
    badge->setStyleSheet(badge->styleSheet()
        + QStringLiteral(" background: rgba(88, 166, 255, 60); border-radius: 6px; padding: 1px 6px;"));
}

void ShotInfoPanel::rebuild()
{
    // Deleting the widget also deletes its labels and takes it out of m_column, so old content
    // cannot pile up. On the first call from the constructor the pointer is null and the delete
    // does nothing.
    delete m_content;
    m_content = new QWidget(this);
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->setAlignment(Qt::AlignHCenter);
    // The width is fixed before adjustSize below, which leaves only the height to follow the
    // content.
    setFixedWidth(qRound(m_data.width));
    if (m_data.lastShot) {
        buildShot(*m_data.lastShot);
    } else {
        buildReady();
    }
    m_column->addWidget(m_content);
    // Shown now, not on the layout's next turn, so the size below counts it.
    m_content->show();
    adjustSize();
    update();
}

void ShotInfoPanel::buildReady()
{
    if (!m_data.dragging) {
        addLabel(QStringLiteral("\u2022 \u2022 \u2022"), 10, 400, soloColours::muted,
            QStringLiteral("shotInfoDots"));
    }
    addLabel(
        QStringLiteral("\u25CB Ready to Shoot"), 13, 600, soloColours::text, QStringLiteral("shotInfoReady"));
    // No shot has been fired here, so the count is a fixed 0 and shotsRemaining is not read.
    addBadge(shotCountBadgeText(0, m_data.shotCount));
    if (!m_data.compact) {
        QLabel* hint = addLabel(QStringLiteral("Hold & drag to move"), 10, 400, soloColours::muted,
            QStringLiteral("shotInfoHint"));
        styleLabel(hint, 10, 400, soloColours::muted, true);
    }
}

void ShotInfoPanel::buildShot(const Shot& shot)
{
    const double big = m_data.compact ? 26 : 34;
    // The modes are tried in order: spread mode wins even if minScore is present, and the plain
    // score shows only when neither applies.
    if (m_data.spreadMode) {
        // Without a limit this is false, so the readout stays in the normal text colour.
        const bool over = spreadExceedsLimit(m_data.groupSizeMm, m_data.spreadLimitMm);
        addLabel(spreadReadoutText(m_data.groupSizeMm, m_data.spreadLimitMm), 15, 700,
            over ? soloColours::red : soloColours::text, QStringLiteral("shotInfoScore"));
        addLabel(
            QStringLiteral("Spread / Limit"), 10, 400, soloColours::muted, QStringLiteral("shotInfoCaption"));
    } else if (!m_data.minScore) {
        addLabel(QString::number(shot.score), big, 700, soloColours::text, QStringLiteral("shotInfoScore"));
        addLabel(shotDecimalDetailText(shot.decimalScore, shot.isInnerTen), 12, 500, soloColours::muted,
            QStringLiteral("shotInfoDetail"));
    } else {
        const MinScoreView& min = *m_data.minScore;
        // Meeting the minimum exactly counts as reached: 10.0 against a minimum of 10.0 shows
        // green.
        const bool reached = min.minimum <= shot.decimalScore;
        addLabel(QString::number(shot.decimalScore, 'f', 1), big, 700,
            reached ? soloColours::green : soloColours::red, QStringLiteral("shotInfoScore"));
        addLabel(minScoreCaption(minScoreText(min.event, min.minimum)), 11, 600, soloColours::muted,
            QStringLiteral("shotInfoMinimum"));
    }

    // Only the printed y has its sign turned. The clock text and the arrow below take the stored
    // y, which grows downwards; giving them the shown value would mirror them top to bottom.
    addLabel(
        shotPositionText(shot.x, shownY(shot.y)), 11, 500, soloColours::text, QStringLiteral("shotInfoPosition"));

    if (m_data.compact) {
        addLabel(
            shotClockText(shot.x, shot.y, true), 11, 500, soloColours::text, QStringLiteral("shotInfoClock"));
    } else {
        auto* row = new QWidget(m_content);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(4);
        rowLayout->addStretch();
        rowLayout->addWidget(styledLabel(QStringLiteral("\u25F7"), 11, 400, soloColours::muted, row));
        rowLayout->addWidget(styledLabel(
            shotClockText(shot.x, shot.y, false), 11, 500, soloColours::text, row, "shotInfoClock"));
        auto* arrow = new DirectionArrow(shot.x, shot.y, 14, soloColours::blue, row);
        arrow->setObjectName(QStringLiteral("shotInfoArrow"));
        rowLayout->addWidget(arrow);
        rowLayout->addStretch();
        m_content->layout()->addWidget(row);
    }

    // Both conditions are needed: a 25 m shot without a reported time gets no time line.
    if (m_data.is25mEvent && shot.shotTime) {
        addLabel(QStringLiteral("\u25F7 ") + shotTimeText(*shot.shotTime), 11, 500, soloColours::text,
            QStringLiteral("shotInfoTime"));
    }
    if (m_data.phase == MatchPhase::match) {
        // Fired shots are derived from what is left: 60 in total with 57 remaining gives 3/60.
        // Outside the match phase the badge is left out.
        addBadge(shotCountBadgeText(m_data.shotCount - m_data.shotsRemaining, m_data.shotCount));
    }
}

void ShotInfoPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of 1 keeps the antialiased edge and the drag outline inside the widget, where they
    // would otherwise be clipped.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor fill = m_data.lastShot ? soloColours::background : QColor(0x3A, 0x3F, 0x47);
    fill.setAlphaF(m_data.dragging ? 0.8 : 0.6);
    if (m_data.dragging) {
        // The shadow is painted first and 3 pixels lower, so the translucent fill lies over it and
        // its lower rim shows below the box.
        QPainterPath shadow;
        shadow.addRoundedRect(box.translated(0, 3), 12, 12);
        painter.fillPath(shadow, QColor(0, 0, 0, 90));
    }
    QPainterPath path;
    path.addRoundedRect(box, 12, 12);
    painter.fillPath(path, fill);
    if (m_data.dragging) {
        painter.setPen(QPen(QColor(255, 255, 255, 140), 1.0));
        painter.drawPath(path);
    }
}

void ShotInfoPanel::mousePressEvent(QMouseEvent* event)
{
    // Global coordinates are needed because the owner moves the panel during the drag; positions
    // local to the widget would shift along with it and spoil the next delta.
    m_pressAt = event->globalPosition();
    m_dragging = false;
    event->accept();
}

void ShotInfoPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressAt) {
        return;
    }
    // The drag begins with the first move and not with the press, so dragStarted comes before the
    // first dragMoved, and a plain click emits no signal at all.
    if (!m_dragging) {
        m_dragging = true;
        Q_EMIT dragStarted();
    }
    const QPointF now = event->globalPosition();
    const QPointF delta = now - *m_pressAt;
    // The reference point advances with each move, so every delta is a single step. Moves to 10
    // and then 15 from a press at 0 report 10 and 5, which the owner has to add up.
    m_pressAt = now;
    Q_EMIT dragMoved(delta);
}

void ShotInfoPanel::mouseReleaseEvent(QMouseEvent*)
{
    m_pressAt.reset();
    // dragEnded pairs with dragStarted: a release without a move in between only clears the press
    // point.
    if (m_dragging) {
        m_dragging = false;
        Q_EMIT dragEnded();
    }
}

} // namespace tarvex::solo

#include "moc_shot_info_panel.cpp"
