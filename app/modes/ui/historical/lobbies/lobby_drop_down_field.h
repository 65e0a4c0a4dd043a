#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <functional>

class QPushButton;

namespace tarvex::historical
{

// One entry of a lobby's drop-down field: its symbol in its colour, its name in bold and a line
// under it in its own colour.
struct LobbyDropDownRow {
    QString key;
    QString icon;
    QColor iconColour;
    QString name;
    QString line;
    QColor lineColour;
};

// A lobby's framed drop-down field, named key: closed, the chosen entry's symbol in its colour, its
// text and a chevron; a tap pops up one row per entry (key + "Row_" + the row's key) and choosing a
// row closes the popup and hands the row's key to chosen. Field and popup are drawn on the lobby's
// dark face, where the coloured symbols and the white and grey texts read.
QPushButton* lobbyDropDownField(const QString& key, const QString& icon, const QColor& iconColour,
    const QString& text, const QList<LobbyDropDownRow>& rows, std::function<void(const QString&)> chosen);

} // namespace tarvex::historical
