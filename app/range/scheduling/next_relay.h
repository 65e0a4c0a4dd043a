#pragma once

#include "competition/competition_repository.h"
#include "range/scheduling/shooter_picker_filter.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace tarvex::competition
{

// The next pending relay of one group while another is on the range, lane by lane.
class NextRelay : public QObject
{
    Q_OBJECT

public:
    NextRelay(CompetitionRepository& repository, QString groupId, QList<int> laneNumbers,
        QObject* parent = nullptr);

    const QString& groupId() const { return m_groupId; }
    const QList<int>& laneNumbers() const { return m_laneNumbers; }
    bool isLoading() const { return m_loading; }
    bool isCreating() const { return m_creating; }
    const std::optional<RelayGroup>& group() const { return m_group; }
    const std::optional<Relay>& nextRelay() const { return m_nextRelay; }
    const QList<Assignment>& assignments() const { return m_assignments; }
    const QHash<QString, CompPlayer>& playersById() const { return m_playersById; }
    const QList<MovableShooter>& shooters() const { return m_shooters; }

    // The given lanes and every assigned lane, each once, ascending.
    QList<int> shownLanes() const;
    std::optional<Assignment> assignmentOn(int lane) const;
    ShooterPickerInputs pickerInputs() const;
    // "Move <name> (BIB <b>) from Relay <from> -> Relay <R>, lane <L>?" when the shooter sits on
    // another pending relay; nothing when no question is needed.
    std::optional<QString> moveQuestion(const MovableShooter& shooter, int lane) const;

    QCoro::Task<> loadNextRelay();
    // False when the lane was taken meanwhile.
    QCoro::Task<bool> assignLane(ShooterPick pick, int lane);
    QCoro::Task<> removeLane(int lane);
    // The lanes filled.
    QCoro::Task<int> autoFill();
    QCoro::Task<> createNextRelay();

Q_SIGNALS:
    void changed();

private:
    QPointer<CompetitionRepository> m_repository;
    QString m_groupId;
    QList<int> m_laneNumbers;
    bool m_loading = true;
    bool m_creating = false;
    std::optional<RelayGroup> m_group;
    std::optional<Relay> m_nextRelay;
    QList<Assignment> m_assignments;
    QHash<QString, CompPlayer> m_playersById;
    QList<MovableShooter> m_shooters;
    QHash<QString, QList<training::EventType>> m_eventTypesByPlayer;
    QHash<QString, QSet<RuleSet>> m_ruleSetsByPlayer;
    std::optional<int> m_referenceYear;
};

} // namespace tarvex::competition
