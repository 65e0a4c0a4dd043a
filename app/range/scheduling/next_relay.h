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

namespace tarvex::range::contest
{

// The next pending relay of one group while another is on the range, lane by lane.
class NextRelay : public QObject
{
    Q_OBJECT

public:
    NextRelay(competition::CompetitionRepository& repository, QString groupId, QList<int> laneNumbers,
        QObject* parent = nullptr);

    const QString& groupId() const { return m_groupId; }
    const QList<int>& laneNumbers() const { return m_laneNumbers; }
    bool isLoading() const { return m_loading; }
    bool isCreating() const { return m_creating; }
    const std::optional<competition::RelayGroup>& group() const { return m_group; }
    const std::optional<competition::Relay>& nextRelay() const { return m_nextRelay; }
    const QList<competition::Assignment>& assignments() const { return m_assignments; }
    const QHash<QString, competition::CompPlayer>& playersById() const { return m_playersById; }
    const QList<competition::MovableShooter>& shooters() const { return m_shooters; }

    // The given lanes and every assigned lane, each once, ascending.
    QList<int> shownLanes() const;
    std::optional<competition::Assignment> assignmentOn(int lane) const;
    ShooterPickerInputs pickerInputs() const;
    // "Move <name> (BIB <b>) from Relay <from> -> Relay <R>, lane <L>?" when the shooter sits on
    // another pending relay; nothing when no question is needed.
    std::optional<QString> moveQuestion(const competition::MovableShooter& shooter, int lane) const;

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
    QPointer<competition::CompetitionRepository> m_repository;
    QString m_groupId;
    QList<int> m_laneNumbers;
    bool m_loading = true;
    bool m_creating = false;
    std::optional<competition::RelayGroup> m_group;
    std::optional<competition::Relay> m_nextRelay;
    QList<competition::Assignment> m_assignments;
    QHash<QString, competition::CompPlayer> m_playersById;
    QList<competition::MovableShooter> m_shooters;
    QHash<QString, QList<training::EventType>> m_eventTypesByPlayer;
    QHash<QString, QSet<competition::RuleSet>> m_ruleSetsByPlayer;
    std::optional<int> m_referenceYear;
};

} // namespace tarvex::range::contest
