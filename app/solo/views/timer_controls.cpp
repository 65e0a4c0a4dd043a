#include "solo/views/timer_controls.h"

#include "platform/format_clock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace tarvex::solo
{

namespace
{

const QString kTimerControlsBox = QStringLiteral(
    "background: #21262D; color: white; border: none; border-radius: 8px; padding: %1px %2px;");

} // namespace

TimerControls::TimerControls(QWidget* parent)
    : QWidget(parent)
    , m_clock(new QLabel(this))
    , m_pause(new QPushButton(this))
    , m_reset(new QPushButton(this))
{
    setObjectName(QStringLiteral("timerControls"));
    m_clock->setObjectName(QStringLiteral("timerClock"));
    m_pause->setObjectName(QStringLiteral("timerPauseButton"));
    m_reset->setObjectName(QStringLiteral("timerResetButton"));
    m_reset->setToolTip(QStringLiteral("Reset match (will clear all shots and start from first series)"));
    m_reset->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_clock->setAlignment(Qt::AlignCenter);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch();
    row->addWidget(m_clock);
    row->addWidget(m_pause);
    row->addWidget(m_reset);
    row->addStretch();

    connect(m_pause, &QPushButton::clicked, this, &TimerControls::togglePauseRequested);
    connect(m_reset, &QPushButton::clicked, this, &TimerControls::resetRequested);
    setInputs({});
}

void TimerControls::setInputs(const Inputs& inputs)
{
    m_clock->setText(formatClock(inputs.time));
    const int fontSize = inputs.compact ? 14 : 22;
    m_clock->setStyleSheet(kTimerControlsBox.arg(inputs.compact ? 4 : 8).arg(inputs.compact ? 8 : 14)
        + QStringLiteral(" font-weight: bold; letter-spacing: 2px; font-size: %1px;").arg(fontSize));
    const QString buttonStyle = kTimerControlsBox.arg(inputs.compact ? 4 : 8).arg(inputs.compact ? 6 : 10);
    const QSize iconSize = inputs.compact ? QSize(16, 16) : QSize(22, 22);
    m_pause->setIcon(style()->standardIcon(inputs.isPaused ? QStyle::SP_MediaPlay : QStyle::SP_MediaPause));
    // The icon's state also as a property, for tests and accessibility.
    m_pause->setProperty("showsPlay", inputs.isPaused);
    m_pause->setAccessibleName(inputs.isPaused ? QStringLiteral("Resume") : QStringLiteral("Pause"));
    m_pause->setStyleSheet(buttonStyle);
    m_pause->setIconSize(iconSize);
    m_reset->setStyleSheet(buttonStyle);
    m_reset->setIconSize(iconSize);
    m_reset->setVisible(inputs.showReset);
}

QString TimerControls::clockText() const
{
    return m_clock->text();
}

} // namespace tarvex::solo

#include "moc_timer_controls.cpp"
