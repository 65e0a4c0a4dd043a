#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::players
{

// "av_00" to "av_31", in order.
QStringList builtInAvatarIds();
bool isBuiltInAvatarId(const std::optional<QString>& id);
// 8 columns on a screen at least 700 logical pixels wide, else 4.
int avatarGridColumns(int screenWidth);

// "Choose an avatar": the 32 built-in avatars in a grid, the current one ringed in green. Tapping one
// closes the dialog with its id; "Cancel" closes it with none.
class AvatarChooserDialog : public QWidget
{
    Q_OBJECT

public:
    AvatarChooserDialog(shell::ModalOverlay* overlay, const std::optional<QString>& current, int screenWidth,
        QWidget* parent = nullptr);

    int columns() const { return m_columns; }
    // The ringed avatar's id, none when no cell is ringed.
    std::optional<QString> ringedId() const { return m_ringed; }

private:
    int m_columns;
    std::optional<QString> m_ringed;
};

// Opens the dialog over the window of context; the chosen id, none when cancelled or dismissed.
QCoro::Task<std::optional<QString>> showAvatarPicker(QWidget* context, std::optional<QString> current);

} // namespace tarvex::players
