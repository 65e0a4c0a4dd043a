/*
 * Shows the match clock with a pause and a reset button in a centred row, and passes presses on as
 * signals without acting on them. Everything that varies on screen is set in setInputs, so after a
 * press the pause icon changes only when the owner calls it with new inputs.
 */
#include "solo/views/timer_controls.h"

#include "platform/format_clock.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tarvex::solo
{

namespace
{

// %1 is the vertical and %2 the horizontal padding. The closing semicolon lets callers append
// further declarations.
const QString kTimerControlsBox = QStringLiteral(
    "background: #21262D; color: white; border: none; border-radius: 8px; padding: %1px %2px;");
// Must stay equal to the background in the style above, since the icon ink is chosen to read on
// it.
const QColor kTimerControlsFace(0x21, 0x26, 0x2D);

// The kit's painted sign in the white of the box's words as it reads on the box's face: the style's
// stock media drawings are dark and all but vanish there.
QIcon timerSign(shell::KitIcon sign, int side)
{
    return shell::kitIcon(sign, shell::readableInkOn(Qt::white, kTimerControlsFace), side);
}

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
    // Default inputs give the clock, icons and styles a defined state before the owner's first
    // call.
    setInputs({});
}

void TimerControls::setInputs(const Inputs& inputs)
{
    m_clock->setText(formatClock(inputs.time));
    const int fontSize = inputs.compact ? 14 : 22;
    // The font part fills its own %1 before it is appended; joined earlier, the padding value
    // would replace both.
    m_clock->setStyleSheet(kTimerControlsBox.arg(inputs.compact ? 4 : 8).arg(inputs.compact ? 8 : 14)
        + QStringLiteral(" font-weight: bold; letter-spacing: 2px; font-size: %1px;").arg(fontSize));
    const QString buttonStyle = kTimerControlsBox.arg(inputs.compact ? 4 : 8).arg(inputs.compact ? 6 : 10);
    const int side = inputs.compact ? 16 : 22;
    const QSize iconSize(side, side);
    // The icon shows what a press will ask for, not the current state: paused shows play.
    m_pause->setIcon(timerSign(inputs.isPaused ? shell::KitIcon::play : shell::KitIcon::pause, side));
    m_pause->setProperty(
        "sign", static_cast<int>(inputs.isPaused ? shell::KitIcon::play : shell::KitIcon::pause));
    // The icon's state also as a property, for tests and accessibility.
    m_pause->setProperty("showsPlay", inputs.isPaused);
    m_pause->setAccessibleName(inputs.isPaused ? QStringLiteral("Resume") : QStringLiteral("Pause"));
    m_pause->setStyleSheet(buttonStyle);
    m_pause->setIconSize(iconSize);
    m_reset->setIcon(timerSign(shell::KitIcon::refresh, side));
    m_reset->setProperty("sign", static_cast<int>(shell::KitIcon::refresh));
    m_reset->setStyleSheet(buttonStyle);
    m_reset->setIconSize(iconSize);
    // A hidden reset button gives up its place, and the stretches centre what remains.
    m_reset->setVisible(inputs.showReset);
}

QString TimerControls::clockText() const
{
    return m_clock->text();
}

} // namespace tarvex::solo

#include "moc_timer_controls.cpp"
