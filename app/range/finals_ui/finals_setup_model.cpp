/*
 * Keeps the finalists of one final in start order, together with the raw text of each lane field.
 * Changes to the list end in renumber(), which makes ranks follow list positions and keeps one
 * lane text per entry. Lane edits go to the text first and reach the entry when they parse;
 * validate() has the last word and must pass before entries() and finalToSave() are stored.
 * Helpers build paper-score entries and filter the registered shooters.
 */
#include "range/finals_ui/finals_setup_model.h"

#include <QSet>

#include <algorithm>

namespace tarvex::range::finals_ui
{

namespace
{

// The number is also spelled out in validate()'s message and in the setup screen's texts, so
// change them together.
constexpr int kMostFinalists = 8;

std::optional<int> laneFromText(const QString& text)
{
    // The whole trimmed text must be an integer: " 12 " gives 12, while "12a" and an empty field
    // give none.
    bool ok = false;
    const int lane = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(lane) : std::nullopt;
}

} // namespace

FinalsSetupModel::FinalsSetupModel(
    competition::Competition competition, training::EventType event, std::optional<finals::Final> existing)
    : m_competition(std::move(competition))
    , m_event(event)
    , m_final(existing.value_or(finals::newFinal(QString(), QString())))
    , m_hasExisting(existing.has_value())
{
}

bool FinalsSetupModel::showsDecimals() const
{
    // Both conditions count: the competition's setting alone does not bring decimals to other
    // events.
    return m_competition.useDecimalScoringForAR && m_event == training::EventType::airRifle10m;
}

QString FinalsSetupModel::scoreText(double score) const
{
    // With decimals 628.44 reads "628.4"; without them it is rounded to "628".
    return showsDecimals() ? QString::number(score, 'f', 1) : QString::number(qRound(score));
}

void FinalsSetupModel::setEntries(QList<finals::FinalsEntry> entries)
{
    // The incoming order is taken as the start order; stored ranks are overwritten by renumber().
    m_entries = std::move(entries);
    renumber();
}

void FinalsSetupModel::fillFromQualifiers(const QList<competition::FinalsQualifier>& qualifiers)
{
    QList<finals::FinalsEntry> entries;
    int place = 0;
    for (const competition::FinalsQualifier& qualifier : qualifiers) {
        finals::FinalsEntry entry = finals::newFinalsEntry(m_final.id, qualifier.name, finals::QualSource::issfElectronic);
        entry.playerId = qualifier.playerId;
        entry.bib = qualifier.bibNumber;
        entry.club = qualifier.club;
        entry.qualScore = showsDecimals() ? qualifier.totalDecimalScore : double(qualifier.totalScore);
        // The third qualifier gets rank 3 and, from the same counter, lane 3.
        entry.startRank = ++place;
        entry.lane = place;
        entries << entry;
    }
    setEntries(entries);
}

void FinalsSetupModel::addNrFinalist(finals::FinalsEntry entry)
{
    QSet<int> used;
    for (const finals::FinalsEntry& e : m_entries) {
        used.insert(e.lane);
    }
    // With lanes 1, 2 and 4 taken, the newcomer gets 3.
    int lane = 1;
    while (used.contains(lane)) {
        ++lane;
    }
    entry.lane = lane;
    entry.finalsId = m_final.id;
    m_entries << entry;
    // The whole list is sorted by score, highest first, so an order made by dragging gives way to
    // it. The sort is stable and the newcomer was appended last, so it lands behind finalists with
    // the same score. Lanes stay with their entries.
    std::stable_sort(m_entries.begin(), m_entries.end(),
        [](const finals::FinalsEntry& a, const finals::FinalsEntry& b) { return a.qualScore > b.qualScore; });
    renumber();
}

void FinalsSetupModel::move(int from, int to)
{
    if (from < 0 || from >= m_entries.size()) {
        return;
    }
    const finals::FinalsEntry moved = m_entries.takeAt(from);
    // The target index counts the list without the moved entry. Of four entries, move(0, 3) takes
    // the first out and inserts it at 3, the end of the remaining three.
    m_entries.insert(std::clamp(to, 0, int(m_entries.size())), moved);
    renumber();
}

void FinalsSetupModel::remove(const QString& entryId)
{
    m_entries.removeIf([&entryId](const finals::FinalsEntry& e) { return e.id == entryId; });
    renumber();
}

void FinalsSetupModel::setLaneText(const QString& entryId, const QString& text)
{
    // renumber() keeps a text for each current entry, so an unknown id belongs to a finalist
    // already removed, whose row may still be on screen.
    if (!m_laneTexts.contains(entryId)) {
        return;
    }
    m_laneTexts[entryId] = text;
    // Text that is no integer leaves the entry's lane as it was, until validate() refuses the
    // text.
    if (const std::optional<int> lane = laneFromText(text)) {
        for (finals::FinalsEntry& e : m_entries) {
            if (e.id == entryId) {
                e.lane = *lane;
            }
        }
    }
}

QString FinalsSetupModel::validate()
{
    if (m_entries.isEmpty()) {
        return QStringLiteral("Add at least one finalist.");
    }
    if (m_entries.size() > kMostFinalists) {
        return QStringLiteral("A final can have at most 8 finalists.");
    }
    // Lanes are read again from the texts, since a field may hold text that never reached its
    // entry. An empty field is refused here even though the entry still has its old lane.
    for (finals::FinalsEntry& e : m_entries) {
        const std::optional<int> lane = laneFromText(m_laneTexts.value(e.id));
        if (!lane) {
            return QStringLiteral("Every finalist needs a numeric lane.");
        }
        e.lane = *lane;
    }
    // Numbers are compared, not texts: "5" and "05" clash.
    QSet<int> lanes;
    for (const finals::FinalsEntry& e : m_entries) {
        if (lanes.contains(e.lane)) {
            return QStringLiteral("Lanes must be distinct.");
        }
        lanes.insert(e.lane);
    }
    return QString();
}

finals::Final FinalsSetupModel::finalToSave() const
{
    // Works on a copy, so m_final keeps its own values. An existing final goes back to setup
    // status as well.
    finals::Final final = m_final;
    final.competitionId = m_competition.id;
    final.weapon = training::toStoredName(m_event);
    final.status = finals::FinalsStatus::setup;
    return final;
}

void FinalsSetupModel::renumber()
{
    QHash<QString, QString> texts;
    int rank = 0;
    for (finals::FinalsEntry& e : m_entries) {
        e.startRank = ++rank;
        e.finalsId = m_final.id;
        const QString lane = QString::number(e.lane);
        // A typed text survives only while it still means the entry's lane: "05" stays for lane 5,
        // but "5x" turns back into "5". Building a new hash also drops the texts of removed
        // finalists.
        const QString kept = m_laneTexts.value(e.id, lane);
        texts.insert(e.id, laneFromText(kept) == e.lane ? kept : lane);
    }
    m_laneTexts = texts;
}

finals::FinalsEntry nrEntryFor(const QString& finalId, const competition::CompPlayer& player, double qualScore)
{
    finals::FinalsEntry entry = finals::newFinalsEntry(finalId, player.name, finals::QualSource::nrPaper);
    entry.playerId = player.id;
    entry.bib = player.bibNumber;
    entry.club = player.club;
    entry.qualScore = qualScore;
    return entry;
}

finals::FinalsEntry nrEntryFor(const QString& finalId, const QString& name, const std::optional<QString>& club,
    std::optional<int> bib, double qualScore)
{
    // No playerId is set here: the setup screen creates a player for such an entry when the final
    // is confirmed.
    finals::FinalsEntry entry = finals::newFinalsEntry(finalId, name, finals::QualSource::nrPaper);
    entry.bib = bib;
    entry.club = club;
    entry.qualScore = qualScore;
    return entry;
}

QList<competition::CompPlayer> matchingShooters(
    const QList<competition::CompPlayer>& players, const QString& search)
{
    const QString query = search.trimmed().toLower();
    QList<competition::CompPlayer> shown;
    // An empty search lists everyone. Bibs are matched as digits, so "12" finds 12, 112 and 120.
    for (const competition::CompPlayer& p : players) {
        if (query.isEmpty() || p.name.toLower().contains(query)
            || (p.bibNumber && QString::number(*p.bibNumber).contains(query))
            || p.club.value_or(QString()).toLower().contains(query)) {
            shown << p;
        }
    }
    return shown;
}

} // namespace tarvex::range::finals_ui
