#pragma once

#include "lane_display/display_state.h"
#include "lane_display/ui/shooting_rules.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace tarvex::shell
{
class ElidedLinesLabel;
}

namespace tarvex::lane_display
{

// The strip on top of the shooting screen: Home, connection settings and
// headband buttons, then the lane, bib, shooter, phase badge and chips, in a
// full form and a compact one for phones.
class ShootingHeaderBar : public QWidget
{
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> onHome;
        std::function<void()> onConnectionSettings;
        std::function<void()> onHeadband;
    };

    ShootingHeaderBar(Actions actions, QWidget* parent = nullptr);

    void setState(const DisplayState& state, LayoutTier tier);
    void setHeadbandConnected(bool connected);

    // "PAUSED", "SIGHT" or "MATCH".
    static QString phaseBadgeText(bool paused, training::MatchPhase phase);

private:
    QPushButton* m_home = nullptr;
    QPushButton* m_gear = nullptr;
    QPushButton* m_headband;
    QLabel* m_lane;
    QLabel* m_bib;
    // A long name ends in an ellipsis before the chips rather than being cut off.
    shell::ElidedLinesLabel* m_name;
    QLabel* m_club;
    QLabel* m_phase;
    QLabel* m_event;
    QLabel* m_session;
    QLabel* m_position;
    QLabel* m_clock;
};

} // namespace tarvex::lane_display
