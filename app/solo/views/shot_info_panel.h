#pragma once

#include "training/event_type.h"
#include "training/session_enums.h"
#include "training/shot.h"

#include <QPointF>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace tarvex::solo
{

// The VE Divodavodo block of the panel: the last shot against the stage minimum.
struct MinScoreView {
    training::EventType event = training::EventType::airRifle10m;
    double minimum = 0.0;
};

struct ShotInfoPanelData {
    std::optional<training::Shot> lastShot {};
    bool dragging = false;
    training::MatchPhase phase = training::MatchPhase::match;
    int shotsRemaining = 0;
    int shotCount = 0;
    // DI Vedevu: the group against its limit instead of the score.
    bool spreadMode = false;
    double groupSizeMm = 0.0;
    std::optional<double> spreadLimitMm {};
    // Present while a VE Divodavodo session runs.
    std::optional<MinScoreView> minScore {};
    bool is25mEvent = false;
    bool compact = false;
    double width = 160.0;
};

// The floating panel about the last shot: score, position, clock hour and the
// challenge limits; "Ready to Shoot" before the first shot. Dragging it is
// reported; the owner moves it.
class ShotInfoPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ShotInfoPanel(QWidget* parent = nullptr);

    void setData(const ShotInfoPanelData& data);
    const ShotInfoPanelData& data() const { return m_data; }

Q_SIGNALS:
    void dragStarted();
    void dragMoved(QPointF delta);
    void dragEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void rebuild();
    void buildReady();
    void buildShot(const training::Shot& shot);
    QLabel* addLabel(const QString& text, double size, int weight, const QColor& colour, const QString& name);
    void addBadge(const QString& text);

    ShotInfoPanelData m_data;
    QVBoxLayout* m_column;
    QWidget* m_content = nullptr;
    std::optional<QPointF> m_pressAt;
    bool m_dragging = false;
};

} // namespace tarvex::solo
