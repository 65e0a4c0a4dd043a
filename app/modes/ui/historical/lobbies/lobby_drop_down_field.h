#pragma once

#include "shell/ui/icon_kit.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QPushButton;

namespace tarvex::historical
{

// One entry of a lobby's drop-down field: its painted sign in its colour, its name in bold and a
// line under it in its own colour.
struct LobbyDropDownRow {
    QString key;
    shell::KitIcon sign;
    QColor iconColour;
    QString name;
    QString line;
    QColor lineColour;
};

// A lobby's framed drop-down field, named key: closed, the chosen entry's sign in its colour (none
// before a choice), its text and a chevron; a tap pops up one row per entry (key + "Row_" + the
// row's key) and choosing a row closes the popup and hands the row's key to chosen. Field and popup
// are drawn on the lobby's dark face, where the signs in their colours, brightened as far as it
// takes, and the white and grey texts read. The signs are the kit's painted ones (key + "Icon",
// key + "RowIcon", their kitSign property the sign): the range machine's fonts draw the picture
// characters in colour or as empty boxes.
QPushButton* lobbyDropDownField(const QString& key, std::optional<shell::KitIcon> sign,
    const QColor& iconColour, const QString& text, const QList<LobbyDropDownRow>& rows,
    std::function<void(const QString&)> chosen);

} // namespace tarvex::historical
