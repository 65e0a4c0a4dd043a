#pragma once

#include "modes/range_simulation/records/simulation_lineup.h"
#include "players/player.h"
#include "training/shot.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvex::simulation
{

enum class AcademyMatchPdfScope { both, leaderboardOnly, perPlayerOnly };

// "both", "leaderboard" or "players", as the file name carries it.
QString academyScopeWord(AcademyMatchPdfScope scope);

// One real shooter of the match with copies of the shots of that moment.
struct AcademyMatchPdfPlayer {
    players::Player player;
    int lane = 0;
    QList<training::Shot> matchShots;
    QList<training::Shot> sightingShots;
};

struct AcademyLeaderboardRow {
    QString name;
    QString nation;
    double total = 0.0;
    int shots = 0;
    bool isReal = false;
};

// The document of one range championship simulation: leaderboard against the historical field,
// a scoresheet per real shooter, or both. Holds nothing between calls.
class AcademyMatchPdfService
{
public:
    // Seated shooters, then the whole historical field, by total; while the match runs a shooter
    // without a shot leads, once it is over such a shooter is left out.
    static QList<AcademyLeaderboardRow> leaderboardRows(bool inProgress, const simulation::SimulationLineup& lineup,
        const QList<AcademyMatchPdfPlayer>& players);

    // "academy_<event id made file-safe>_<FINAL|INPROGRESS>_<scope>_<yyyyMMddHHmm>.pdf".
    static QString fileNameFor(const QString& eventId, bool inProgress, AcademyMatchPdfScope scope, const QDateTime& at);

    // The document's bytes. Throws std::runtime_error when the writer fails.
    QByteArray buildAcademyMatchPdf(qint64 elapsedMs, bool inProgress, const simulation::SimulationLineup& lineup,
        const QList<AcademyMatchPdfPlayer>& players, AcademyMatchPdfScope scope) const;

    // Writes the document into the documents folder's "Tarvex Academy" and answers its path. A
    // failed write leaves nothing under the final name. Throws std::runtime_error on any failure.
    QString generateAcademyMatchPdf(qint64 elapsedMs, bool inProgress, const simulation::SimulationLineup& lineup,
        const QList<AcademyMatchPdfPlayer>& players, AcademyMatchPdfScope scope) const;
};

} // namespace tarvex::simulation
