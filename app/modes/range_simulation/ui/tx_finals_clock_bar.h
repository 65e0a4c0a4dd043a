#pragma once

#include "modes/range_simulation/records/tx_finals_clock_view.h"

#include <QFrame>

class QLabel;

namespace tarvex::range::finals_ui
{
class CommandLineBanner;
}

namespace tarvex::simulation
{

// What the clock bar shows: the range officer's command line, the shots fired against those owed
// in the window, and the clock.
struct TxFinalsClockBarView {
    QString commandLine;
    bool paused = false;
    int fired = 0;
    int expected = 0;
    TxFinalsClockView clock;
    bool operator==(const TxFinalsClockBarView&) const = default;
};

// The command line in its box (orange while paused, green otherwise), "fired / expected" while the
// window owes shots, and the large "mm:ss" that turns red, with a red tint of the bar, in the last
// 10 s of anything but the end.
class TxFinalsClockBar : public QFrame
{
    Q_OBJECT

public:
    explicit TxFinalsClockBar(QWidget* parent = nullptr);

    void setView(const TxFinalsClockBarView& view);
    const TxFinalsClockBarView& view() const { return m_view; }
    bool isUrgent() const { return m_urgent; }
    QString commandText() const;
    bool isPausedTint() const;

    static bool urgentFor(const TxFinalsClockView& clock);

private:
    TxFinalsClockBarView m_view;
    bool m_hasView = false;
    bool m_urgent = false;
    range::finals_ui::CommandLineBanner* m_command;
    QLabel* m_count;
    QLabel* m_time;
};

} // namespace tarvex::simulation
