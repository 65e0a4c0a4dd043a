/*
 * Offers two ways to pick a picture and passes the choice back as a short string. Each row closes
 * the overlay with its answer, and showPictureSourceSheet() awaits that answer and turns it into
 * an optional string for the caller.
 */
#include "players/ui/picture_source_sheet.h"

#include "players/ui/player_dialog_frame.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/themed_bottom_sheet.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::players
{

PictureSourceSheet::PictureSourceSheet(shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pictureSourceSheet"));
    // A QWidget subclass doesn't paint a style sheet background by itself; without this attribute
    // the white sheet and its rounded corners would be missing.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#pictureSourceSheet { background: white; border-top-left-radius: 16px; "
                                 "border-top-right-radius: 16px; }"
                                 "QPushButton { text-align: left; padding: 14px 20px; border: none; "
                                 "font-size: 15px; color: #1F2328; background: transparent; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 16);
    column->setSpacing(0);
    // Guards the clicks against an overlay that has already been destroyed.
    QPointer<shell::ModalOverlay> where(overlay);
    const auto addRow
        = [&](const QString& name, shell::KitIcon sign, const QString& text, const QString& answer) {
              // The kit's painted sign in the rows' ink beside the caption.
              auto* row = new QPushButton(
                  shell::kitIcon(sign, QColor(0x1F, 0x23, 0x28), kPlayerFieldSignSize), text, this);
              row->setIconSize(QSize(kPlayerFieldSignSize, kPlayerFieldSignSize));
              row->setObjectName(name);
              row->setCursor(Qt::PointingHandCursor);
              column->addWidget(row);
              // Captures copies, because the references held by addRow are gone by the time a row
              // is clicked.
              connect(row, &QPushButton::clicked, this, [where, answer] {
                  if (where) {
                      where->close(answer);
                  }
              });
          };
    addRow(QStringLiteral("pictureSourceAvatar"), shell::KitIcon::smile, QStringLiteral("Choose avatar"),
        QStringLiteral("avatar"));
    addRow(QStringLiteral("pictureSourcePhoto"), shell::KitIcon::camera, QStringLiteral("Choose photo"),
        QStringLiteral("photo"));
}

QCoro::Task<std::optional<QString>> showPictureSourceSheet(QWidget* context)
{
    // Named, not a temporary of the co_await expression: GCC 12 destroys those twice.
    const shell::ModalBuilder builder
        = [](shell::ModalOverlay* overlay) -> QWidget* { return new PictureSourceSheet(overlay); };
    const std::optional<QVariant> answer = co_await shell::showThemedBottomSheet(context, builder);
    // No value means the sheet was closed without a choice, which is kept apart from an answer
    // string.
    if (!answer) {
        co_return std::nullopt;
    }
    co_return answer->toString();
}

} // namespace tarvex::players

#include "moc_picture_source_sheet.cpp"
