#pragma once

#include "lane_display/lane_display_prefs.h"
#include "lane_display/ui/lane_display_environment.h"

#include <QWidget>
#include <optional>

#include <QCoroTask>

class QVBoxLayout;

namespace tarvex::shell
{
class ServiceLocator;
struct RoleScreens;
} // namespace tarvex::shell

namespace tarvex::lane_display
{

// The first screen of the lane display role: it resumes the stored Direct or Networked Mode after
// a short splash, or asks for the mode once.
class LaneDisplayEntry : public QWidget
{
    Q_OBJECT

public:
    LaneDisplayEntry(
        LaneDisplayEnvironmentPtr environment, bool forceModeChoice = false, QWidget* parent = nullptr);

    // "loading", "choice" or "resume".
    QString shownKind() const { return m_kind; }
    bool busy() const { return m_busy; }
    const LaneDisplayPrefs& savedChoice() const { return m_saved; }

    QCoro::Task<> chooseConnectionMode(QString mode);
    void openModeScreen(const QString& mode);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool isShown() const;
    void rebuild();

    LaneDisplayEnvironmentPtr m_environment;
    bool m_forceModeChoice;
    // Read once, when the entry is made; a rebuild shows the same choice.
    LaneDisplayPrefs m_saved;
    bool m_loaded = false;
    bool m_busy = false;
    QString m_kind;
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
};

class LaneModeViews;

// Builds the role's entry over the registry's services and the views the modes bring; both must
// outlive the entry. The state services it makes wait as `timing` says; none gives the product's
// own waits (tests that walk to a lane shorten those for a controller that is not there).
QWidget* buildLaneDisplayEntry(shell::ServiceLocator& locator, const LaneModeViews& views,
    std::optional<DisplayServiceTiming> timing = std::nullopt);
// Puts the entry in as the lane display role's screen.
void registerLaneDisplayScreens(shell::RoleScreens& roles, shell::ServiceLocator& locator, const LaneModeViews& views,
    std::optional<DisplayServiceTiming> timing = std::nullopt);

} // namespace tarvex::lane_display
