#pragma once

#include "modes/field/championship_sim.h"
#include "modes/field/field_details.h"
#include "modes/field/rank_me.h"
#include "modes/field/tx_finals.h"
#include "modes/field/tx_finals_snapshot.h"
#include "modes/field_hosts/field_mode_presenter.h"
#include "solo/screen/solo_field_mode_steps.h"
#include "training/series.h"

#include <QDialog>

#include <QCoroTask>
#include <QMetaObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::historical
{
class CompetitionData;
class ModeHistoryHooks;
} // namespace tarvex::historical

namespace tarvex::modes
{
class SoloFinals;
} // namespace tarvex::modes

namespace tarvex
{
class PreferenceStore;
} // namespace tarvex

namespace tarvex::audio
{
class ShotFx;
} // namespace tarvex::audio

namespace tarvex::field
{

// The totals of a 60-shot field session: match shots only, integer scores for 10 m air pistol.
// Every fired series keeps its column, a series of misses included.
struct FieldSessionTotals {
    double total = 0.0;
    int innerTens = 0;
    QList<double> seriesTotals;
};
FieldSessionTotals fieldSessionTotals(const QList<training::Series>& series, bool integerScoring);

// TX Finals, Zive Da and Championship Sim on the solo shooting screen: the engine started from the
// lobby's choices, the final's field moved at each series end with its standings, and at the end
// the result filed in the mode history (with a player) and shown, once.
class FieldModeDesktop : public solo::SoloFieldModeSteps
{
    Q_OBJECT

public:
    // A result's history action opens the track record the history hooks hold then.
    FieldModeDesktop(solo::HomeScreenController& screen, std::shared_ptr<storage::DatabaseHelper> database,
        historical::CompetitionData* data, FieldModePresenter presenter = {},
        const historical::ModeHistoryHooks* history = nullptr);
    ~FieldModeDesktop() override;

    void initTxFinals() override;
    void onTxFinalsShot(const training::Shot& shot) override;
    void completeTxFinals() override;
    void initRankMe() override;
    void completeRankMe() override;
    void initChampSim() override;
    void completeChampSim() override;

    // The series-end step: the field's shots of the series revealed, the round resolved, the standings shown.
    void showTxFinalsStandings();

    TXFinals& txFinals() { return m_txFinals; }
    RankMe& rankMe() { return m_rankMe; }
    ChampionshipSim& champSim() { return m_champSim; }
    int seriesEndCount() const { return m_seriesEnds; }
    const std::optional<TXFinalsStandingsSnapshot>& lastSnapshot() const { return m_lastSnapshot; }
    QDialog* standingsDialog() const { return m_dialog; }
    bool hasCompleted() const { return m_completed; }

Q_SIGNALS:
    // The engine answered the start: the mode runs.
    void started();
    // The standings of a break were made (shown when the field pages are in).
    void standingsShown(const tarvex::field::TXFinalsStandingsSnapshot& snapshot);
    // The result was made; the row is on its way and the result page follows.
    void completed();

private:
    QCoro::Task<> startRankMe();
    QCoro::Task<> startChampSim();
    void watchFinal();
    void onFinalsState();
    void onSeriesAdvanced(int seriesIndex);
    void onStandingsClosed(bool userEliminated);
    double matchDecimalTotal() const;
    void playShotSounds(int count);
    using FieldPageMaker = std::function<QWidget*(std::function<void()> history)>;
    // The end of every field mode: the screen's countdowns cancelled, the row filed with a player,
    // and the result page (or the not-available page of the title) shown.
    void fileAndShow(training::MatchMode mode, const FieldRowColumns& columns, const Json& detail,
        const FieldPageMaker& page, const QString& missingTitle, std::function<void()> resetEngine);
    std::optional<QString> playerId() const;
    QString eventCode() const;

    solo::HomeScreenController& m_screen;
    std::shared_ptr<storage::DatabaseHelper> m_database;
    historical::CompetitionData* m_data = nullptr;
    FieldModePresenter m_presenter;
    const historical::ModeHistoryHooks* m_history = nullptr;
    TXFinals m_txFinals;
    RankMe m_rankMe;
    ChampionshipSim m_champSim;
    QList<historical::HistoricalFinalist> m_opponents;
    QPointer<modes::SoloFinals> m_finals;
    QList<QMetaObject::Connection> m_finalsWatch;
    int m_seriesEnds = 0;
    bool m_standingsLatch = false;
    bool m_completed = false;
    std::optional<TXFinalsStandingsSnapshot> m_lastSnapshot;
    QPointer<QDialog> m_dialog;
    std::unique_ptr<PreferenceStore> m_soundPreferences;
    std::unique_ptr<audio::ShotFx> m_shotFx;
};

} // namespace tarvex::field
