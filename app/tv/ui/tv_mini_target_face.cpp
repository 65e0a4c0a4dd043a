/*
 * Turns a lane's shots into a small square target picture. The free functions choose which shots a
 * tile draws and how many came before them; showLane feeds both to setFace, which builds a painter
 * for the event. The result is cached in two stages: setFace rebuilds the painter only when its
 * inputs change, and paintEvent redraws the picture only when it is null or has the wrong pixel
 * size. A new corner radius or a resize therefore drops the picture but keeps the painter.
 */
#include "tv/ui/tv_mini_target_face.h"

#include "target/ui/faces/painter_factory.h"
#include "tv/tv_lane_focus.h"
#include "tv/ui/tv_finals_rules.h"
#include "tv/ui/tv_tile_records.h"
#include "tv/ui/tv_ui_kit.h"

#include <QPainter>
#include <QPainterPath>

namespace tarvex::tv
{

namespace
{

// Ignores case, so "Complete" and "COMPLETE" both count. Both tile functions below ask it, which
// keeps the drawn shots and the label offset in agreement.
bool miniFaceComplete(const QString& status)
{
    return status.toLower() == QLatin1String("complete");
}

} // namespace

// The timestamp differs on each call, so converted shots can't serve to detect a change; setFace
// compares the TvShot lists instead.
training::Shot tvShotToShot(const display_protocol::TvShot& shot)
{
    training::Shot drawn;
    drawn.x = shot.x;
    drawn.y = shot.y;
    drawn.score = shot.score;
    drawn.decimalScore = shot.decimalScore;
    drawn.isInnerTen = shot.isInnerTen;
    drawn.timestamp = QDateTime::currentDateTime();
    // A match shot: the face numbers every shot it draws.
    drawn.type = training::ShotType::match;
    return drawn;
}

QList<training::Shot> tvShotsToShots(const QList<display_protocol::TvShot>& shots)
{
    QList<training::Shot> drawn;
    drawn.reserve(shots.size());
    for (const display_protocol::TvShot& shot : shots) {
        drawn.append(tvShotToShot(shot));
    }
    return drawn;
}

QList<QPointF> tvShotPoints(const QList<display_protocol::TvShot>& shots)
{
    QList<QPointF> points;
    points.reserve(shots.size());
    for (const display_protocol::TvShot& shot : shots) {
        points.append(QPointF(shot.x, shot.y));
    }
    return points;
}

QList<display_protocol::TvShot> tileFaceShots(
    const QList<display_protocol::TvShot>& shots, bool isSighting, const QString& status, int shotsInSeries)
{
    // Takes the series from the end of the list, so the list has to run from oldest to newest.
    // With 23 shots and 3 in the series, mid(20) gives the last three. A series length of zero or
    // less, or one that covers the whole list, gives all shots.
    if (isSighting || miniFaceComplete(status) || shotsInSeries <= 0 || shotsInSeries >= shots.size()) {
        return shots;
    }
    return shots.mid(shots.size() - shotsInSeries);
}

int tileEarlierShots(
    int shotCount, const QList<display_protocol::TvShot>& drawn, bool isSighting, const QString& status)
{
    if (isSighting || miniFaceComplete(status)) {
        return 0;
    }
    // With 23 shots fired and 3 drawn the result is 20, so the labels go on from 21. A count
    // smaller than the drawn list would go negative and becomes 0.
    const qint64 earlier = static_cast<qint64>(shotCount) - drawn.size();
    return earlier < 1 ? 0 : static_cast<int>(earlier);
}

TvMiniTargetFace::TvMiniTargetFace(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tv_mini_face"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Defined here because the header only forward-declares TargetPainter, and the unique_ptr needs
// the complete type to delete it.
TvMiniTargetFace::~TvMiniTargetFace() = default;

void TvMiniTargetFace::showLane(const display_protocol::TvGridLane& lane)
{
    const std::optional<training::EventType> event = eventTypeByName(lane.eventType.value_or(QString()));
    const QList<display_protocol::TvShot> drawn
        = tileFaceShots(lane.shots, lane.isSighting, lane.status, lane.shotsInSeries);
    setFace(
        drawn, event, lane.isSighting, tileEarlierShots(lane.shotCount, drawn, lane.isSighting, lane.status));
    // An unknown event still goes through setFace first, so the old painter is gone before the
    // tile hides.
    setVisible(event.has_value());
}

void TvMiniTargetFace::setFace(const QList<display_protocol::TvShot>& drawn,
    std::optional<training::EventType> event, bool sighting, int earlierShots)
{
    // m_set forces the first build: a call with no shots, no event, no sighting and no earlier
    // shots would otherwise equal the initial members and return here.
    if (m_set && m_event == event && m_sighting == sighting && m_earlier == earlierShots
        && sameTvShots(m_shots, drawn)) {
        return;
    }
    m_set = true;
    m_shots = drawn;
    m_event = event;
    m_sighting = sighting;
    m_earlier = earlierShots;
    // Comes before the painter is made, which takes this zoom.
    m_zoom = event ? finalsTileZoom(tvShotPoints(drawn), *event) : 1.0;
    if (event) {
        target::BasicFaceOptions options;
        options.paperTint = true;
        options.sightingMark = sighting;
        options.shotNumberOffset = earlierShots;
        m_painter = target::targetFaceFor(*event, tvShotsToShots(drawn), m_zoom, options);
    } else {
        m_painter.reset();
    }
    ++m_builds;
    m_picture = QImage();
    update();
}

void TvMiniTargetFace::setCornerRadius(double radius)
{
    // The radius only shapes the clip of the picture, so the painter stays and faceBuilds doesn't
    // rise.
    if (radius != m_radius) {
        m_radius = radius;
        m_picture = QImage();
        update();
    }
}

void TvMiniTargetFace::resizeEvent(QResizeEvent*)
{
    m_picture = QImage();
}

void TvMiniTargetFace::paintEvent(QPaintEvent*)
{
    const int side = std::min(width(), height());
    if (side <= 0) {
        return;
    }
    // The face is drawn once per change of its inputs or size; a repaint (a glide, a clock beside
    // it, the overlay going) copies the picture.
    const qreal ratio = devicePixelRatioF();
    // Compares device pixels, so a move to a screen with another pixel ratio also redraws. Both
    // sides use the same rounded product: side 101 at ratio 1.5 gives 152 in each, and a
    // fractional ratio can't cause a redraw on every paint.
    if (m_picture.isNull() || m_picture.size() != QSize(side, side) * ratio) {
        m_picture = QImage(QSize(side, side) * ratio, QImage::Format_ARGB32_Premultiplied);
        m_picture.setDevicePixelRatio(ratio);
        m_picture.fill(Qt::transparent);
        QPainter p(&m_picture);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath square;
        square.addRoundedRect(QRectF(0, 0, side, side), m_radius, m_radius);
        p.setClipPath(square);
        p.fillPath(square, tv_colours::panel);
        // Without an event there is no painter, and only the panel-coloured square remains.
        if (m_painter) {
            m_painter->paint(p, QSizeF(side, side));
        }
        ++m_draws;
    }
    QPainter p(this);
    // Centres the square in a widget that isn't square: at 120 x 100 the side is 100 and the
    // picture starts at x = 10.
    p.drawImage(QPoint((width() - side) / 2, (height() - side) / 2), m_picture);
}

} // namespace tarvex::tv
