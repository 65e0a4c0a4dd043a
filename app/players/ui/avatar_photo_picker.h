#pragma once

#include <QCoroTask>
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;

namespace tarvex::shell
{
class SystemActions;
}

namespace tarvex::players
{

// The round picture of the player forms with a camera badge, and the way to a new photo or avatar.
// It stores nothing: its owner keeps the photo path and avatar id and builds it again with them.
class AvatarPhotoPicker : public QWidget
{
    Q_OBJECT

public:
    struct Options {
        std::optional<QString> photoPath {};
        bool isMale = true;
        // The player whose built-in avatar stands in for a missing photo; none draws a person figure.
        std::optional<QString> seedId {};
        std::optional<QString> avatarId {};
        double diameter = 80.0;
        // A text button under the picture that does the same as a tap on it.
        std::optional<QString> label {};
        // The path of a freshly copied photo.
        std::function<void(const QString& path)> onPhoto {};
        // A chosen avatar id; without it a tap goes straight to picking a photo.
        std::function<void(const QString& avatarId)> onAvatar {};
        // The photo picker is the actions' (none: the desktop's own).
        std::shared_ptr<shell::SystemActions> actions {};
    };

    explicit AvatarPhotoPicker(Options options, QWidget* parent = nullptr);

    // What is drawn: "photo", "avatar" or "figure".
    QString pictureKind() const { return m_kind; }
    // The photo or avatar resource drawn; empty for the figure.
    QString picturePath() const { return m_picturePath; }
    QPushButton* labelButton() const { return m_labelButton; }

    // The tap: the source sheet (with an avatar callback), then the photo picker or the avatar dialog.
    QCoro::Task<> choose();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void pickPhoto();
    QRectF pictureRect() const;

    Options m_options;
    QImage m_picture;
    QString m_kind;
    QString m_picturePath;
    QPushButton* m_labelButton = nullptr;
};

// The control the player forms know as the avatar editor.
using AvatarEditor = AvatarPhotoPicker;

} // namespace tarvex::players
