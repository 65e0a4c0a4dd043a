#pragma once

#include "competition/competition_records.h"
#include "competition/competition_repository.h"
#include "competition/finals/finals_records.h"
#include "training/event_type.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace tarvex::range::finals_ui
{

// The finalists of a final being set up: start order, lanes and the lane texts typed for them.
class FinalsSetupModel
{
public:
    FinalsSetupModel(
        competition::Competition competition, training::EventType event, std::optional<finals::Final> existing);

    const finals::Final& final() const { return m_final; }
    bool hasExisting() const { return m_hasExisting; }
    const QList<finals::FinalsEntry>& entries() const { return m_entries; }
    QString laneText(const QString& entryId) const { return m_laneTexts.value(entryId); }
    bool showsDecimals() const;
    QString scoreText(double score) const;

    void setEntries(QList<finals::FinalsEntry> entries);
    // One entry per qualifier, rank and lane both its place.
    void fillFromQualifiers(const QList<competition::FinalsQualifier>& qualifiers);
    // Takes the lowest free lane and goes in by its qualification score.
    void addNrFinalist(finals::FinalsEntry entry);
    void move(int from, int to);
    void remove(const QString& entryId);
    // An integer (after trimming) goes to the entry's lane at once; other text waits for confirm.
    void setLaneText(const QString& entryId, const QString& text);
    // The first fault in confirm order, empty when the lot may be saved; lane texts read so far stay.
    QString validate();
    // The final to save: the competition's, this weapon's, in setup.
    finals::Final finalToSave() const;

private:
    void renumber();

    competition::Competition m_competition;
    training::EventType m_event;
    finals::Final m_final;
    bool m_hasExisting = false;
    QList<finals::FinalsEntry> m_entries;
    QHash<QString, QString> m_laneTexts;
};

// The entry of a shooter added on a paper-target score: a registered one, or typed in.
finals::FinalsEntry nrEntryFor(const QString& finalId, const competition::CompPlayer& player, double qualScore);
finals::FinalsEntry nrEntryFor(const QString& finalId, const QString& name, const std::optional<QString>& club,
    std::optional<int> bib, double qualScore);
// The registered shooters the sheet lists for the search text: name, bib or club containing it.
QList<competition::CompPlayer> matchingShooters(
    const QList<competition::CompPlayer>& players, const QString& search);

} // namespace tarvex::range::finals_ui
