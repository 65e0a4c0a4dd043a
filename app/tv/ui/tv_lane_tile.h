#pragma once

#include "display_protocol/tv_view_data.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

namespace tarvex::tv
{

class TvBioChip;
class TvMiniTargetFace;

// Both exact: a status of "Shooting" is not shooting.
bool tileLaneShooting(const display_protocol::TvGridLane& lane);
bool tileLaneComplete(const display_protocol::TvGridLane& lane);
// The mark beside the lane number: a check when complete, a dot while shooting, else an hourglass.
enum class TileStatusMark { complete, shooting, waiting };
TileStatusMark tileStatusMark(const display_protocol::TvGridLane& lane);
// The mark painted from the kit (a check, a filled dot, an hourglass) in its colour, in the square
// box: the TV's fonts draw the check and hourglass characters in colour or as empty boxes.
void paintTileStatusMark(QPainter& painter, TileStatusMark mark, const QRectF& box);
// The side of the mark's square beside a lane number of the given font.
double tileStatusMarkSide(const QFont& laneFont);
QColor tileStatusMarkColour(TileStatusMark mark);
// "sighting · shot 3", "sighting", "shot 4" or "ready" while shooting; none otherwise.
std::optional<QString> laneTileStatusLine(const display_protocol::TvGridLane& lane);
// "S1:98 S2:97"; none without series.
std::optional<QString> laneTileSeriesLine(const display_protocol::TvGridLane& lane);
// The last shot as its lane counts it; none before the first.
std::optional<QString> laneTileLastShot(const display_protocol::TvGridLane& lane);
QColor laneTileLastShotColour(const display_protocol::TvGridLane& lane);

// The frame every lane tile shares: a green frame while shooting, else the plain card.
void paintLaneTileFrame(QPainter& painter, const QRect& rect, bool shooting);
// Paints `tile` from `kept`, drawing `kept` first with `draw` when it is empty or of another size or
// pixel ratio: a tile empties it when what it shows changes. A grid of 80 tiles laid its texts out
// again at every repaint, some 25 ms a frame with nothing changed.
void paintThroughKeptPicture(QWidget& tile, QImage& kept, const std::function<void(QPainter&)>& draw);

// One lane of the fitted grid: face at the left, the lane's texts in a column at its right.
class TvLaneTile : public QWidget
{
public:
    explicit TvLaneTile(QWidget* parent = nullptr);

    void setLane(const display_protocol::TvGridLane& lane);
    const display_protocol::TvGridLane& lane() const { return m_lane; }

    bool shootingFrame() const;
    TileStatusMark statusMark() const { return tileStatusMark(m_lane); }
    QString laneText() const;
    std::optional<QString> statusLine() const { return laneTileStatusLine(m_lane); }
    std::optional<QString> seriesLine() const { return laneTileSeriesLine(m_lane); }
    QString scoreText() const;
    std::optional<QString> lastShotText() const { return laneTileLastShot(m_lane); }
    QColor lastShotColour() const { return laneTileLastShotColour(m_lane); }
    // Shown only for a lane whose event is known.
    const TvMiniTargetFace* face() const;
    const TvBioChip* bioChip() const { return m_bio; }
    // How many times the tile took a lane that changed what it shows.
    int updates() const { return m_updates; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    // The tile's frame and texts (the face and the biometric chip draw themselves).
    void paintTile(QPainter& p) const;

    display_protocol::TvGridLane m_lane;
    bool m_set = false;
    int m_updates = 0;
    TvMiniTargetFace* m_face = nullptr;
    TvBioChip* m_bio = nullptr;
    // Where the texts go, worked out when the lane or the size changes.
    double m_unit = 10.0;
    double m_bioBase = 0.0;
    QRectF m_column;
    QStringList m_shooterLines;
    QStringList m_seriesLines;
    double m_statusTop = 0.0;
    double m_seriesTop = 0.0;
    // The frame and texts as last drawn, kept until the lane or the size changes.
    QImage m_picture;
};

} // namespace tarvex::tv
