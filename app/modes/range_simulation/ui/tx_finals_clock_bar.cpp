/*
 * Shows a command line, a shot count and a clock, all refreshed from one view value through
 * setView. The last view is kept, and an equal one is dropped before any widget is touched.
 * Urgency is worked out from the clock by urgentFor and recolours the time and the bar together.
 */
#include "modes/range_simulation/ui/tx_finals_clock_bar.h"

#include "range/finals_ui/command_line_banner.h"
#include "range/finals_ui/finals_restyle.h"
#include "modes/range_simulation/records/elapsed_text.h"

#include <QBoxLayout>
#include <QLabel>

namespace tarvex::simulation
{

namespace
{

const QString kClockBarPlain = QStringLiteral("QFrame#txFinalsClockBar { background: transparent; }");
const QString kClockBarUrgent
    = QStringLiteral("QFrame#txFinalsClockBar { background: rgba(198,40,40,0.22); border-radius: 8px; }");
const QString kClockTimePlain = QStringLiteral("font-size: 30px; font-weight: bold; color: white;");
const QString kClockTimeUrgent = QStringLiteral("font-size: 30px; font-weight: bold; color: #ff5252;");

} // namespace

TxFinalsClockBar::TxFinalsClockBar(QWidget* parent)
    : QFrame(parent)
    , m_command(new range::finals_ui::CommandLineBanner(this))
    , m_count(new QLabel(this))
    , m_time(new QLabel(this))
{
    setObjectName(QStringLiteral("txFinalsClockBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(12);
    row->addWidget(m_command, 1);
    m_count->setObjectName(QStringLiteral("txFinalsShotCount"));
    m_count->setStyleSheet(QStringLiteral("font-size: 16px; color: #c9d1d9;"));
    row->addWidget(m_count);
    m_time->setObjectName(QStringLiteral("txFinalsClockTime"));
    row->addWidget(m_time);
    setStyleSheet(kClockBarPlain);
    m_time->setStyleSheet(kClockTimePlain);
    // Fills the labels from a default view, so the bar never appears half set. m_hasView is still
    // false here, which lets this call past the equality check although the default view equals
    // m_view.
    setView({});
}

bool TxFinalsClockBar::urgentFor(const TxFinalsClockView& clock)
{
    // The limit is inclusive: 11 s is plain, 10 s is urgent, and so is 0 unless the window is
    // done.
    return clock.remainingSeconds <= 10 && clock.window != AcademyFinalsWindow::done;
}

void TxFinalsClockBar::setView(const TxFinalsClockBarView& view)
{
    if (m_hasView && view == m_view) {
        return;
    }
    m_view = view;
    m_hasView = true;
    // The banner is set again only when its text or tint differs, so a tick that changes just the
    // clock leaves it alone.
    if (m_command->text() != view.commandLine || m_command->isPausedTint() != view.paused) {
        m_command->setCommand(view.commandLine, view.paused);
    }
    // With 3 fired of 5 this reads "3 / 5"; with nothing expected the label is emptied and hidden,
    // giving its width to the banner.
    m_count->setText(
        view.expected > 0 ? QStringLiteral("%1 / %2").arg(view.fired).arg(view.expected) : QString());
    m_count->setVisible(view.expected > 0);
    // Seconds become milliseconds for the formatter, widened first so that the product is not
    // computed in int.
    m_time->setText(formatMinSec(qint64(view.clock.remainingSeconds) * 1000));
    m_urgent = urgentFor(view.clock);
    range::finals_ui::restyle(m_time, m_urgent ? kClockTimeUrgent : kClockTimePlain);
    range::finals_ui::restyle(this, m_urgent ? kClockBarUrgent : kClockBarPlain);
}

QString TxFinalsClockBar::commandText() const
{
    return m_command->text();
}

bool TxFinalsClockBar::isPausedTint() const
{
    return m_command->isPausedTint();
}

} // namespace tarvex::simulation

#include "moc_tx_finals_clock_bar.cpp"
