#pragma once

#include "platform/link_defaults.h"
#include "players/player.h"
#include "solo/screen/solo_target_log.h"
#include "solo/screen/tabata_state.h"
#include "solo/screen/training_aid_state.h"
#include "target/network_mode.h"
#include "training/series.h"
#include "training/session_enums.h"
#include "training/session_metadata.h"
#include "training/shot.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace tarvex::solo
{

// A range controller's competition holding this screen's target; the relay handling sets it.
struct CompetitionLaneState {
    bool active = false;
    int laneNumber = 0;
    std::optional<QString> textLine {};
    bool isPaused = false;
};

// The solo screen's shared state with the values it has before start-up. A flow that alone uses a
// field keeps it in its own class; timers and controllers live in the controller.
struct HomeScreenState {
    // Target link.
    QString targetHost = QString::fromLatin1(kTargetAccessPointAddress);
    quint16 targetPort = 10901;
    target::NetworkMode networkMode = target::NetworkMode::direct;
    bool isConnected = false;
    bool autoConnect = true;
    CompetitionLaneState competitionLaneState {};
    // The LED brightness of the target settings, percent.
    int ledBrightness = 75;
    SoloTargetLog targetLog {};
    // Lit for 300 ms per incoming shot.
    bool shotFlash = false;

    // Session.
    QString sessionId {};
    bool needsSave = false;
    training::SessionMetadata sessionMetadata {};
    training::MatchPhase phase = training::MatchPhase::match;
    QDateTime startTime {};
    std::chrono::seconds timeLeft { 0 };
    std::chrono::seconds elapsed { 0 };
    int shotsRemaining = 0;
    bool isPaused = false;
    QList<training::Series> series {};
    int currentSeriesIndex = 0;
    int seriesPageIndex = 0;
    bool showSightingShots = true;
    double totalScore = 0.0;
    double totalDecimalScore = 0.0;
    bool decimalScoring = true;
    double zoom = 1.0;
    training::TargetType targetType = training::TargetType::airPistol;
    bool restoredFromSession = false;
    std::optional<players::Player> selectedPlayer {};
    std::optional<training::Shot> lastShot {};

    // Three positions.
    bool isRifle3PMatch = false;
    bool isRifle3PFinals = false;
    bool positionChangePending = false;
    // Stored name of the position waiting for confirmation, when one is.
    std::optional<QString> pendingPosition {};

    // Which challenge or historical mode runs.
    bool isTXTrainerMode = false;
    bool isTxSpread = false;
    bool isCatchMe = false;
    bool isShadowMatch = false;
    bool isChampionshipSim = false;
    bool isRankMe = false;
    bool isTxFinalsComp = false;
    bool isShadowFinals = false;
    // Zirav Ov's virtual playback is being set up: hardware shots are held off, and a shot does
    // not resume a paused clock.
    bool challengeSettingUp = false;
    // Zirav Ov's view: the virtual shot being played (1-based, 0 before the first) of how many,
    // the Challenge Set panel waiting for START, and the run's virtual scores and target.
    int virtualShotNumber = 0;
    int virtualShotCount = 0;
    bool showChallengeSet = false;
    QList<double> catchMeVirtualScores {};
    std::optional<double> catchMeTargetScore {};
    // The VE Divodavodo run's stage name and the DI Vedevu run's threshold, for the series grid.
    std::optional<QString> txTrainerStageName {};
    std::optional<double> txSpreadThreshold {};

    // Training aids and panels.
    TrainingAidState trainingAidState {};
    TabataState tabata {};
    // Timed call-outs already given, by key and day of month ("10min_15").
    QHash<QString, bool> announcedCallouts {};
    QPointF shotInfoPosition { 0.0, 0.0 };
    QPointF fullscreenShotInfoPosition { 0.0, 0.0 };
    bool liveWidgetVisible = false;
    bool shotReviewVisible = false;
    bool voiceSwitchEnabled = false;

    // Display.
    bool focusMode = false;
    bool shotTableCollapsed = false;
    bool fullscreenMode = false;
    bool autoZoom = false;
    bool showAnalysis = false;
    // 1 expanded, 0 collapsed.
    double headerValue = 1.0;
};

} // namespace tarvex::solo
