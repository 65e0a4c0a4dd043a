/*
 * Runs a race on the shooting screen by passing events between the screen, the scoring engine and
 * the reveal clock. init() reads the match options and starts the engine; each user shot then goes
 * to the engine and on to the clock, whose callback reveals one medalist shot. complete() reveals
 * the rest, takes the result and hands it to finish(), which files it, resets the engine and shows
 * the result page. Shots, reveals and completion are ignored unless the race is running.
 */
#include "modes/shadow/shadow_finals_desktop.h"

#include "modes/shadow/shadow_finals_options.h"
#include "modes/shadow/shadow_finals_store.h"
#include "modes/solo_finals_screen_controller.h"
#include "platform/app_logger.h"
#include "platform/debug_log.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/match_completion.h"

namespace tarvex::shadow
{

namespace
{

const QString kHomeScreenTag = QStringLiteral("HomeScreen");

QString one(double value)
{
    return QString::number(value, 'f', 1);
}

QString errorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

ShadowFinalsDesktop::ShadowFinalsDesktop(solo::HomeScreenController& screen, modes::ModeTimerSource& timers,
    std::shared_ptr<storage::DatabaseHelper> database, ShadowFinalsDesktopPresenter presenter)
    : ShadowDesktopRace(screen, std::move(database))
    , m_presenter(std::move(presenter))
    , m_engine([](const QString& text, LogLevel level) {
        AppLogger::log(text, QStringLiteral("ShadowFinals"), level);
    })
    , m_clock(timers,
          [this] {
              // A tick that arrives while the screen is hidden reveals nothing and plays no sound.
              if (m_screen.isShown() && m_engine.isActive()) {
                  revealOpponentShot();
              }
          })
    , m_revealed(mode_records::kShadowStageCount)
{
}

ShadowFinalsDesktop::~ShadowFinalsDesktop()
{
    // The connection's context is this object, but QObject would drop it only after m_clock is
    // destroyed. Cutting it here keeps a late state change from reaching a dead clock.
    QObject::disconnect(m_finalsWatch);
}

bool ShadowFinalsDesktop::running() const
{
    // Needs both the screen's flag and the engine, so the race stops running as soon as finish()
    // resets the engine, even if the flag is still set.
    return m_screen.state.isShadowFinals && m_engine.isActive();
}

std::optional<QList<QList<training::Shot>>> ShadowFinalsDesktop::opponentShotsBySeries() const
{
    if (!running()) {
        return std::nullopt;
    }
    // The screen's finals series are cut like the stages (5, 5, then 2 shots), so stage i is series i.
    return m_revealed;
}

void ShadowFinalsDesktop::init()
{
    try {
        const QVariantMap& options = m_screen.preset().modeOptions;
        const std::optional<historical::HistoricalAthleteEntry> opponent
            = shadowFinalsOpponentFromOption(options.value(QStringLiteral("shadowFinalsOpponent")));
        const QString tier = options.value(QStringLiteral("shadowFinalsTier")).toString();
        // Returns before the engine is touched; it stays inactive, so later shots and completion
        // do nothing.
        if (!opponent || tier.isEmpty()) {
            AppLogger::log(QStringLiteral("Cannot initialize Rizuro Vorize: missing opponent or tier"),
                kHomeScreenTag, LogLevel::error);
            return;
        }
        // Kept until finish() writes it into the filed row.
        m_eventCode = options.value(QStringLiteral("eventGroup")).toString();
        m_revealed = QList<QList<training::Shot>>(mode_records::kShadowStageCount);
        m_clock.clearLoadEdge();
        // A screen without an event races as air pistol, which also decides the title. Without a
        // preset player the user is called "YOU" and has no nation.
        const training::EventType event = m_screen.event().value_or(training::EventType::airPistol10m);
        const std::optional<players::Player> player = m_screen.presetPlayer();
        const bool started = m_engine.start(shadowFinalsTitle(event), event, *opponent, tier,
            player ? player->name : QStringLiteral("YOU"),
            player ? player->country.value_or(QString()) : QString());
        if (!started) {
            return;
        }
        AppLogger::log(QStringLiteral("Rizuro Vorize initialized: vs ") + opponent->name
                + QStringLiteral(" (") + opponent->nation + QStringLiteral(") @ ") + opponent->competition,
            kHomeScreenTag, LogLevel::info);
        // Only a solo finals controller has a state to follow; with any other, the clock hears of
        // user shots alone. The QPointer lets the lambda check that the finals engine still exists
        // before reading its state.
        if (auto* finals = dynamic_cast<modes::SoloFinalsScreenController*>(m_screen.finalsController())) {
            modes::SoloFinals* engine = &finals->engine();
            QPointer<modes::SoloFinals> held(engine);
            m_finalsWatch = QObject::connect(engine, &modes::SoloFinals::stateChanged, this, [this, held] {
                if (held && m_screen.isShown() && m_screen.state.isShadowFinals) {
                    m_clock.onFinalsState(held->state());
                }
            });
        }
        refreshScreen();
    } catch (const std::exception& e) {
        AppLogger::log(QStringLiteral("Error initializing Rizuro Vorize: ") + errorText(e), kHomeScreenTag,
            LogLevel::error);
    }
}

void ShadowFinalsDesktop::onShot(const training::Shot& shot)
{
    if (!running()) {
        return;
    }
    try {
        // The screen is redrawn even when the engine ignores the shot, such as a 25th, but the
        // clock hears only of shots that counted.
        const std::optional<ShadowFinalsShotOutcome> outcome = m_engine.processUserShot(shot);
        refreshScreen();
        if (!outcome) {
            return;
        }
        debugPrint(QStringLiteral("[ShadowFinals] Shot %1: User %2 | Opp %3 | Gap: %4")
                       .arg(outcome->shotNumber)
                       .arg(one(outcome->userScore), one(outcome->opponentScore), one(outcome->gap)));
        m_clock.afterShot(*outcome);
    } catch (const std::exception& e) {
        AppLogger::log(QStringLiteral("Error processing Rizuro Vorize shot: ") + errorText(e), kHomeScreenTag,
            LogLevel::error);
    }
}

void ShadowFinalsDesktop::revealOpponentShot()
{
    if (!running()) {
        return;
    }
    // Read before the reveal, so n is the zero-based index of the shot and n + 1 its number. With
    // 5 already shown, n is 5: shot 6 goes into stage index 1 and is printed as stage 2.
    const int n = m_engine.opponentShotsRevealed();
    const std::optional<historical::HistoricalShot> shot = m_engine.revealNextOpponentShot();
    if (!shot) {
        return;
    }
    playShotSound(m_screen.event(), m_presenter.playShotSound);
    const int stage = mode_records::stageIndexOfShot(n + 1);
    if (stage >= 0) {
        m_revealed[stage].append(ShadowFinals::historicalShotToShot(*shot, n));
    }
    refreshScreen();
    debugPrint(QStringLiteral("[ShadowFinals] Opponent shot %1 revealed (stage %2, score %3)")
                   .arg(n + 1)
                   .arg(stage + 1)
                   .arg(shot->score));
}

void ShadowFinalsDesktop::complete()
{
    // finish() can suspend while filing, and the engine stays active until it resumes.
    // m_completing stops a second call in that time from filing the race again.
    if (!running() || m_completing) {
        return;
    }
    try {
        // Pending reveals are cancelled first, then the remaining shots go straight into the
        // engine without sound or redraw. If 20 of 24 were shown, the last four are added here;
        // otherwise the margin would be taken against a partial total. m_revealed does not receive
        // these shots.
        m_clock.cancel();
        while (m_engine.revealNextOpponentShot()) { }
        std::optional<mode_records::ShadowFinalsResult> result = m_engine.computeResult();
        if (!result) {
            return;
        }
        // Set only once a result exists, so a call that ended without one does not block the next.
        m_completing = true;
        AppLogger::log(QStringLiteral("Rizuro Vorize result: ") + one(result->userTotal)
                + QStringLiteral(" vs ") + result->opponent.name + QLatin1Char(' ')
                + one(result->opponentTotal) + QStringLiteral(" (") + result->outcomeWord()
                + QStringLiteral(", margin ") + one(result->margin) + QLatin1Char(')'),
            kHomeScreenTag, LogLevel::info);
        // The task is not awaited: the coroutine runs on by itself and owns the result through its
        // by-value parameter.
        finish(std::move(*result));
    } catch (const std::exception& e) {
        AppLogger::log(QStringLiteral("Error completing Rizuro Vorize: ") + errorText(e), kHomeScreenTag,
            LogLevel::error);
    }
}

QCoro::Task<> ShadowFinalsDesktop::finish(mode_records::ShadowFinalsResult result)
{
    // The race may be destroyed while the insert is awaited. What is needed afterwards is held in
    // locals, and self tells whether members may still be touched.
    QPointer<ShadowFinalsDesktop> self(this);
    const std::optional<players::Player> player = m_screen.presetPlayer();
    const QString sessionId = m_screen.state.sessionId;
    std::optional<QString> playerId;
    if (player && !player->id.isEmpty()) {
        playerId = player->id;
    }
    try {
        // Without a player id, a session or a database the filing is skipped, yet the result is
        // still shown. A failed insert is logged and likewise does not hold back the page.
        if (playerId && !sessionId.isEmpty() && m_database) {
            ShadowFinalsStore store(*m_database);
            co_await store.insertShadowFinalsResult(
                ShadowFinalsRow::fromResult(result, sessionId, *playerId, m_eventCode));
            AppLogger::log(QStringLiteral("Rizuro Vorize session persisted"), kHomeScreenTag, LogLevel::info);
        }
    } catch (const std::exception& e) {
        AppLogger::log(QStringLiteral("Rizuro Vorize persistence failed: ") + errorText(e), kHomeScreenTag,
            LogLevel::error);
    }
    if (!self) {
        co_return;
    }
    try {
        // Reset before completed() and the result page, so code reached from either finds the race
        // no longer running. The page works from the local result, which the reset does not
        // affect.
        m_engine.reset();
        m_screen.matchCompletion().takeShadowFinalsCompletion();
        m_screen.matchCompletion().cancelTimers();
        Q_EMIT completed();
        if (m_screen.isShown()) {
            if (const auto& show = m_presenter.showResult) {
                show(m_screen, result, playerId);
            }
        }
    } catch (const std::exception& e) {
        AppLogger::log(QStringLiteral("Error completing Rizuro Vorize: ") + errorText(e), kHomeScreenTag,
            LogLevel::error);
    }
}

void ShadowFinalsDesktop::cancelTimers()
{
    // Stops the clock only; the engine stays active, so the race can still be completed.
    m_clock.cancel();
}

} // namespace tarvex::shadow

#include "moc_shadow_finals_desktop.cpp"
