/*
 * Draws a player's round picture and turns a tap on it, or on its label, into a new photo or
 * avatar. The constructor settles once what to show, trying the photo, then the built-in avatar,
 * then a drawn figure, and painting follows that decision. Both taps run choose(), which may ask
 * for the source first and then reports the result through the owner's callbacks. The widget
 * doesn't update its own picture afterwards.
 */
#include "players/ui/avatar_photo_picker.h"

#include "players/player_data_actions.h"
#include "players/ui/avatar_chooser_dialog.h"
#include "players/ui/picture_source_sheet.h"
#include "players/ui/player_avatar.h"
#include "players/ui/player_dialog_frame.h"
#include "shell/avatar_asset.h"
#include "shell/bundled_pictures.h"
#include "shell/system_actions.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace tarvex::players
{

namespace
{

const QColor kPickerDark { 0x21, 0x26, 0x2D };

QImage readPickerImage(const QString& path)
{
    QImageReader reader(path);
    // Applies the rotation stored in the file's metadata, so a photo taken sideways appears
    // upright; it has to be set before read(). A file that can't be read gives a null image, which
    // the callers rely on.
    reader.setAutoTransform(true);
    return reader.read();
}

// Sizes are fractions of a square 0.6 of the circle wide, so the figure scales with it: a diameter
// of 80 gives a box of 48 and a head about 16 across.
void paintPersonFigure(QPainter& painter, const QRectF& circle, bool male)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPickerDark);
    painter.drawEllipse(circle);
    const double size = circle.width() * 0.6;
    const QRectF box(circle.center().x() - size / 2, circle.center().y() - size / 2, size, size);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(box.center().x() - size * 0.17, box.top(), size * 0.34, size * 0.34));
    QPainterPath body;
    if (male) {
        body.addRoundedRect(
            QRectF(box.left() + size * 0.18, box.top() + size * 0.42, size * 0.64, size * 0.58), size * 0.2,
            size * 0.2);
    } else {
        // A dress: narrow at the shoulders, wide at the hem.
        body.moveTo(box.center().x() - size * 0.16, box.top() + size * 0.42);
        body.lineTo(box.center().x() + size * 0.16, box.top() + size * 0.42);
        body.lineTo(box.right() - size * 0.12, box.bottom());
        body.lineTo(box.left() + size * 0.12, box.bottom());
        body.closeSubpath();
    }
    painter.drawPath(body);
}

void paintCameraBadge(QPainter& painter, const QRectF& circle)
{
    // Three tenths of the circle, but at least 18 so the camera stays readable: 80 gives 24, while
    // 50 would give 15 and is raised to 18.
    const double side = std::max(18.0, circle.width() * 0.3);
    const QRectF badge(circle.right() - side, circle.bottom() - side, side, side);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(kPickerDark);
    painter.drawEllipse(badge);
    const QRectF body = badge.adjusted(side * 0.25, side * 0.33, -side * 0.25, -side * 0.28);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(body, 2, 2);
    const double lens = body.height() * 0.5;
    painter.drawEllipse(QRectF(body.center().x() - lens / 2, body.center().y() - lens / 2, lens, lens));
}

} // namespace

