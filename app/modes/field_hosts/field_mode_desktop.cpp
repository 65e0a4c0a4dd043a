/*
 * Runs three simulated-field modes on the solo shooting screen, from the preset's options to a
 * filed and shown result. An init method checks the options and starts its engine; the matching
 * complete method takes the user's totals from the screen's series, has the engine make the result
 * and passes it to fileAndShow, the shared ending. In between, TX Finals follows the signals of
 * the running final and moves its field one step at a series end. The modes share m_completed: a
 * successful start clears it and a completion sets it, so a repeated completion returns early.
 */
#include "modes/field_hosts/field_mode_desktop.h"

#include "audio/shot_fx.h"
#include "modes/field/field_details.h"
#include "modes/field/tx_finals_results.h"
#include "modes/field_hosts/field_result_navigation.h"
#include "modes/field_hosts/solo_field_mode.h"
#include "modes/historical/competition_data.h"
#include "modes/historical/historical_queries.h"
#include "modes/records/academy_history_row.h"
#include "modes/solo_finals_screen_controller.h"
#include "platform/app_logger.h"
#include "platform/preference_store.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/match_completion.h"
#include "training/solo_mode_rules.h"

#include <QDialog>
#include <QTimer>

namespace tarvex::field
{

namespace
{

const QString kFieldHomeTag = QStringLiteral("HomeScreen");
// The first stage's two series, then the six elimination rounds' series ends.
constexpr int kFirstStageSteps = 2;
// Steps count from 0: 0 and 1 belong to the first stage, 2 to 7 to the elimination rounds.
constexpr int kLastRoundStep = 7;

QString fieldErrorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// Adapts the logger to the engines' callback, which passes no tag. The tag is captured by value
// because the callback outlives this call.
FieldEngineLog fieldEngineLog(const QString& tag)
{
    return [tag](const QString& text, LogLevel level) { AppLogger::log(text, tag, level); };
}

} // namespace

// Adds up match shots and skips other shot types and placeholders. Two match shots with scores 10
// and 9 and decimals 10.4 and 9.8 give a column of 19 with integerScoring and 20.2 without it.
// Inner tens are counted the same way in both cases.
FieldSessionTotals fieldSessionTotals(const QList<training::Series>& series, bool integerScoring)
{
    FieldSessionTotals totals;
    for (const training::Series& one : series) {
        double seriesTotal = 0.0;
        bool fired = false;
        for (const training::Shot& shot : one.shots) {
            if (shot.type != training::ShotType::match || shot.isPlaceholder()) {
                continue;
            }
            fired = true;
            const double value = integerScoring ? static_cast<double>(shot.score) : shot.decimalScore;
            seriesTotal += value;
            totals.total += value;
            totals.innerTens += shot.isInnerTen ? 1 : 0;
        }
        // A series of misses keeps its column; only series not fired yet stay out.
        if (fired) {
            totals.seriesTotals.append(seriesTotal);
        }
    }
    return totals;
}

// The screen, data and history are not owned and have to outlive this object. data may be null:
// the starts of Zive Da and Championship Sim then log an error and stop, while TX Finals does not
// use it.
FieldModeDesktop::FieldModeDesktop(solo::HomeScreenController& screen,
    std::shared_ptr<storage::DatabaseHelper> database, historical::CompetitionData* data,
    FieldModePresenter presenter, const historical::ModeHistoryHooks* history)
    : m_screen(screen)
    , m_database(std::move(database))
    , m_data(data)
    , m_presenter(std::move(presenter))
    , m_history(history)
    , m_txFinals(fieldEngineLog(QStringLiteral("TXFinals")))
    , m_rankMe(fieldEngineLog(QStringLiteral("RankMe")))
    , m_champSim(fieldEngineLog(QStringLiteral("ChampionshipSim")))
{
}

FieldModeDesktop::~FieldModeDesktop()
{
    // Cut here, while the members still exist. QObject drops its connections in its own
    // destructor, which runs after the members are gone, so a signal in between would reach a
    // half-destroyed object.
    for (const QMetaObject::Connection& connection : std::as_const(m_finalsWatch)) {
        QObject::disconnect(connection);
    }
    if (m_dialog) {
        m_dialog->deleteLater();
    }
}

// An empty id counts as no player, and fileAndShow then files no row.
std::optional<QString> FieldModeDesktop::playerId() const
{
    const std::optional<players::Player> player = m_screen.presetPlayer();
    if (player && !player->id.isEmpty()) {
        return player->id;
    }
    return std::nullopt;
}

// A preset without the option gives an empty string, which startRankMe and startChampSim treat as
// missing configuration.
QString FieldModeDesktop::eventCode() const
{
    return m_screen.preset().modeOptions.value(QStringLiteral("eventGroup")).toString();
}

// Decimal whatever the event, unlike the other two modes, whose totals can be in whole rings. It
// is summed from the screen's series on each call, so there is no running total to keep in step.
double FieldModeDesktop::matchDecimalTotal() const
{
    return fieldSessionTotals(m_screen.state.series, false).total;
}

// ---- TX Finals ----

void FieldModeDesktop::initTxFinals()
{
    try {
        const QVariant field = m_screen.preset().modeOptions.value(QStringLiteral("finalsField"));
        // Tells a missing or foreign option from a real list; value() alone would turn either into
        // an empty list.
        if (!field.canConvert<QList<historical::HistoricalFinalist>>()) {
            AppLogger::log(QStringLiteral("Cannot initialize TX Finals: need 7 opponents, got null"),
                kFieldHomeTag, LogLevel::error);
            return;
        }
        m_opponents = field.value<QList<historical::HistoricalFinalist>>();
        if (m_opponents.size() < TXFinals::kSeats) {
            AppLogger::log(QStringLiteral("Cannot initialize TX Finals: need 7 opponents, got %1")
                               .arg(m_opponents.size()),
                kFieldHomeTag, LogLevel::error);
            return;
        }
        const std::optional<players::Player> player = m_screen.presetPlayer();
        // When the engine refuses the field, the step counter, the latch and the signal
        // connections stay as they were.
        if (!m_txFinals.startTxFinal(m_opponents, player ? player->name : QStringLiteral("Athlete"),
                player ? player->country.value_or(QString()) : QString())) {
            return;
        }
        // Reset before watchFinal connects, so the first signal of the final finds step 0 and an
        // open latch.
        m_seriesEnds = 0;
        m_standingsLatch = false;
        m_completed = false;
        AppLogger::log(QStringLiteral("TX Finals initialized with %1 opponents").arg(m_opponents.size()),
            kFieldHomeTag, LogLevel::info);
        watchFinal();
        Q_EMIT started();
        if (m_screen.isShown()) {
            m_screen.requestUpdate();
        }
    } catch (const std::exception& e) {
        AppLogger::log(QStringLiteral("Error initializing TX Finals: ") + fieldErrorText(e), kFieldHomeTag,
            LogLevel::error);
    }
}

// Follows the screen's final through two signals: stateChanged catches the breaks, seriesAdvanced
// the series that ended without one. With another kind of finals controller nothing is connected,
// and the field then moves only when showTxFinalsStandings is called from outside.
void FieldModeDesktop::watchFinal()
{
    auto* controller = dynamic_cast<modes::SoloFinalsScreenController*>(m_screen.finalsController());
    if (controller == nullptr) {
        return;
    }
    m_finals = &controller->engine();
    m_finalsWatch << QObject::connect(
        m_finals.data(), &modes::SoloFinals::stateChanged, this, [this] { onFinalsState(); });
    m_finalsWatch << QObject::connect(m_finals.data(), &modes::SoloFinals::seriesAdvanced, this,
        [this](int index) { onSeriesAdvanced(index); });
}

// Shows the standings once per break. The final may signal several times during a break; the latch
// set by showTxFinalsStandings holds back the later signals, and the first state outside a break
// clears it.
void FieldModeDesktop::onFinalsState()
{
    if (!m_finals || !m_screen.isShown() || !m_screen.state.isTxFinalsComp) {
        return;
    }
    if (!m_finals->isBreak()) {
        m_standingsLatch = false;
        return;
    }
    // The short break between the two shots of an elimination series has one shot in the series.
    if (m_finals->shotsInSeries() == 0 && !m_standingsLatch) {
        showTxFinalsStandings();
    }
}

// Catches up on series ends that no break has counted. With m_seriesEnds at 2 and the final now at
// index 3, one pass runs step 2. If the break has already counted that series, both are 3 and
// nothing happens. The conditions are tested anew on each pass, since a slot of standingsShown
// could complete the final meanwhile.
void FieldModeDesktop::onSeriesAdvanced(int seriesIndex)
{
    if (!m_screen.isShown() || !m_screen.state.isTxFinalsComp) {
        return;
    }
    // A series that ran out without a break ended all the same: the index the final moved to
    // counts the series behind it.
    while (m_seriesEnds < seriesIndex && m_seriesEnds <= kLastRoundStep && m_txFinals.isActive()
        && !m_completed) {
        const int before = m_seriesEnds;
        showTxFinalsStandings();
        // A call that returned early has not counted a step, and without this exit the loop would
        // not end.
        if (m_seriesEnds == before) {
            return;
        }
    }
}

// The engine gets the decimal score whatever the event. The total is then set afresh from the
// screen's series, so a shot has to be in the series before this call to count in it.
void FieldModeDesktop::onTxFinalsShot(const training::Shot& shot)
{
    if (!m_screen.state.isTxFinalsComp || !m_txFinals.isActive() || m_completed) {
        return;
    }
    try {
        m_txFinals.addUserShot(shot.decimalScore);
        m_txFinals.setUserTotal(matchDecimalTotal());
        if (m_screen.isShown()) {
            m_screen.requestUpdate();
        }
    } catch (const std::exception& e) {
        AppLogger::log(QStringLiteral("Error processing TX Finals shot: ") + fieldErrorText(e), kFieldHomeTag,
            LogLevel::error);
    }
}

// Makes one play call per shot. The kind is "AR" for 10 m air rifle and "AP" for anything else, a
// screen without an event included.
void FieldModeDesktop::playShotSounds(int count)
{
    const QString kind
        = m_screen.event() == training::EventType::airRifle10m ? QStringLiteral("AR") : QStringLiteral("AP");
    for (int i = 0; i < count; ++i) {
        // A player given by the presenter replaces ShotFx, which is then not built.
        if (const auto& play = m_presenter.playShotSound) {
            play(kind);
            continue;
        }
        // Built on first use. ShotFx is constructed from the preferences, so they come first, and
        // the member order in the class destroys them after it.
        if (!m_shotFx) {
            m_soundPreferences = std::make_unique<PreferenceStore>();
            m_shotFx = std::make_unique<audio::ShotFx>(*m_soundPreferences);
        }
        m_shotFx->playShotSound(kind);
    }
}

// Handles one series end. Steps 0 and 1 move the field by five shots; steps 2 to 7 move it by two
// and resolve a round. The user's total is set before the round is resolved and the standings are
// built after it, so the round works with current scores and the standings show its outcome.
void FieldModeDesktop::showTxFinalsStandings()
{
    if (!m_screen.state.isTxFinalsComp || !m_txFinals.isActive() || m_completed) {
        return;
    }
    // Latched before anything is signalled, because a slot or a screen update may lead back into
    // onFinalsState during the same break.
    m_standingsLatch = true;
    const int step = m_seriesEnds++;
    const int shots = step < kFirstStageSteps ? 5 : 2;
    // Read before the round is resolved, so a finalist who goes out in it is still heard. Seven
    // active finalists with two shots each make 14 sounds.
    const int finalistsIn = m_txFinals.activeFinalistCount();
    m_txFinals.advanceFinalists(shots);
    playShotSounds(finalistsIn * shots);
    m_txFinals.setUserTotal(matchDecimalTotal());
    std::optional<TXFinalsEliminationRound> round;
    if (step >= kFirstStageSteps && step <= kLastRoundStep) {
        // Rounds count from 1: step 2 is round 1 and step 7 is round 6. On other steps the round
        // stays empty.
        round = m_txFinals.resolveEliminationRound(step - 1);
    }
    const TXFinalsStandingsSnapshot snapshot = txFinalsSnapshot(step, m_txFinals.buildStandings(), round);
    // Stored before the signal, so a connected slot already gets this snapshot from
    // lastSnapshot().
    m_lastSnapshot = snapshot;
    Q_EMIT standingsShown(snapshot);
    if (m_screen.isShown()) {
        m_screen.requestUpdate();
    }
    // A dialog needs both a factory and a widget as the screen's parent; if either is missing, or
    // the factory gives null, the branch below takes over.
    auto* shooting = qobject_cast<QWidget*>(m_screen.parent());
    const auto& makeDialog = m_presenter.txFinalsStandings;
    QDialog* dialog = makeDialog && shooting ? makeDialog(snapshot, shooting) : nullptr;
    if (dialog == nullptr) {
        // Without the standings page the user's elimination still ends the user's final.
        if (snapshot.userEliminated) {
            QPointer<FieldModeDesktop> self(this);
            // Deferred so that the final is not completed inside this call, which may itself be
            // running in a signal of the final.
            QTimer::singleShot(0, this, [self] {
                if (self) {
                    self->onStandingsClosed(true);
                }
            });
        }
        return;
    }
    if (m_dialog) {
        m_dialog->deleteLater();
    }
    m_dialog = dialog;
    dialog->setModal(true);
    // Copied by value, as the snapshot is a local that is gone by the time the dialog closes.
    const bool eliminated = snapshot.userEliminated;
    QObject::connect(dialog, &QDialog::finished, this, [this, dialog, eliminated] {
        dialog->deleteLater();
        onStandingsClosed(eliminated);
    });
    // open() returns at once instead of running a nested event loop as exec() does, so whatever
    // depends on the closing has to go in the finished handler above.
    dialog->open();
}

// Closing the standings ends the final for an eliminated user; for one still in, the final simply
// goes on. Nothing is completed once the screen is no longer shown.
void FieldModeDesktop::onStandingsClosed(bool userEliminated)
{
    if (userEliminated && m_screen.isShown()) {
        completeTxFinals();
    }
}

// Can be reached both through the standings of an eliminated user and as the public end step; the
// m_completed test lets the first one through and turns the other away.
void FieldModeDesktop::completeTxFinals()
{
    if (!m_screen.state.isTxFinalsComp || m_completed) {
        return;
    }
    if (!m_txFinals.isActive()) {
        // A final without a field is no gold: no row and no result page.
        AppLogger::log(
            QStringLiteral("TX Finals: no field of 7 opponents, the session ends as a plain final"),
            kFieldHomeTag, LogLevel::warning);
        return;
    }
    // Set before the work, so a call that arrives while the result is being made returns at the
    // top.
    m_completed = true;
    try {
        const double total = matchDecimalTotal();
        // Brings in the shots fired since the last step before the rest of the competition is
        // played out.
        m_txFinals.setUserTotal(total);
        m_txFinals.completeFullCompetition();
        const std::optional<players::Player> player = m_screen.presetPlayer();
        const TXFinalsResult result
            = buildTxFinalsResult(m_txFinals, total, player ? player->name : QStringLiteral("Athlete"),
                player ? player->country.value_or(QString()) : QString(), m_screen.event(), m_opponents);
        if (m_dialog) {
            m_dialog->deleteLater();
        }
        QPointer<FieldModeDesktop> self(this);
        const auto& page = m_presenter.txFinalsResult;
        FieldPageMaker made;
        if (page) {
            // Captures copies of the factory and the result, so the maker does not depend on this
            // function's locals. fileAndShow adds the history action when it calls the maker.
            made = [page, result](std::function<void()> history) { return page(result, std::move(history)); };
        }
        fileAndShow(training::MatchMode::txFinalsComp, txFinalsRowColumns(result),
            txFinalsResultToDetail(result), made, QStringLiteral("TX Finals Result"), [self] {
                // The callback can outlive this object, hence the guarded pointer. The engine is
                // left as it is here and reset through this callback.
                if (self) {
                    self->m_txFinals.resetTxFinals();
                }
            });
    } catch (const std::exception& e) {
        AppLogger::log(QStringLiteral("Error completing TX Finals: ") + fieldErrorText(e), kFieldHomeTag,
            LogLevel::error);
    }
}

void FieldModeDesktop::fileAndShow(training::MatchMode mode, const FieldRowColumns& columns,
    const Json& detail, const FieldPageMaker& page, const QString& missingTitle,
    std::function<void()> resetEngine)
{
    // Cancelled first, so that no countdown of the ordinary match end fires over the result page.
    m_screen.matchCompletion().cancelTimers();
    m_screen.matchCompletion().cancelCertificateTimer();
    if (m_screen.isShown()) {
        m_screen.requestUpdate();
    }
    const std::optional<QString> id = playerId();
    // Without a player id the result is still announced and shown, just not filed.
    if (id) {
        mode_records::saveAcademyHistoryRow(
            m_database, fieldSessionRow(mode, eventCode(), *id, m_screen.state.sessionId, columns, detail));
    }
    Q_EMIT completed();
    const std::function<void()> history = fieldHistoryAction(m_screen, mode, id, m_history);
    openFieldResultPage(m_screen, page ? page(history) : nullptr, missingTitle, std::move(resetEngine));
}

// ---- Zive Da ----

void FieldModeDesktop::initRankMe()
{
    startRankMe();
}

// initRankMe drops the returned task; QCoro starts a task at once and lets it run on without an
// owner. Loading the data may suspend it, so the options needed later are copied before the await.
QCoro::Task<> FieldModeDesktop::startRankMe()
{
    QPointer<FieldModeDesktop> self(this);
    try {
        const QVariantMap& options = m_screen.preset().modeOptions;
        const QString tier = options.value(QStringLiteral("rankMeTier")).toString();
        const QString group = eventCode();
        if (tier.isEmpty() || group.isEmpty() || m_data == nullptr) {
            AppLogger::log(QStringLiteral("Cannot initialize Zive Da: missing config data"), kFieldHomeTag,
                LogLevel::error);
            co_return;
        }
        historical::CompetitionData* data = m_data;
        co_await data->loadCompetitionData();
        // The object may have been destroyed while the data loaded, so no member may be touched
        // before this test.
        if (!self) {
            co_return;
        }
        const QList<historical::TierAthlete> athletes = historical::tierAthletes(*data, group, tier);
        const QString eventName
            = m_screen.event() ? training::eventFullName(*m_screen.event()) : QStringLiteral("Unknown Event");
        if (m_rankMe.startRankMe(athletes, tier, group, eventName)) {
            // Cleared after the engine has accepted the start, so a refused one does not reopen a
            // completed run.
            m_completed = false;
            AppLogger::log(
                QStringLiteral("Zive Da initialized: %1 tier, %2 athletes").arg(tier).arg(athletes.size()),
                kFieldHomeTag, LogLevel::info);
            Q_EMIT started();
        }
    } catch (const std::exception& e) {
        // An exception out of the await can also arrive after the object is gone.
        if (self) {
            AppLogger::log(QStringLiteral("Error initializing Zive Da: ") + fieldErrorText(e), kFieldHomeTag,
                LogLevel::error);
        }
    }
}

void FieldModeDesktop::completeRankMe()
{
    if (!m_screen.state.isRankMe || !m_rankMe.isRankMeActive() || m_completed) {
        return;
    }
    m_completed = true;
    try {
        const training::EventType event = m_screen.event().value_or(training::EventType::airPistol10m);
        // Whole scores for 10 m air pistol, decimals otherwise: a shot with score 10 and decimal
        // 10.6 adds 10 for the pistol and 10.6 for the rifle.
        const FieldSessionTotals totals = fieldSessionTotals(
            m_screen.state.series, m_screen.event() == training::EventType::airPistol10m);
        const std::optional<players::Player> player = m_screen.presetPlayer();
        const RankMeResult result = m_rankMe.computeRankMeResult(event, totals.innerTens,
            player ? player->name : QStringLiteral("YOU"),
            player ? player->country.value_or(QString()) : QString(), totals.seriesTotals, totals.total);
        QPointer<FieldModeDesktop> self(this);
        const auto& page = m_presenter.rankMeResult;
        FieldPageMaker made;
        if (page) {
            made = [page, result](std::function<void()> history) { return page(result, std::move(history)); };
        }
        fileAndShow(training::MatchMode::rankMe, rankMeRowColumns(result), rankMeResultToDetail(result), made,
            QStringLiteral("Zive Da Result"), [self] {
                if (self) {
                    self->m_rankMe.resetRankMe();
                }
            });
    } catch (const std::exception& e) {
        AppLogger::log(
            QStringLiteral("Error completing Zive Da: ") + fieldErrorText(e), kFieldHomeTag, LogLevel::error);
    }
}

// ---- Championship Sim ----

void FieldModeDesktop::initChampSim()
{
    startChampSim();
}

// Takes the same path as startRankMe, with a competition id in place of the tier and the same
// guard after the await.
QCoro::Task<> FieldModeDesktop::startChampSim()
{
    QPointer<FieldModeDesktop> self(this);
    try {
        const QVariantMap& options = m_screen.preset().modeOptions;
        const QString competitionId = options.value(QStringLiteral("competitionId")).toString();
        const QString group = eventCode();
        if (competitionId.isEmpty() || group.isEmpty() || m_data == nullptr) {
            AppLogger::log(QStringLiteral("Cannot initialize Championship Sim: missing competition data"),
                kFieldHomeTag, LogLevel::error);
            co_return;
        }
        historical::CompetitionData* data = m_data;
        co_await data->loadCompetitionData();
        if (!self) {
            co_return;
        }
        const QList<historical::HistoricalAthleteEntry> field
            = historical::championshipSimField(*data, competitionId, group);
        const std::optional<historical::ChampSimCompetition> competition
            = historical::championshipSimCompetitionById(*data, competitionId);
        // A competition that is not found does not stop the start here: name and city go in empty,
        // and the engine's answer decides.
        if (m_champSim.startChampSim(competition ? competition->name : QString(),
                competition ? competition->city : QString(), group, field)) {
            m_completed = false;
            AppLogger::log(QStringLiteral("Championship Sim initialized: ") + m_champSim.competitionName(),
                kFieldHomeTag, LogLevel::info);
            Q_EMIT started();
        }
    } catch (const std::exception& e) {
        if (self) {
            AppLogger::log(QStringLiteral("Error initializing Championship Sim: ") + fieldErrorText(e),
                kFieldHomeTag, LogLevel::error);
        }
    }
}

void FieldModeDesktop::completeChampSim()
{
    if (!m_screen.state.isChampionshipSim || !m_champSim.isChampSimActive() || m_completed) {
        return;
    }
    m_completed = true;
    try {
        // One flag serves both the user's totals and the engine's result, so the two are scored
        // alike. Without an event it is false and decimals count.
        const bool integerScoring
            = m_screen.event() && training::fieldModeScoresWholeRings(*m_screen.event());
        const FieldSessionTotals totals = fieldSessionTotals(m_screen.state.series, integerScoring);
        const std::optional<players::Player> player = m_screen.presetPlayer();
        const ChampSimResult result = m_champSim.computeChampSimResult(totals.innerTens, integerScoring,
            player ? player->name : QStringLiteral("YOU"),
            player ? player->country.value_or(QString()) : QString(), totals.seriesTotals, totals.total);
        QPointer<FieldModeDesktop> self(this);
        const auto& page = m_presenter.champSimResult;
        FieldPageMaker made;
        if (page) {
            made = [page, result](std::function<void()> history) { return page(result, std::move(history)); };
        }
        fileAndShow(training::MatchMode::championshipSim, champSimRowColumns(result),
            champSimResultToDetail(result), made, QStringLiteral("Championship Sim Result"), [self] {
                if (self) {
                    self->m_champSim.resetChampSim();
                }
            });
    } catch (const std::exception& e) {
        AppLogger::log(QStringLiteral("Error completing Championship Sim: ") + fieldErrorText(e),
            kFieldHomeTag, LogLevel::error);
    }
}

} // namespace tarvex::field

#include "moc_field_mode_desktop.cpp"
