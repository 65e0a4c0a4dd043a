#pragma once

#include "training/event_type.h"
#include "training/shot.h"
#include "display_protocol/tv_view_data.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace tarvex::target
{
class TargetPainter;
} // namespace tarvex::target

namespace tarvex::tv
{

// A TV shot as the faces draw it: a numbered match shot fired now.
training::Shot tvShotToShot(const display_protocol::TvShot& shot);
QList<training::Shot> tvShotsToShots(const QList<display_protocol::TvShot>& shots);
QList<QPointF> tvShotPoints(const QList<display_protocol::TvShot>& shots);

// The shots a lane tile draws: the running series only, unless the lane is sighting or complete.
QList<display_protocol::TvShot> tileFaceShots(
    const QList<display_protocol::TvShot>& shots, bool isSighting, const QString& status, int shotsInSeries);
// How many match shots came before the drawn ones, so that the labels go on counting.
int tileEarlierShots(
    int shotCount, const QList<display_protocol::TvShot>& drawn, bool isSighting, const QString& status);

// The small target face of a lane tile. Without an event it stays an empty square.
class TvMiniTargetFace : public QWidget
{
public:
    explicit TvMiniTargetFace(QWidget* parent = nullptr);
    ~TvMiniTargetFace() override;

    // The lane's drawn shots on its event's face; hidden while the event is unknown.
    void showLane(const display_protocol::TvGridLane& lane);
    void setFace(const QList<display_protocol::TvShot>& drawn, std::optional<training::EventType> event,
        bool sighting, int earlierShots);
    // The Top 8 tile rounds its face more than the lane tiles do.
    void setCornerRadius(double radius);

    std::optional<training::EventType> faceEvent() const { return m_event; }
    double zoom() const { return m_zoom; }
    qsizetype shotCount() const { return m_shots.size(); }
    bool sightingMark() const { return m_sighting; }
    int earlierShots() const { return m_earlier; }
    // How many times the face was built again because its inputs changed.
    int faceBuilds() const { return m_builds; }
    // How many times the face was drawn into its picture; repaints of an unchanged face only copy it.
    int faceDraws() const { return m_draws; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<display_protocol::TvShot> m_shots;
    std::optional<training::EventType> m_event;
    bool m_sighting = false;
    int m_earlier = 0;
    double m_zoom = 1.0;
    double m_radius = 6.0;
    int m_builds = 0;
    int m_draws = 0;
    bool m_set = false;
    QImage m_picture;
    std::unique_ptr<target::TargetPainter> m_painter;
};

} // namespace tarvex::tv
