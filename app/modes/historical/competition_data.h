#pragma once

#include "modes/historical/historical_records.h"
#include "shell/data_pack_reader.h"

#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <map>
#include <optional>

namespace tarvex::historical
{

// The two shared instances differ only here: whether a load with failures still counts as done,
// whether the failure is kept as loadError, and which file endings become ".txc".
enum class CompetitionDataRole { training, laneDisplay };

// The built-in historical results, read once into memory; the queries answer from here. Shadow
// opponent lists are read from their pack on every request and never kept.
class CompetitionData : public QObject
{
    Q_OBJECT

public:
    // Without a loader the packs come from the application's resources.
    explicit CompetitionData(
        CompetitionDataRole role, shell::PackBytesLoader loader = {}, QObject* parent = nullptr);

    // Fills the held data unless it is loaded; a call while a load runs waits for that load.
    QCoro::Task<> loadCompetitionData();
    // The three steps; true on success (the training instance ignores the answer).
    QCoro::Task<bool> loadChampionshipSimData();
    QCoro::Task<bool> loadFinalsEntries();
    QCoro::Task<bool> loadDifficultyLevels();
    // The opponents of one group and level, empty for a pair outside the table (no file read).
    QCoro::Task<QList<HistoricalAthleteEntry>> loadShadowOpponents(QString group, QString tier);

    CompetitionDataRole role() const { return m_role; }
    bool isLoaded() const { return m_loaded; }
    bool isLoading() const { return m_loading; }
    std::optional<QString> loadError() const { return m_loadError; }

    const QList<ChampSimCompetition>& championshipCompetitions() const { return m_competitions; }
    const std::map<QString, QList<ChampSimEntry>>& championshipEntries() const { return m_entries; }
    const std::map<QString, QList<HistoricalFinalist>>& finalists() const { return m_finalists; }
    const std::map<QString, QList<DifficultyLevel>>& difficultyLevels() const { return m_levels; }
    const std::map<QString, std::map<QString, QList<TierAthlete>>>& tierAthletes() const
    {
        return m_tierAthletes;
    }

    // The ".json" names the data is known by.
    static QString shadowFileFor(const QString& group, const QString& tier);
    // Makes the built-in packs readable from the application's resources.
    static void registerResources();

signals:
    void isLoadingChanged(bool loading);
    void loadFinished();

private:
    Json readFile(const QString& fileName) const;
    void setLoading(bool loading);

    CompetitionDataRole m_role;
    shell::PackBytesLoader m_loader;
    bool m_loaded = false;
    bool m_loading = false;
    std::optional<QString> m_loadError;
    QList<ChampSimCompetition> m_competitions;
    std::map<QString, QList<ChampSimEntry>> m_entries;
    std::map<QString, QList<HistoricalFinalist>> m_finalists;
    std::map<QString, QList<DifficultyLevel>> m_levels;
    std::map<QString, std::map<QString, QList<TierAthlete>>> m_tierAthletes;
};

// The month label of the newest competition of the decoded Championship Sim data.
QString latestDataMonth(const Json& championshipData);

} // namespace tarvex::historical
