#pragma once

#include "players/player.h"
#include "training/series.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace tarvex::shell
{
class Navigator;
} // namespace tarvex::shell

namespace tarvex::players::ui
{

// What the Match Report and the saved-match review hand the Velorin Analysis of one stored session.
struct VelorinAnalysisRequest {
    QString sessionId {};
    QList<training::Series> series {};
    std::optional<players::Player> player {};
    bool sessionHasHeadbandData = false;
    // The headband recording when the caller has found it already (the saved-match review matches
    // one by time); empty, the analysis finds the session's own.
    QString recordingId {};
};

// The Velorin Analysis of one stored session, which the headband module builds above the screens
// that open it.
using VelorinAnalysisBuilder = std::function<QWidget*(const VelorinAnalysisRequest& request)>;

// Pushes the analysis the builder makes onto the navigator; without a builder (or a page from it),
// a page saying it is not available yet.
void openVelorinAnalysis(shell::Navigator& navigator, const VelorinAnalysisBuilder& builder,
    const VelorinAnalysisRequest& request);

} // namespace tarvex::players::ui
