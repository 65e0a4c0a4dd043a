/*
 * Connects the race engine to the solo shooting screen. init() reads the opponent from the preset
 * and starts the engine, onFiringStart() shows the athlete's first shot, and onShot() counts a
 * user shot and arms the timer for the next reveal. Reveals pass through reveal(), which moves
 * m_opponentSeries and m_revealCount along with the engine. complete() catches up on missing
 * reveals, builds the result, saves it when the player is known and shows it. The firing, shot and
 * completion steps do nothing unless running().
 */
#include "modes/shadow/shadow_match_desktop.h"

#include "modes/records/academy_history_row.h"
#include "modes/shadow/shadow_finals.h"
#include "platform/app_logger.h"
#include "platform/debug_log.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/match_completion.h"

#include <QJsonDocument>

namespace tarvex::shadow
{

namespace
{

const QString kMatchHomeTag = QStringLiteral("HomeScreen");
constexpr std::chrono::milliseconds kRevealDelay { 2000 };

QString errorOf(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// The option is turned into JSON text and parsed back so that the historical entry parser can read
// it. A missing option, a value that is not a map, an empty map or a row that parser throws on
// gives nullopt, which init() reports as having no opponent.
std::optional<historical::HistoricalAthleteEntry> opponentFromOption(const QVariant& option)
{
    if (option.typeId() != QMetaType::QVariantMap || option.toMap().isEmpty()) {
        return std::nullopt;
    }
    const Json row = parseJson(QJsonDocument::fromVariant(option).toJson(QJsonDocument::Compact));
    if (!row.is_object()) {
        return std::nullopt;
    }
    try {
        return historical::historicalAthleteEntryFromMap(row);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QString eventNameOf(training::EventType event)
{
    return event == training::EventType::airRifle10m ? QStringLiteral("10m Air Rifle")
                                                     : QStringLiteral("10m Air Pistol");
}

} // namespace

void addRevealedShot(mode_records::SeriesShots& series, const training::Shot& shot, int position)
{
    // Ten positions share a list: position 23 goes to index 2 and position 59 to index 5, while
    // position 60 would give index 6 and is dropped.
    const int index = position / 10;
    if (index >= 0 && index < kShadowMatchSeriesCount && index < series.size()) {
        series[index].append(shot);
    }
}

// The number of lists stays the same, and those past the cut become empty. With three full lists
// of ten and a count of 23, the result holds 10, 10 and 3 shots. A negative count is taken as
// zero.
mode_records::SeriesShots firstRevealedShots(const mode_records::SeriesShots& series, int count)
{
    mode_records::SeriesShots kept;
    int left = std::max(0, count);
    for (const QList<training::Shot>& shots : series) {
        kept.append(shots.mid(0, std::min<qsizetype>(left, shots.size())));
        left -= static_cast<int>(kept.last().size());
    }
    return kept;
}

ShadowMatchDesktop::ShadowMatchDesktop(solo::HomeScreenController& screen, modes::ModeTimerSource& timers,
    std::shared_ptr<storage::DatabaseHelper> database, ShadowMatchDesktopPresenter presenter)
    : ShadowDesktopRace(screen, std::move(database))
    , m_timers(timers)
    , m_presenter(std::move(presenter))
    , m_engine([](const QString& text, LogLevel level) {
        AppLogger::log(text, QStringLiteral("ShadowMatch"), level);
    })
    , m_opponentSeries(kShadowMatchSeriesCount)
{
}

ShadowMatchDesktop::~ShadowMatchDesktop() = default;

bool ShadowMatchDesktop::running() const
{
    // Both sides must agree: the screen has to be in this mode and the engine must have started
    // its race.
    return m_screen.state.isShadowMatch && m_engine.isActive();
}

// Separates having no race (nullopt) from a race without reveals, which gives six empty lists.
std::optional<QList<QList<training::Shot>>> ShadowMatchDesktop::opponentShotsBySeries() const
{
    if (!running()) {
        return std::nullopt;
    }
    return m_opponentSeries;
}

void ShadowMatchDesktop::init()
{
    try {
        const std::optional<historical::HistoricalAthleteEntry> opponent
            = opponentFromOption(m_screen.preset().modeOptions.value(QStringLiteral("shadowOpponent")));
        if (!opponent) {
            AppLogger::log(
                QStringLiteral("Cannot initialize Vidovu Rizod: no opponent"), kMatchHomeTag, LogLevel::error);
            return;
        }
        // The lists, the count, the completion flag and any pending reveal of an earlier race go
        // before the engine starts, since reveal() and complete() rely on them matching the
        // engine's fresh counters.
        m_opponentSeries = mode_records::SeriesShots(kShadowMatchSeriesCount);
        m_revealCount = 0;
        m_completed = false;
        m_revealTimer.reset();
        if (!m_engine.start(m_screen.event().value_or(training::EventType::airPistol10m), *opponent)) {
            return;
        }
        AppLogger::log(QStringLiteral("Vidovu Rizod initialized: vs ") + opponent->name + QStringLiteral(" (")
                + opponent->nation + QLatin1Char(')'),
            kMatchHomeTag, LogLevel::info);
        refreshScreen();
    } catch (const std::exception& e) {
        AppLogger::log(
            QStringLiteral("Error initializing Vidovu Rizod: ") + errorOf(e), kMatchHomeTag, LogLevel::error);
    }
}

void ShadowMatchDesktop::onFiringStart()
{
    if (!running()) {
        return;
    }
    // The athlete's first shot shows before the user fires, so the athlete stays one shot ahead
    // when the reveals keep up. User shot 1 is then measured against athlete shot 1, and shot 2
    // appears after the delay.
    revealOpponentShot();
    // The series pages move to the first match page, past the sighting page when one precedes them.
    if (m_screen.isShown()) {
        Q_EMIT m_screen.seriesPagerJumpRequested(m_screen.state.showSightingShots ? 1 : 0);
    }
}

void ShadowMatchDesktop::onShot(const training::Shot& shot)
{
    if (!running()) {
        return;
    }
    try {
        // The shot is counted before the next reveal is armed, so its gap covers only what the
        // athlete had shown when the user fired.
        const std::optional<ShadowMatchShotOutcome> outcome = m_engine.processUserShot(shot);
        refreshScreen();
        if (outcome) {
            debugPrint(QStringLiteral("[ShadowMatch] Shot %1: User %2 | Opp %3 | Gap: %4")
                           .arg(outcome->shotNumber)
                           .arg(shortestNumber(outcome->userScore), shortestNumber(outcome->opponentScore),
                               QString::number(outcome->gap, 'f', 1)));
        }
        // A newer shot replaces the pending reveal: quick shots leave the athlete a shot behind.
        m_revealTimer = m_timers.after(kRevealDelay, [this] {
            // The race may have ended or the screen may have been left during the delay, so both
            // are checked again when the timer fires.
            if (m_screen.isShown() && m_engine.isActive()) {
                revealOpponentShot();
            }
        });
    } catch (const std::exception& e) {
        AppLogger::log(
            QStringLiteral("Error processing Vidovu Rizod shot: ") + errorOf(e), kMatchHomeTag, LogLevel::error);
    }
}

void ShadowMatchDesktop::revealOpponentShot()
{
    reveal(true);
}

// The catch-up in complete() passes false, so that several reveals in a row make no burst of shot
// sounds.
void ShadowMatchDesktop::reveal(bool withSound)
{
    if (!running() || !m_engine.opponent() || m_revealCount >= m_engine.opponent()->shots.size()) {
        return;
    }
    const std::optional<historical::HistoricalShot> shot = m_engine.revealNextOpponentShot();
    if (!shot) {
        return;
    }
    // Taken before the increment, since the series lists use 0-based positions while the log shows
    // 1-based numbers. The eleventh reveal has position 10 and is logged as shot 11 in series 2.
    const int position = m_revealCount;
    addRevealedShot(m_opponentSeries, ShadowFinals::historicalShotToShot(*shot, position), position);
    ++m_revealCount;
    if (withSound) {
        playShotSound(m_engine.config() ? std::optional(m_engine.config()->event) : std::nullopt,
            m_presenter.playShotSound);
    }
    refreshScreen();
    debugPrint(QStringLiteral("[ShadowMatch] Opponent shot %1 revealed (series %2, score %3)")
                   .arg(m_revealCount)
                   .arg(position / 10 + 1)
                   .arg(shortestNumber(shot->score)));
}

void ShadowMatchDesktop::complete()
{
    // The flag makes completion happen once. It is set only after a result exists, so a call that
    // got none leaves the race open for another.
    if (!running() || m_completed) {
        return;
    }
    try {
        // Dropped first, so that the pending reveal cannot add a shot after the verdict.
        m_revealTimer.reset();
        // Like with like: the athlete's shots up to the number of user shots count in the verdict,
        // whatever reveal the end of the race cut short.
        while (m_engine.opponentShotsRevealed() < m_engine.userShotCount()
            && m_revealCount < m_engine.opponent()->shots.size()) {
            // Each pass moves the engine's count and m_revealCount on by one. With 60 user shots
            // and 58 reveals it runs twice, and it stops early if the athlete has fewer recorded
            // shots.
            reveal(false);
        }
        // The athlete is often one shot ahead at the end. With 20 user shots and 21 reveals, the
        // last reveal stays out of the total.
        std::optional<mode_records::ShadowMatchResult> made = m_engine.computeResultOver(m_engine.userShotCount());
        if (!made) {
            return;
        }
        m_completed = true;
        mode_records::ShadowMatchResult result = std::move(*made);
        const training::EventType event = m_screen.event().value_or(training::EventType::airPistol10m);
        int innerTens = 0;
        // The engine keeps only scores, so the full shots are gathered from the screen. Sighting
        // shots and placeholders are left out, and a series with nothing left gets no list.
        mode_records::SeriesShots userSeries;
        for (const training::Series& series : m_screen.state.series) {
            QList<training::Shot> shots;
            for (const training::Shot& shot : series.shots) {
                if (shot.type == training::ShotType::match && !shot.isPlaceholder()) {
                    shots.append(shot);
                    innerTens += shot.isInnerTen ? 1 : 0;
                }
            }
            if (!shots.isEmpty()) {
                userSeries.append(shots);
            }
        }
        const std::optional<players::Player> player = m_screen.presetPlayer();
        result.userInnerTens = innerTens;
        result.userShotsBySeries = userSeries;
        // Cut to the same count as the verdict, so the listed shots add up to the total shown.
        result.opponentShotsBySeries = firstRevealedShots(m_opponentSeries, m_engine.userShotCount());
        result.userName = player ? player->name : QStringLiteral("YOU");
        result.userNation = player ? player->country.value_or(QString()) : QString();
        result.eventName = eventNameOf(event);
        result.eventType = event;
        m_screen.matchCompletion().takeShadowMatchCompletion();
        m_screen.matchCompletion().cancelTimers();
        refreshScreen();
        // Stays empty without a player or with an empty id; the race is then not saved, and the
        // result page is told there is no player.
        std::optional<QString> playerId;
        if (player && !player->id.isEmpty()) {
            playerId = player->id;
            mode_records::saveAcademyHistoryRow(m_database,
                mode_records::buildShadowMatchSessionRow(result,
                    m_screen.preset().modeOptions.value(QStringLiteral("eventGroup")).toString(), *playerId,
                    m_screen.state.sessionId));
        }
        Q_EMIT completed();
        // The page comes last because it replaces the shooting screen. If the screen is no longer
        // shown, the row has still been handed over for saving but no page opens.
        if (m_screen.isShown()) {
            if (const auto& show = m_presenter.showResult) {
                show(m_screen, result, playerId);
            }
        }
    } catch (const std::exception& e) {
        AppLogger::log(
            QStringLiteral("Error completing Vidovu Rizod: ") + errorOf(e), kMatchHomeTag, LogLevel::error);
    }
}

void ShadowMatchDesktop::cancelTimers()
{
    // Only the pending reveal is dropped; complete() makes up for it if the race is finished
    // later.
    m_revealTimer.reset();
}

} // namespace tarvex::shadow

#include "moc_shadow_match_desktop.cpp"
