#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::biometrics
{
class VelorinBandService;
}

namespace tarvex::lane_display
{

// The bottom sheet of a connected headband on the lane's shooting screen:
// its name and battery, the two panel switches and "Disconnect".
class HeadbandSheet : public QWidget
{
    Q_OBJECT

public:
    // The screen's two panel flags, read and set through it.
    struct Panels {
        std::function<bool()> liveWidget;
        std::function<bool()> shotReview;
        std::function<void(bool)> setLiveWidget;
        std::function<void(bool)> setShotReview;
    };

    HeadbandSheet(biometrics::VelorinBandService& band, Panels panels, shell::ModalOverlay* overlay,
        QWidget* parent = nullptr);

    // "Connected" while the level is unknown, else "Connected · battery N%".
    static QString batteryLine(int level);

private:
    void refresh();

    biometrics::VelorinBandService& m_band;
    Panels m_panels;
    shell::ModalOverlay* m_overlay;
    QLabel* m_battery;
    QCheckBox* m_live;
    QCheckBox* m_review;
};

} // namespace tarvex::lane_display
