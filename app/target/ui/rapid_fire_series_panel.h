#pragma once

#include "training/shot.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>

namespace tarvex::target
{

// The 25 m rapid-fire series being shot, as its five targets: an overview
// face with every shot, the series total and five tiles (T1 to T5), or one
// target zoomed after a tap on its tile.
class RapidFireSeriesPanel : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        // The current series' match shots; those without a target 1 to 5 are ignored.
        QList<training::Shot> shots;
        bool paperTint = false;
        double zoom = 1.0;
        bool isFinals = false;
        // The shooting window is open.
        bool isGreen = false;
    };

    explicit RapidFireSeriesPanel(Inputs inputs, QWidget* parent = nullptr);

    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return m_inputs; }

    std::optional<int> selectedTarget() const { return m_selected; }
    // A tap on tile n (1 to 5), or on the zoomed view to close it.
    void tapTile(int target);
    void tapZoomedView();

    // Each target's shot: the last one reporting that target.
    static std::array<std::optional<training::Shot>, 5> slotShots(const QList<training::Shot>& shots);
    // "Series Total: 28.3 (3/5)"
    static QString seriesTotalText(const QList<training::Shot>& shots);
    static QColor scoreColour(double decimalScore, bool isFinals);
    static QColor targetColour(int target);
    static double tileSide(double panelWidth);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void buildOverview();
    void buildZoomed(int target);

    Inputs m_inputs;
    std::optional<int> m_selected;
    QPointer<QWidget> m_content;
};

} // namespace tarvex::target
