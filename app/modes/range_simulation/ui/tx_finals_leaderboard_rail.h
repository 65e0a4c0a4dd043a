#pragma once

#include "modes/range_simulation/records/tx_finals_standing.h"

#include <QScrollArea>

#include <vector>

class QFrame;
class QLabel;
class QVBoxLayout;

namespace tarvex::simulation
{

// The standings in their order: position, REAL or GHOST badge, name (bold for a real seat) over
// the nation, the medal or OUT mark and the total; real rows are tinted. Rows are kept and
// refilled, never built again.
class TxFinalsLeaderboardRail : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int kRailWidth = 360;

    explicit TxFinalsLeaderboardRail(QWidget* parent = nullptr);

    void setStandings(const QList<TxFinalsStanding>& standings);
    int rowCount() const { return m_shown; }
    // The row frame of a position (from 0), its labels named "txRailPosition", "txRailName",
    // "txRailNation", "txRailMark" and "txRailTotal".
    QFrame* row(int index) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct RailRow {
        QFrame* frame = nullptr;
        QLabel* position = nullptr;
        QLabel* badge = nullptr;
        QLabel* name = nullptr;
        QLabel* nation = nullptr;
        QLabel* mark = nullptr;
        QLabel* total = nullptr;
        QString fullName;
    };
    RailRow makeRow(int index);
    void fill(RailRow& row, int index, const TxFinalsStanding& standing);
    void elide(RailRow& row);

    QVBoxLayout* m_column;
    std::vector<RailRow> m_rows;
    QList<TxFinalsStanding> m_standings;
    int m_shown = 0;
};

} // namespace tarvex::simulation
