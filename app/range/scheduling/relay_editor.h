#pragma once

#include "competition/competition_repository.h"
#include "range/scheduling/shooter_picker_filter.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace tarvex::range::contest
{

// One shooter placed on one target of a hand-built relay.
struct RelayEditorEntry {
    int targetNumber = 1;
    competition::MovableShooter shooter;
    training::EventType eventType = training::EventType::airRifle10m;
};

// 1 for the first entry, else one above the highest: gaps stay free.
int nextTargetNumber(const QList<RelayEditorEntry>& entries);
// "Add at least one shooter.", the duplicate-target text, or empty when the entries can be saved.
QString validateRelayEntries(const QList<RelayEditorEntry>& entries);

// The entries of one hand-built relay, held in memory until the save writes them at once.
class RelayEditor : public QObject
{
    Q_OBJECT

public:
    RelayEditor(competition::CompetitionRepository& repository, competition::Competition competition, competition::RelayGroup group,
        std::optional<competition::Relay> relay, QObject* parent = nullptr);

    const competition::Competition& competition() const { return m_competition; }
    const competition::RelayGroup& group() const { return m_group; }
    const std::optional<competition::Relay>& relay() const { return m_relay; }
    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    const QList<RelayEditorEntry>& entries() const { return m_entries; }

    QCoro::Task<> loadRelayEditorData();
    // The shooters on no entry, as the picker gets them.
    ShooterPickerInputs pickerInputs() const;
    // The event a pick places the shooter in: the picked one, else the only available one.
    std::optional<training::EventType> eventTypeForPick(const ShooterPick& pick) const;
    // Empty when added, else the message to show.
    QString addEntry(const competition::MovableShooter& shooter, training::EventType eventType, int targetNumber);
    QString changeTargetNumber(int index, int targetNumber);
    void removeEntry(int index);
    // Empty when stored; the validation text or "Save failed: …" otherwise.
    QCoro::Task<QString> saveRelay();

Q_SIGNALS:
    void changed();
    // The save wrote the relay.
    void stored();

private:
    void sortEntries();
    bool laneUsedByOther(int targetNumber, int exceptIndex) const;

    QPointer<competition::CompetitionRepository> m_repository;
    competition::Competition m_competition;
    competition::RelayGroup m_group;
    std::optional<competition::Relay> m_relay;
    bool m_loading = true;
    bool m_saving = false;
    QList<competition::MovableShooter> m_shooters;
    QHash<QString, QList<training::EventType>> m_availableEventTypes;
    QHash<QString, QSet<competition::RuleSet>> m_ruleSets;
    QList<RelayEditorEntry> m_entries;
};

// The year ages are taken against: the competition's start, else this year.
int competitionReferenceYear(const competition::Competition& competition);

} // namespace tarvex::range::contest
