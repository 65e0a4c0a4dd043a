/*
 * Shows a player's picture as a circle, in a fixed-size widget or in an image drawn off screen.
 * The constructor decides the source once, and both paintEvent and render hand it to
 * paintRoundPicture, so they cover and centre it alike. When no source could be read the image
 * stays null and nothing is drawn.
 */
#include "players/ui/player_avatar.h"

#include "players/player.h"
#include "shell/avatar_asset.h"
#include "shell/bundled_pictures.h"

#include <QImageReader>
#include <QPainter>

#include <cmath>

namespace tarvex::players::ui
{

namespace
{

QImage readImage(const QString& path)
{
    QImageReader reader(path);
    // Applies the orientation stored in the file, without which many phone photos would appear
    // turned. A failed read gives a null image, which the constructor tests for.
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace

PlayerAvatar::PlayerAvatar(const std::optional<QString>& photoPath, const std::optional<QString>& avatarKey,
    const QString& playerId, double diameter, QWidget* parent)
    : QWidget(parent)
    , m_diameter(std::max(0.0, diameter))
{
    setObjectName(QStringLiteral("playerAvatar"));
    const int side = int(std::lround(m_diameter));
    setFixedSize(side, side);
    // The path and the photo flag are set only after the photo was decoded. A missing or damaged
    // file therefore falls through to the bundled avatar.
    if (photoPath && !photoPath->isEmpty()) {
        m_source = readImage(*photoPath);
        if (!m_source.isNull()) {
            m_sourcePath = *photoPath;
            m_showsPhoto = true;
            return;
        }
    }
    m_sourcePath = shell::bundledPicturePath(shell::avatarAssetFor(avatarKey, playerId));
    m_source = readImage(m_sourcePath);
}

QSize PlayerAvatar::sizeHint() const
{
    const int side = int(std::lround(m_diameter));
    return QSize(side, side);
}

QImage PlayerAvatar::render(qreal devicePixelRatio) const
{
    // A diameter of 52 at a ratio of 1.5 gives 78 pixels. The minimum of 1 keeps the image valid
    // for a diameter of zero.
    const int side = std::max(1, int(std::lround(m_diameter * devicePixelRatio)));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintRoundPicture(painter, QRectF(0, 0, side, side), m_source);
    painter.end();
    // Set only after painting: until then the painter works in plain pixels, matching the
    // rectangle of side by side.
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

void PlayerAvatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintRoundPicture(painter, QRectF(rect()), m_source);
}

void paintRoundPicture(QPainter& painter, const QRectF& rect, const QImage& image)
{
    const double side = std::min(rect.width(), rect.height());
    if (image.isNull() || side <= 0 || image.width() <= 0 || image.height() <= 0) {
        return;
    }
    const QRectF square(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    // Cover: the shorter side of the picture fills the circle, the rest is cut.
    const double scale = std::max(side / image.width(), side / image.height());
    // A 200 by 100 picture in a circle of 50 has the scales 0.25 and 0.5. The larger wins, so it
    // is drawn 100 by 50 and 25 is cut off on the left and right.
    const QSizeF drawn(image.width() * scale, image.height() * scale);
    const QPointF origin(square.center().x() - drawn.width() / 2, square.center().y() - drawn.height() / 2);

    // Scaled once with filtering at the device's resolution, then filled into
    // an anti-aliased ellipse: a clip path would leave a jagged edge.
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels(std::max(1, int(std::ceil(drawn.width() * ratio))),
        std::max(1, int(std::ceil(drawn.height() * ratio))));
    const QImage scaled = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QBrush brush(scaled);
    QTransform placement;
    placement.translate(origin.x(), origin.y());
    // Shrinks the device pixels back to logical units: 100 units at a ratio of 2 are 200 pixels,
    // scaled here by 0.5.
    placement.scale(drawn.width() / scaled.width(), drawn.height() / scaled.height());
    brush.setTransform(placement);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawEllipse(square);
    painter.restore();
}

QWidget* playerAvatar(const players::Player& player, double diameter, QWidget* parent)
{
    return new PlayerAvatar(player.photoPath, player.avatarId, player.id, diameter, parent);
}

} // namespace tarvex::players::ui

#include "moc_player_avatar.cpp"
