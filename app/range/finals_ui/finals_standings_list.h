#pragma once

#include "competition/finals/finals_engine_state.h"
#include "platform/json.h"

#include <QList>
#include <QScrollArea>
#include <QString>

#include <optional>
#include <vector>

class QFrame;
class QLabel;
class QVBoxLayout;

namespace tarvex::range::finals_ui
{

// One line of the standings as the console draws it.
struct FinalsStandingsRow {
    QString position;
    int lane = 0;
    QString name;
    QString total;
    // "In shoot-off" or "Shoot-off: 10.3"; none when the lane has no shoot-off row.
    std::optional<QString> shootOff;
    // "-0.3 (-1.2)"; none for the leader and anyone level with the leader.
    std::optional<QString> gap;
    bool leader = false;
    bool eliminated = false;
    bool operator==(const FinalsStandingsRow&) const = default;
};

// The finalists still in by standing, then the eliminated by final rank from the back (no rank first).
QList<FinalsStandingsRow> finalsStandingsRows(const finals::FinalsEngineState& state, const QList<Json>& shootOffRows);

// The scrolling list of standings; rows are kept and refilled, never built again.
class FinalsStandingsList : public QScrollArea
{
    Q_OBJECT

public:
    explicit FinalsStandingsList(QWidget* parent = nullptr);

    void setRows(const QList<FinalsStandingsRow>& rows);
    int rowCount() const { return m_shown; }
    QFrame* row(int index) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The names cut again to the room the layout gave them.
    void elideNames();

    struct RowWidgets {
        QFrame* frame = nullptr;
        QLabel* position = nullptr;
        QLabel* lane = nullptr;
        QLabel* name = nullptr;
        QLabel* total = nullptr;
        QLabel* badge = nullptr;
        QLabel* badgeText = nullptr;
        QLabel* gap = nullptr;
    };
    RowWidgets makeRow();
    void fill(RowWidgets& widgets, const FinalsStandingsRow& row);

    QVBoxLayout* m_column;
    std::vector<RowWidgets> m_rows;
    int m_shown = 0;
};

} // namespace tarvex::range::finals_ui
