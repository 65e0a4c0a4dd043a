/*
 * Prepares sessions for side-by-side comparison: which ones can be chosen, which a quick choice
 * picks, and how their cells and overlays are marked. comparableSessions() gives the newest-first
 * order that quickSelection() depends on, since it takes the first completed entry as the latest.
 */
#include "analysis/session_comparison.h"

#include <algorithm>
#include <cmath>

namespace tarvex::analysis
{

QList<SessionAnalysis> comparableSessions(const QList<SessionAnalysis>& sessions)
{
    QList<SessionAnalysis> comparable;
    for (const SessionAnalysis& session : sessions) {
        if (session.status != AnalysisSessionStatus::practice) {
            comparable.append(session);
        }
    }
    std::stable_sort(comparable.begin(), comparable.end(),
        [](const SessionAnalysis& a, const SessionAnalysis& b) { return a.startTime > b.startTime; });
    return comparable;
}

double comparisonScore(const SessionAnalysis& session, bool decimalScoring)
{
    return decimalScoring ? session.totalDecimalScore : session.totalScore;
}

std::optional<QSet<QString>> quickSelection(
    QuickSelect kind, const QList<SessionAnalysis>& comparable, bool decimalScoring)
{
    // The pointers refer to the caller's list, which must stay unchanged during the call; only ids
    // leave the function.
    QList<const SessionAnalysis*> completed;
    for (const SessionAnalysis& session : comparable) {
        if (session.status == AnalysisSessionStatus::completed) {
            completed.append(&session);
        }
    }
    if (completed.size() < 2) {
        return std::nullopt;
    }
    QSet<QString> selection;
    switch (kind) {
    case QuickSelect::latestVsBest: {
        const SessionAnalysis* best = completed.first();
        for (const SessionAnalysis* session : std::as_const(completed)) {
            // Equal scores go to the later one in the newest-first list, the older session.
            if (comparisonScore(*session, decimalScoring) >= comparisonScore(*best, decimalScoring)) {
                best = session;
            }
        }
        // The latest session beats all the others outright, so there is no pair to compare. With
        // scores 380, 390, 390, newest first, the latest is paired with the oldest.
        if (best == completed.first()) {
            return std::nullopt;
        }
        selection = { completed.first()->sessionId, best->sessionId };
        break;
    }
    case QuickSelect::last3:
    case QuickSelect::last5: {
        // With fewer completed sessions than asked for, all of them are taken.
        const qsizetype take = std::min<qsizetype>(completed.size(), kind == QuickSelect::last3 ? 3 : 5);
        for (qsizetype i = 0; i < take; ++i) {
            selection.insert(completed[i]->sessionId);
        }
        break;
    }
    case QuickSelect::all:
        for (const SessionAnalysis* session : std::as_const(completed)) {
            selection.insert(session->sessionId);
        }
        break;
    }
    return selection;
}

CellMark compareCell(double value, double reference, bool higherIsBetter)
{
    const double d = value - reference;
    if (std::abs(d) < 0.01) {
        return CellMark::neutral;
    }
    // When lower is better, 9.5 against 9.8 gives d = -0.3, and false == false makes it better.
    return (d > 0) == higherIsBetter ? CellMark::better : CellMark::worse;
}

QColor overlayColour(int position)
{
    static const QColor palette[] = { QColor(0x58, 0xA6, 0xFF), QColor(0x3F, 0xB9, 0x50), QColor(0xFF, 0x6B, 0x35),
        QColor(0xA3, 0x71, 0xF7), QColor(0xD2, 0x99, 0x22), QColor(0xF8, 0x51, 0x49) };
    // The remainder of a negative number is negative in C++, so 6 is added: -1 becomes 5, and 7
    // wraps to 1.
    return palette[((position % 6) + 6) % 6];
}

} // namespace tarvex::analysis
