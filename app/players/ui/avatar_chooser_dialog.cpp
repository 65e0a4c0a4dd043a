/*
 * Shows the bundled avatars in a grid and returns the id of the one tapped. showAvatarPicker reads
 * the window width, opens an overlay and suspends until it closes; the dialog built inside it lays
 * out the cells and ties their clicks to that overlay. The answer travels as the overlay's result,
 * so the dialog keeps no record of the choice and the picker turns that result back into an
 * optional id.
 */
#include "players/ui/avatar_chooser_dialog.h"

#include "shell/avatar_asset.h"
#include "shell/ui/app_dialog.h"
#include "shell/bundled_pictures.h"
#include "shell/ui/modal_overlay.h"
#include "players/ui/player_avatar.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::players
{

namespace
{

constexpr int kAvatarRingWidth = 3;
const QColor kAvatarRingColour { 0x3F, 0xB9, 0x50 };

// Reads its picture once on construction, so a repaint costs no file access. The id and ring are
// also set as properties, which lets outside code find them without knowing this type.
class AvatarChooserCell : public QAbstractButton
{
public:
    AvatarChooserCell(const QString& id, bool ringed, int side, QWidget* parent)
        : QAbstractButton(parent)
        , m_ringed(ringed)
    {
        setObjectName(QStringLiteral("avatarCell_") + id);
        setProperty("avatarId", id);
        setProperty("ringed", ringed);
        setFixedSize(side, side);
        setCursor(Qt::PointingHandCursor);
        QImageReader reader(
            shell::bundledPicturePath(QStringLiteral("assets/avatars/") + id + QStringLiteral(".png")));
        m_picture = reader.read();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(4, 4, -4, -4);
        players::ui::paintRoundPicture(painter, box, m_picture);
        if (m_ringed) {
            painter.setPen(QPen(kAvatarRingColour, kAvatarRingWidth));
            painter.setBrush(Qt::NoBrush);
            // A pen is centred on the outline it draws, so half its width, 1.5, is taken off each
            // side to keep the ring inside the picture's box.
            const double inset = kAvatarRingWidth / 2.0;
            painter.drawEllipse(box.adjusted(inset, inset, -inset, -inset));
        }
    }

private:
    bool m_ringed;
    QImage m_picture;
};

} // namespace

QStringList builtInAvatarIds()
{
    QStringList ids;
    for (int i = 0; i < shell::kBuiltInAvatarCount; ++i) {
        // Width 2 in base 10, padded with zeros: 7 gives "av_07". The cells build the picture's
        // file name from the same text, so changing the padding would break the lookup.
        ids << QStringLiteral("av_%1").arg(i, 2, 10, QLatin1Char('0'));
    }
    return ids;
}

bool isBuiltInAvatarId(const std::optional<QString>& id)
{
    // An exact match against the list: no value, an empty text or an unpadded "av_7" all fail.
    return id && builtInAvatarIds().contains(*id);
}

int avatarGridColumns(int screenWidth)
{
    return screenWidth >= 700 ? 8 : 4;
}

AvatarChooserDialog::AvatarChooserDialog(
    shell::ModalOverlay* overlay, const std::optional<QString>& current, int screenWidth, QWidget* parent)
    : QWidget(parent)
    , m_columns(avatarGridColumns(screenWidth))
{
    setObjectName(QStringLiteral("avatarChooser"));
    // An id that isn't built in leaves the ring unset, so ringedId() reports just what the grid
    // can show.
    if (isBuiltInAvatarId(current)) {
        m_ringed = current;
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 12);
    auto* title = new QLabel(QStringLiteral("Choose an avatar"), this);
    title->setObjectName(QStringLiteral("avatarChooserTitle"));
    title->setStyleSheet(QStringLiteral("color: white; font-size: 18px; font-weight: 700;"));
    column->addWidget(title);

    // The grid is 0.8 of the screen wide, as far as the dialog lets it.
    const int gridWidth = std::max(160, std::min(int(screenWidth * 0.8), 520));
    // Whole pixels, the remainder dropped. A 400 wide screen gives 320 / 4 = 80; an 800 wide one
    // gives 640, capped to 520, / 8 = 65.
    const int side = gridWidth / m_columns;
    auto* grid = new QWidget;
    grid->setObjectName(QStringLiteral("avatarGrid"));
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(0);
    // The click handlers hold a guarded pointer, as the overlay may be gone by the time one runs.
    QPointer<shell::ModalOverlay> where(overlay);
    const QStringList ids = builtInAvatarIds();
    for (int i = 0; i < ids.size(); ++i) {
        auto* cell = new AvatarChooserCell(ids[i], m_ringed == ids[i], side, grid);
        // Fills row by row: with 8 columns, index 9 lands in row 1, column 1.
        cells->addWidget(cell, i / m_columns, i % m_columns);
        connect(cell, &QAbstractButton::clicked, this, [where, id = ids[i]] {
            if (where) {
                where->close(id);
            }
        });
    }
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("avatarGridScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(false);
    // The grid must have its cells by now: with resizing off, the scroll area takes the grid's
    // size from its size hint here.
    scroll->setWidget(grid);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumWidth(side * m_columns + 4);
    // Four columns of 80 make 8 rows, 640 high, so the minimum stops at 360 and the rest scrolls;
    // eight columns of 65 make 4 rows and 260.
    scroll->setMinimumHeight(std::min(grid->sizeHint().height(), 360));
    column->addWidget(scroll);

    auto* actions = new QHBoxLayout;
    actions->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("avatarChooserCancel"));
    cancel->setFlat(true);
    actions->addWidget(cancel);
    column->addLayout(actions);
    connect(cancel, &QPushButton::clicked, this, [where] {
        if (where) {
            where->dismiss();
        }
    });
}

QCoro::Task<std::optional<QString>> showAvatarPicker(QWidget* context, std::optional<QString> current)
{
    if (context == nullptr) {
        co_return std::nullopt;
    }
    // Taken before the dialog opens and copied into the builder, which needs it for the column
    // count and cell size.
    const int screenWidth = context->window()->width();
    // Named, not a temporary of the co_await expression: GCC 12 destroys those twice.
    const shell::ModalBuilder builder = [current, screenWidth](shell::ModalOverlay* overlay) -> QWidget* {
        overlay->setObjectName(QStringLiteral("avatarChooserDialog"));
        return new AvatarChooserDialog(overlay, current, screenWidth);
    };
    const std::optional<QVariant> chosen = co_await shell::showAppDialog(context, builder);
    // A dismissed overlay carries no value, and a result that can't be read as text counts as no
    // choice too.
    if (!chosen || !chosen->canConvert<QString>()) {
        co_return std::nullopt;
    }
    co_return chosen->toString();
}

} // namespace tarvex::players

#include "moc_avatar_chooser_dialog.cpp"
