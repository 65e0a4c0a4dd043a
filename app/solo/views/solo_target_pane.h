#pragma once

#include "target/ui/target_display.h"
#include "training/shot.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace tarvex::shell
{
class FrameTicker;
}

namespace tarvex::target
{
class RapidFireSeriesPanel;
}

namespace tarvex::solo
{

class DisplayModes;
class FinalsCommandBadge;
class HomeScreenController;

// The solo screen's target pane: the target with its series pages, or for the 25 m rapid fire the
// rapid-fire target and series panel. Sizes go by the whole screen, given as screen.
class SoloTargetPane : public QWidget
{
    Q_OBJECT

public:
    SoloTargetPane(HomeScreenController& controller, DisplayModes& modes, shell::FrameTicker* ticker,
        const QWidget& screen, QWidget* parent = nullptr);

    void refresh();
    // What the target shows, here or on the full view's page.
    target::TargetDisplay::Inputs targetInputs(bool fullscreen);
    // The zoom the pinch, the buttons or the pager asked for, kept between 1 and 8.
    void zoomTo(double zoom);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showRapidFire();
    // The final's LOAD / START call over the target, from the finals controller.
    void refreshFinalsCall();
    void placeFinalsCall();
    QWidget* buildShotTable(const QList<training::Shot>& shots, bool spreadMode, bool showFocus);
    // The shot table follows the screen's size class and scale.
    bool compactShotTable() const;
    double shotTableScale() const;
    QString shotTableLook() const;

    HomeScreenController& m_controller;
    DisplayModes& m_modes;
    QPointer<shell::FrameTicker> m_ticker;
    const QWidget& m_screen;
    target::TargetDisplay* m_targetDisplay = nullptr;
    QWidget* m_rapidFire = nullptr;
    // Kept across refreshes: it holds which of the five targets is zoomed.
    target::RapidFireSeriesPanel* m_seriesPanel = nullptr;
    QWidget* m_rapidTargets = nullptr;
    FinalsCommandBadge* m_finalsCall = nullptr;
};

} // namespace tarvex::solo
