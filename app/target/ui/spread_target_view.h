#pragma once

#include "target/ui/owned_zoom_surface.h"
#include "training/event_type.h"
#include "training/shot.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex::target
{

class SpreadBackdropPainter;
class SpreadRingsPainter;

// The lane display's target while a spread challenge runs: the shots on a
// plain face and, above them, the group against its threshold. Pinching is
// always allowed; the zoom belongs to the owner as in the face view.
class SpreadTargetView : public OwnedZoomSurface
{
    Q_OBJECT

public:
    struct Inputs {
        QList<training::Shot> shots;
        training::EventType event = training::EventType::airRifle10m;
        QList<training::Shot> groupShots;
        // Millimetres, a diameter.
        std::optional<double> threshold {};
        double zoom = 1.0;
        bool showSightingBadge = false;
        int shotNumberOffset = 0;
        std::function<void(double)> onZoomChanged;
    };

    explicit SpreadTargetView(Inputs inputs, QWidget* parent = nullptr);
    ~SpreadTargetView() override;

    // The owner's rebuild. A layer whose new painter draws the same picture keeps its old one.
    void setInputs(Inputs inputs);

    const SpreadBackdropPainter& backdropPainter() const { return *m_backdrop; }
    const SpreadRingsPainter& ringsPainter() const { return *m_rings; }

protected:
    void paintContent(QPainter& painter, double side) override;

private:
    Inputs m_inputs;
    std::unique_ptr<SpreadBackdropPainter> m_backdrop;
    std::unique_ptr<SpreadRingsPainter> m_rings;
};

} // namespace tarvex::target
