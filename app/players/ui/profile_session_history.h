#pragma once

#include "players/player.h"
#include "training/session.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

#include <memory>

namespace tarvex::players::ui
{
struct MatchReportPages;
} // namespace tarvex::players::ui

namespace tarvex::players
{

// The sessions of a player under the stored name of their mode, each list newest first.
using SessionsByMode = QMap<QString, QList<training::Session>>;
SessionsByMode groupSessionsByMode(QList<training::Session> sessions);

// "Recent Sessions": one section per mode in the declared order of the modes, one card per session
// that holds a match shot. A card opens the session's match report.
class ProfileSessionHistory : public QWidget
{
    Q_OBJECT

public:
    // The side of a card's painted status sign.
    static constexpr int kBadgeSignSize = 18;

    // The cards open their reports through the pages given; none opens the "not available" page.
    ProfileSessionHistory(const SessionsByMode& sessions, const Player& player,
        std::shared_ptr<const ui::MatchReportPages> reports, QWidget* parent = nullptr);

    // The section titles in order ("PRACTICE", "MATCH40", ...).
    QStringList sectionTitles() const { return m_sections; }

private:
    QStringList m_sections;
};

// The match report of the session on top of the navigator of from: the profile's cards open the first
// generation, the player session history the second.
void openSessionReport(QWidget* from, const ui::MatchReportPages* reports, const training::Session& session,
    const Player& player, int generation = 1);

} // namespace tarvex::players
