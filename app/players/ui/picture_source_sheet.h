#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::players
{

// The sheet asking whether a player's picture is a built-in avatar or a photo: "Choose avatar" closes
// it with "avatar", "Choose photo" with "photo".
class PictureSourceSheet : public QWidget
{
    Q_OBJECT

public:
    explicit PictureSourceSheet(shell::ModalOverlay* overlay, QWidget* parent = nullptr);
};

// "avatar", "photo", or none when the sheet is dismissed.
QCoro::Task<std::optional<QString>> showPictureSourceSheet(QWidget* context);

} // namespace tarvex::players
