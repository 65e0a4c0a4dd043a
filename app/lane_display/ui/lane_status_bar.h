#pragma once

#include "lane_display/display_state.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace tarvex::lane_display
{

class ConnectionDot;
class SyncIndicator;

// The bar above the target: connection, sync chip, phase and clock, the
// announcement switch and the zoom controls. It stores nothing; its buttons
// call the state service's operations.
class LaneStatusBar : public QWidget
{
    Q_OBJECT

public:
    struct Operations {
        std::function<void(double)> setZoom;
        std::function<void()> toggleScoreAnnouncement;
        std::function<void()> toggleAutoZoom;
        std::function<void()> requestSyncNow;
    };
    struct Inputs {
        DisplayOptions options;
        QString clockText;
        bool connected = false;
        std::optional<qint64> lastSyncAt;
        bool syncing = false;
        qint64 nowMs = 0;
        // Upper case.
        QString phaseLabel;
        QColor phaseColour;
        bool phone = false;
    };

    explicit LaneStatusBar(Operations operations, QWidget* parent = nullptr);
    void setInputs(const Inputs& inputs);

    static constexpr double kZoomStep = 0.25;
    static constexpr double kZoomMin = 1.0;
    static constexpr double kZoomMax = 4.0;

    // The connection and the two switches show their signs only: the bar is narrower than their words.
    bool wordsHidden() const { return m_wordsHidden; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitWords();
    void showWords(bool hidden);

    Operations m_operations;
    DisplayOptions m_options;
    QHBoxLayout* m_row;
    ConnectionDot* m_dot;
    SyncIndicator* m_sync;
    QWidget* m_phaseBadge;
    QLabel* m_clockSign;
    QLabel* m_clock;
    QLabel* m_phaseChip;
    QPushButton* m_voice;
    QPushButton* m_auto;
    QPushButton* m_zoomOut;
    QLabel* m_zoomLevel;
    QPushButton* m_zoomIn;
    QPushButton* m_fit;
    bool m_wordsHidden = false;
};

} // namespace tarvex::lane_display
