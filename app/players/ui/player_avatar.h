#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <optional>

namespace tarvex::players
{
struct Player;
}

namespace tarvex::players::ui
{

// A player's round picture: the photo when it can be read, else the
// built-in avatar of the player's avatar key and id.
class PlayerAvatar : public QWidget
{
    Q_OBJECT

public:
    PlayerAvatar(const std::optional<QString>& photoPath, const std::optional<QString>& avatarKey,
        const QString& playerId, double diameter, QWidget* parent = nullptr);

    // Where the picture came from: the photo path or the built-in resource.
    QString sourcePath() const { return m_sourcePath; }
    bool showsPhoto() const { return m_showsPhoto; }
    double diameter() const { return m_diameter; }
    // The picture as drawn: the source covering the circle, anti-aliased.
    QImage render(qreal devicePixelRatio = 1.0) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_source;
    QString m_sourcePath;
    bool m_showsPhoto = false;
    double m_diameter;
};

QWidget* playerAvatar(const players::Player& player, double diameter, QWidget* parent = nullptr);

// Draws the image into the circle of the rectangle's inscribed square,
// scaled to cover it and centred.
void paintRoundPicture(QPainter& painter, const QRectF& square, const QImage& image);

} // namespace tarvex::players::ui
