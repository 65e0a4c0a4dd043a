#pragma once

#include "display_protocol/tv_view_data.h"
#include "tv/ui/tv_lane_tile.h"

#include <QWidget>

#include <optional>

namespace tarvex::tv
{

class TvBioChip;
class TvMiniTargetFace;

// "sighting · 3" (no word "shot"), "sighting", "shot 4" or "ready" while shooting; none otherwise.
std::optional<QString> laneGroupStatusText(const display_protocol::TvGridLane& lane);

// One lane on a lane group page: lane, shooter and marks on top, the face in the middle, the score
// and the shooting state at the bottom.
class TvLaneGroupTile : public QWidget
{
public:
    explicit TvLaneGroupTile(QWidget* parent = nullptr);

    void setLane(const display_protocol::TvGridLane& lane);
    const display_protocol::TvGridLane& lane() const { return m_lane; }

    bool shootingFrame() const { return tileLaneShooting(m_lane); }
    TileStatusMark statusMark() const { return tileStatusMark(m_lane); }
    QString laneText() const;
    QString scoreText() const;
    std::optional<QString> statusText() const { return laneGroupStatusText(m_lane); }
    const TvMiniTargetFace* face() const;
    const TvBioChip* bioChip() const { return m_bio; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    // The tile's frame and texts (the face and the biometric chip draw themselves).
    void paintTile(QPainter& p) const;

    display_protocol::TvGridLane m_lane;
    bool m_set = false;
    TvMiniTargetFace* m_face = nullptr;
    TvBioChip* m_bio = nullptr;
    double m_bioBase = 0.0;
    double m_unit = 10.0;
    QRectF m_content;
    QRectF m_shooterBox;
    QStringList m_shooterLines;
    double m_topHeight = 0.0;
    // The frame and texts as last drawn, kept until the lane or the size changes.
    QImage m_picture;
};

} // namespace tarvex::tv
