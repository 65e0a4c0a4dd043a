#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace tarvex::lane_display
{
class DisplayStateService;
}

namespace tarvex::modes
{

class SoloCatchMe;

// Over the lane's shooting view while a Zirav Ov run is set up: the ghost's playback, then the
// Challenge Set card whose START hands the lane to the shooter. Invisible otherwise.
class CatchMeOverlayHost : public QWidget
{
    Q_OBJECT

public:
    CatchMeOverlayHost(lane_display::DisplayStateService& service, SoloCatchMe& run, QWidget* parent = nullptr);

    void refresh();

private:
    SoloCatchMe& m_run;
    QLabel* m_title = nullptr;
    QLabel* m_detail = nullptr;
    QPushButton* m_start = nullptr;
};

// Puts the overlay into the lane display's mode overlay slot.
void installCatchMeLaneOverlay();
void uninstallCatchMeLaneOverlay();

} // namespace tarvex::modes
