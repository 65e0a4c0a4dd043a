#pragma once

#include "range/scheduling/shooter_movement_service.h"
#include "range/competition_ui/competition_ui_support.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tarvex::range::contest
{

// "Shooter Movement": a shooter found by BIB, then moved, swapped or marked with a reason.
class ShooterMovementScreen : public QWidget
{
    Q_OBJECT

public:
    ShooterMovementScreen(CompetitionUiServices services, competition::Competition competition, QWidget* parent = nullptr);

    ShooterMovementService& service() { return *m_service; }
    const std::optional<FoundShooter>& found() const { return m_found; }
    QString errorText() const { return m_errorText; }
    bool isSearching() const { return m_searching; }

    QCoro::Task<> lookUpBib();
    QCoro::Task<> markShooterStatus(ShooterMovementAction action);
    QCoro::Task<> swapShooterLane();
    QCoro::Task<> moveShooterToRelay();

Q_SIGNALS:
    // A lookup or a change has ended.
    void settled();

private:
    void redraw();
    void showMovementResult(const MovementResult& result);
    // Asks the reason, then makes the change: lane and relayId are the destination of a lane swap
    // or a relay move, unused for a status.
    QCoro::Task<> moveWithReason(
        QString reasonTitle, ShooterMovementAction action, competition::Assignment assignment, int lane, QString relayId);

    CompetitionUiServices m_services;
    competition::Competition m_competition;
    ShooterMovementService* m_service;
    std::optional<FoundShooter> m_found;
    QString m_errorText;
    bool m_searching = false;
    bool m_acting = false;
    QLineEdit* m_bib = nullptr;
    QPushButton* m_find = nullptr;
    QLabel* m_error = nullptr;
    QWidget* m_card = nullptr;
    QVBoxLayout* m_layout = nullptr;
};

// The reason dialog: the trimmed text on OK (possibly empty), nothing on Cancel.
QCoro::Task<std::optional<QString>> askMovementReason(QWidget* context, QString title);
// "Pick new lane" / "Pick lane": one option per lane.
QCoro::Task<std::optional<int>> askMovementLane(QWidget* context, QString title, QList<int> lanes);
// The destination relay and a free lane on it, or nothing.
QCoro::Task<std::optional<std::pair<int, competition::Relay>>> pickDestinationRelay(
    QWidget* context, ShooterMovementService& service, QString competitionId);

} // namespace tarvex::range::contest
