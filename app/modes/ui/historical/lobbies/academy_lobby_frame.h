#pragma once

#include "modes/historical/competition_data.h"
#include "players/player.h"
#include "shell/ui/icon_kit.h"
#include "training/match_mode.h"
#include "training/session_timing_preset.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <QCoroTask>

class QPushButton;
class QVariantAnimation;
class QVBoxLayout;
class QGraphicsOpacityEffect;

namespace tarvex::historical
{

class ModeHistoryHooks;

// The frame every desktop Academy lobby shares: the title bar back to the hub and to the track
// record, the fade-in, the wait for the shared data, the header card and the start action that
// replaces the lobby with the solo shooting screen.
class AcademyLobbyFrame : public QWidget
{
    Q_OBJECT

public:
    const players::Player& player() const { return m_player; }
    const QString& eventGroup() const { return m_eventGroup; }
    bool isLoading() const { return m_loading; }
    QPushButton* startButton() const { return m_start; }
    double fadeValue() const;

protected:
    // Without history hooks no mode has an engine or a track record page.
    AcademyLobbyFrame(players::Player player, CompetitionData* data, const QString& title,
        training::MatchMode mode, const QString& startText, const QString& startKey,
        const ModeHistoryHooks* history);

    // Sets the group and starts the load without waiting for it; ready() follows once the data is in.
    void open();
    virtual void ready() = 0;
    virtual void build(QVBoxLayout* content) = 0;
    virtual bool canStart() const = 0;
    // What the mode attaches to the preset.
    virtual QVariantMap modeOptions() const = 0;

    void redraw();
    CompetitionData* data() const { return m_data; }
    // The mode's card on top: its painted sign (academyLobbyHeaderSign), its name and its pitch.
    void addHeaderCard(QVBoxLayout* content, shell::KitIcon sign, const QString& name, const QString& text);
    void setAccent(const QColor& accent) { m_accent = accent; }
    // A lobby whose own loads follow the data keeps the spinner up until they end.
    void setLoading(bool loading) { m_loading = loading; }

private:
    QCoro::Task<> load();
    void start();
    QCoro::Task<> startRun(training::SessionTimingPreset preset);

    players::Player m_player;
    QPointer<CompetitionData> m_data;
    training::MatchMode m_mode;
    const ModeHistoryHooks* m_history = nullptr;
    QString m_eventGroup = QStringLiteral("APM");
    bool m_loading = true;
    bool m_starting = false;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_content = nullptr;
    QPushButton* m_start = nullptr;
    QVariantAnimation* m_fade = nullptr;
    QGraphicsOpacityEffect* m_opacity = nullptr;
    QColor m_accent;
};

// "AR" for 10 m air rifle and "AP" for any other event, then "W" for a woman and "M" otherwise.
QString lobbyEventGroup(const players::Player& player);

} // namespace tarvex::historical