AvatarPhotoPicker::AvatarPhotoPicker(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("avatarPhotoPicker"));
    setCursor(Qt::PointingHandCursor);
    if (m_options.photoPath && !m_options.photoPath->isEmpty()) {
        m_picture = readPickerImage(*m_options.photoPath);
        // The kind and path are set only after a successful read. An unreadable photo leaves both
        // empty and falls through to the avatar below.
        if (!m_picture.isNull()) {
            m_kind = QStringLiteral("photo");
            m_picturePath = *m_options.photoPath;
        }
    }
    // Needs a seed id even when an avatar id is given; without one the figure is used.
    if (m_picture.isNull() && m_options.seedId) {
        m_picturePath
            = shell::bundledPicturePath(shell::avatarAssetFor(m_options.avatarId, *m_options.seedId));
        m_picture = readPickerImage(m_picturePath);
        m_kind = QStringLiteral("avatar");
    }
    if (m_kind.isEmpty()) {
        m_kind = QStringLiteral("figure");
        m_picturePath.clear();
    }
    const int side = int(std::lround(m_options.diameter));
    auto* column = new QVBoxLayout(this);
    // The picture is painted, not laid out, so the top margin keeps its height free and the label
    // goes below it.
    column->setContentsMargins(0, side, 0, 0);
    column->setSpacing(4);
    if (m_options.label) {
        m_labelButton = new QPushButton(*m_options.label, this);
        m_labelButton->setObjectName(QStringLiteral("avatarPhotoPickerLabel"));
        m_labelButton->setFlat(true);
        // The kit's smile in the dialogs' gold of text buttons, the caption beside it.
        m_labelButton->setIcon(
            shell::kitIcon(shell::KitIcon::smile, shell::appDialogColours::textButton, kPlayerFieldSignSize));
        m_labelButton->setIconSize(QSize(kPlayerFieldSignSize, kPlayerFieldSignSize));
        column->addWidget(m_labelButton, 0, Qt::AlignHCenter);
        QPointer<AvatarPhotoPicker> self(this);
        connect(m_labelButton, &QPushButton::clicked, this, [self] {
            if (self) {
                self->choose();
            }
        });
    }
    // Wide enough for the larger of picture and label, and tall enough for both with a gap of 4.
    // Without a label it is just the picture's square.
    setMinimumSize(std::max(side, m_labelButton ? m_labelButton->sizeHint().width() : 0),
        side + (m_labelButton ? m_labelButton->sizeHint().height() + 4 : 0));
}

QRectF AvatarPhotoPicker::pictureRect() const
{
    const double side = m_options.diameter;
    // Centred across the width and flush with the top: a diameter of 80 in a width of 120 starts
    // at x = 20. Painting and hit testing share this rectangle.
    return QRectF((width() - side) / 2.0, 0, side, side);
}

// The owner may delete or rebuild this widget while a sheet or dialog is open, so the guarded
// pointer is checked after each wait before any member is used.
QCoro::Task<> AvatarPhotoPicker::choose()
{
    QPointer<AvatarPhotoPicker> self(this);
    // With no avatar callback there is nothing to choose between, so the source sheet is skipped.
    if (!m_options.onAvatar) {
        pickPhoto();
        co_return;
    }
    const std::optional<QString> source = co_await showPictureSourceSheet(this);
    if (!self || !source) {
        co_return;
    }
    if (*source == QStringLiteral("photo")) {
        pickPhoto();
        co_return;
    }
    if (*source == QStringLiteral("avatar")) {
        const std::optional<QString> chosen = co_await showAvatarPicker(this, m_options.avatarId);
        if (self && chosen && self->m_options.onAvatar) {
            self->m_options.onAvatar(*chosen);
        }
    }
}

void AvatarPhotoPicker::pickPhoto()
{
    const PickedPhoto picked = pickPlayerPhoto(*shell::orDesktopSystemActions(m_options.actions));
    // A notice takes precedence over a path: it is shown for four seconds and onPhoto isn't
    // called. With neither set, nothing happens.
    if (picked.notice) {
        shell::SnackBarMessenger::of(this)->showSnackBar(*picked.notice, QColor(0x21, 0x26, 0x2D), 4000);
        return;
    }
    if (picked.path && m_options.onPhoto) {
        m_options.onPhoto(*picked.path);
    }
}

void AvatarPhotoPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = pictureRect();
    // The null check covers an avatar whose image couldn't be read: it has a kind but nothing to
    // draw.
    if (m_kind == QStringLiteral("figure") || m_picture.isNull()) {
        paintPersonFigure(painter, circle, m_options.isMale);
    } else {
        players::ui::paintRoundPicture(painter, circle, m_picture);
    }
    paintCameraBadge(painter, circle);
}

void AvatarPhotoPicker::mouseReleaseEvent(QMouseEvent* event)
{
    // Tests the bounding square, so its corners and the camera badge count as the picture. Other
    // releases go on to the base class.
    if (event->button() == Qt::LeftButton && pictureRect().contains(event->position())) {
        // The task isn't awaited; it starts at once and carries on by itself after this handler
        // returns.
        choose();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace tarvex::players

#include "moc_avatar_photo_picker.cpp"
