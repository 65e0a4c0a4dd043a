/*
 * Shows the gap of a running race as three labels above a painted track. A refresh asks the source
 * for the current gap, stores it, fills the labels and requests a repaint; painting works from the
 * stored gap alone, so labels and track show the same reading. Nothing here watches the race:
 * whoever owns the bar has to refresh it when the race moves on.
 */
#include "modes/shadow/ui/race_gap_bar.h"

#include "shell/responsive_metrics.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tarvex::shadow
{

namespace
{

const QColor kLevelAmber { 0xFF, 0xB3, 0x00 };
const QColor kAheadGreen { 0x4C, 0xAF, 0x50 };
const QColor kBehindRed { 0xEF, 0x53, 0x50 };
const QColor kPanel { 0x1E, 0x1E, 0x1E };
const QColor kTrack { 0x33, 0x33, 0x33 };

// One colour per status, shared by the status text, the border and the fill. The return after the
// switch covers a value outside the enum.
QColor statusColour(RaceGap::Status status)
{
    switch (status) {
    case RaceGap::Status::level:
        return kLevelAmber;
    case RaceGap::Status::ahead:
        return kAheadGreen;
    case RaceGap::Status::behind:
        return kBehindRed;
    }
    return kLevelAmber;
}

constexpr int kTrackHeight = 6;

} // namespace

RaceGapBar::RaceGapBar(Layout layout, Source source, QWidget* parent)
    : QWidget(parent)
    , m_layout(layout)
    , m_source(std::move(source))
    , m_user(new QLabel(this))
    , m_status(new QLabel(this))
    , m_opponent(new QLabel(this))
{
    m_user->setObjectName(QStringLiteral("raceGapUser"));
    m_status->setObjectName(QStringLiteral("raceGapStatus"));
    m_opponent->setObjectName(QStringLiteral("raceGapOpponent"));
    m_status->setAlignment(Qt::AlignCenter);
    m_opponent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* column = new QVBoxLayout(this);
    // The bottom margin of 18 keeps the labels off the track: 6 below it, 6 for the track and 6
    // above it. It has to change together with trackRect.
    column->setContentsMargins(10, 6, 10, 6 + kTrackHeight + 6);
    auto* row = new QHBoxLayout;
    row->addWidget(m_user);
    row->addWidget(m_status, 1);
    row->addWidget(m_opponent);
    column->addLayout(row);
    setAttribute(Qt::WA_StyledBackground, false);
    refresh();
}

QString RaceGapBar::statusText() const
{
    return m_status->text();
}

void RaceGapBar::refresh()
{
    // An empty source function counts as no race, the same as a source that returns nothing.
    m_gap = m_source ? m_source() : std::nullopt;
    setVisible(m_gap.has_value());
    // The labels keep their last texts while the bar is hidden, so statusText can still return an
    // old status.
    if (!m_gap) {
        return;
    }
    const bool responsive = m_layout == Layout::responsive;
    const double size = responsive ? shell::ResponsiveMetrics::of(this).titleSize() : 14.0;
    const QString font = QStringLiteral(" font-size: %1px; font-weight: bold;").arg(qRound(size));
    const QString family = responsive ? QStringLiteral(" font-family: 'DejaVu Sans Mono';") : QString();
    m_user->setText(m_gap->userText());
    m_user->setStyleSheet(QStringLiteral("color: white;") + font + family);
    m_opponent->setText(m_gap->opponentText());
    m_opponent->setStyleSheet(QStringLiteral("color: #9E9E9E;") + font + family);
    m_status->setText(m_gap->statusText());
    m_status->setStyleSheet(QStringLiteral("color: %1;").arg(statusColour(m_gap->status).name()) + font);
    update();
}

QRectF RaceGapBar::trackRect() const
{
    // A bar narrower than its two margins gets a track of width 0 instead of a negative one.
    return QRectF(10, height() - 6 - kTrackHeight, std::max(0, width() - 20), kTrackHeight);
}

void RaceGapBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The responsive font size comes from the window, which may differ from the one known at
    // construction, so it is read again on showing.
    if (m_layout == Layout::responsive) {
        refresh();
    }
}

void RaceGapBar::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!m_gap) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor border = statusColour(m_gap->status);
    border.setAlphaF(0.5);
    painter.setPen(QPen(border, 1));
    painter.setBrush(kPanel);
    // The half pixel inset puts the 1 px border fully inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const QRectF track = trackRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kTrack);
    painter.drawRoundedRect(track, 3, 3);
    const double centre = track.center().x();
    if (m_gap->status != RaceGap::Status::level) {
        QColor fill = statusColour(m_gap->status);
        fill.setAlphaF(0.7);
        // A bar 220 wide has a track of 200 with its centre at 110. A fill of 0.5 is 50 wide and
        // runs from 110 to 160 when ahead, from 60 to 110 when behind.
        const double width = m_gap->fill * track.width() / 2.0;
        painter.setBrush(fill);
        const double left = m_gap->status == RaceGap::Status::ahead ? centre : centre - width;
        painter.drawRect(QRectF(left, track.top(), width, track.height()));
    }
    QColor line = m_layout == Layout::compact ? QColor(0x9E, 0x9E, 0x9E, 128) : QColor(255, 255, 255, 60);
    painter.setPen(QPen(line, 1));
    // Drawn last, so the centre mark stays visible over the edge of the fill.
    painter.drawLine(QPointF(centre, track.top()), QPointF(centre, track.bottom()));
}

} // namespace tarvex::shadow

#include "moc_race_gap_bar.cpp"
