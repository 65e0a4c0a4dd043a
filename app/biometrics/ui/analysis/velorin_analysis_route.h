#pragma once

#include "players/ui/velorin_analysis_slot.h"

#include <QPointer>
#include <QWidget>

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::biometrics
{

class VelorinAnalysisScreen;

// What the Match Report opens: it finds the recording of the session once, then shows the analysis.
class VelorinAnalysisRoute : public QWidget
{
    Q_OBJECT

public:
    VelorinAnalysisRoute(players::ui::VelorinAnalysisRequest request, QPointer<storage::DatabaseHelper> helper,
        QWidget* parent = nullptr);

    // None until the recording is found.
    VelorinAnalysisScreen* screen() const { return m_screen; }

Q_SIGNALS:
    void screenShown();

private:
    void showScreen(const QString& biometricSessionId);

    players::ui::VelorinAnalysisRequest m_request;
    QPointer<storage::DatabaseHelper> m_helper;
    QWidget* m_waiting = nullptr;
    VelorinAnalysisScreen* m_screen = nullptr;
};

// Puts the analysis into the Match Report's slot.
void registerVelorinAnalysisScreens(shell::ServiceLocator& locator);

} // namespace tarvex::biometrics
