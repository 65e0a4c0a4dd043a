#pragma once

#include "modes/field/tx_finals_snapshot.h"
#include "modes/field/ui/field_result_stat_tile.h"

#include <QDialog>

class QPushButton;
class QTimer;

namespace tarvex::field
{

// The modal standings at a break of a solo TX Finals: the table after the series, the elimination
// of the step and one button; it goes on by itself after the snapshot's auto-continue, never once the
// user is out. A tap outside does not close it.
class TxFinalsStandingsDialog : public QDialog
{
    Q_OBJECT

public:
    TxFinalsStandingsDialog(TXFinalsStandingsSnapshot snapshot, FieldResultFlow flow, QWidget* parent = nullptr);

    const TXFinalsStandingsSnapshot& snapshot() const { return m_snapshot; }
    QPushButton* continueButton() const { return m_button; }
    bool autoContinueRunning() const;
    // "<name> ELIMINATED  -  4th Place", "YOU HAVE BEEN ELIMINATED", or empty without a round.
    static QString eliminationText(const TXFinalsStandingsSnapshot& snapshot);

protected:
    void reject() override;

private:
    void closeNow();

    TXFinalsStandingsSnapshot m_snapshot;
    QPushButton* m_button = nullptr;
    QTimer* m_timer = nullptr;
};

} // namespace tarvex::field
