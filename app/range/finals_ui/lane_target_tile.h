#pragma once

#include "range/finals_ui/lane_target_model.h"

#include <QWidget>

#include <memory>

class QLabel;

namespace tarvex::target
{
class TargetPainter;
}

namespace tarvex::range::finals_ui
{

class StagePips;

// One finalist's small live target in the console: lane and connection, the face with the shots of
// the stage, the last shot, the total and the stage's pips. It keeps what it was last given and
// changes only what differs.
class LaneTargetTile : public QWidget
{
    Q_OBJECT

public:
    enum class StatusIcon { offline, shootOff, armed, idle };
    static constexpr double kAspect = 0.82;

    explicit LaneTargetTile(QWidget* parent = nullptr);
    ~LaneTargetTile() override;

    void setInputs(const LaneTargetInputs& inputs, bool autoZoom);
    const LaneTargetInputs& inputs() const { return m_inputs; }
    int lane() const { return m_inputs.lane; }

    StatusIcon statusIcon() const;
    QString laneText() const;
    // "OFFLINE — <name>" while offline; not cut.
    QString nameText() const;
    bool showsShootOffBadge() const;
    QColor borderColour() const;
    double borderWidth() const;
    double faceZoom() const { return m_zoom; }
    const target::TargetPainter* facePainter() const;
    // How often the face was given a new picture.
    int faceUpdates() const { return m_faceUpdates; }
    StagePips* pips() const { return m_pips; }

    // The panel holds each tile to this height for its column width.
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void tapped(int lane);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshTexts();
    void elideName();

    LaneTargetInputs m_inputs;
    bool m_hasInputs = false;
    bool m_autoZoom = true;
    double m_zoom = 1.0;
    int m_faceUpdates = 0;
    bool m_pressed = false;
    QWidget* m_icon;
    QLabel* m_lane;
    QLabel* m_name;
    QLabel* m_badge;
    QWidget* m_face;
    QLabel* m_shot;
    QLabel* m_total;
    StagePips* m_pips;
};

} // namespace tarvex::range::finals_ui
