/*
 * Builds a button that looks like a closed drop-down and the popup menu belonging to it. Every row
 * is a button of its own wrapped in a widget action; its click closes the menu and passes the
 * row's key to the caller's function. The closed face is laid out once from the arguments, and a
 * choice does not change it here.
 */
#include "modes/ui/historical/lobbies/lobby_drop_down_field.h"

#include "modes/ui/historical/lane/lane_chooser_frame.h"
#include "modes/ui/historical/lobbies/opponent_lobby_frame.h"
#include "shell/readable_ink.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace tarvex::historical
{

namespace
{

// White with " font-weight: bold;" gives "color: #ffffff; font-weight: bold;". name() leaves out
// the alpha, so a translucent colour comes out opaque.
QString dropDownTextStyle(const QColor& colour, const QString& more = {})
{
    return QStringLiteral("color: %1;%2").arg(colour.name(), more);
}

// The same colour as #161B22 in the style sheets below; the signs' contrast is worked out against
// it, so change them together.
const QColor kDropDownFace(0x16, 0x1B, 0x22);

QLabel* dropDownSign(shell::KitIcon sign, const QColor& colour, const QString& name)
{
    QLabel* label = LaneChooserFrame::addSign(nullptr, sign, 22, shell::readableInkOn(colour, kDropDownFace));
    label->setObjectName(name);
    return label;
}

} // namespace

// The key also goes into the style sheet as an id selector, so it must be a valid name there,
// without spaces or dots. With the key "tier" the parts are called "tierText", "tierMenu" and so
// on.
QPushButton* lobbyDropDownField(const QString& key, std::optional<shell::KitIcon> sign,
    const QColor& iconColour, const QString& text, const QList<LobbyDropDownRow>& rows,
    std::function<void(const QString&)> chosen)
{
    auto* field = new QPushButton;
    field->setObjectName(key);
    field->setMinimumHeight(44);
    // The style's orange button face would put the white text and the coloured symbol on orange.
    field->setStyleSheet(QStringLiteral("QPushButton#%1 { background: #161B22; border: 1px solid #30363D;"
                                        " border-radius: 8px; }"
                                        " QPushButton#%1:hover { background: #1F2630; }")
                             .arg(key));
    auto* closed = new QHBoxLayout(field);
    if (sign) {
        closed->addWidget(dropDownSign(*sign, iconColour, key + QStringLiteral("Icon")));
    }
    closed->addWidget(lobbyLabel(text, key + QStringLiteral("Text"), dropDownTextStyle(Qt::white)), 1);
    closed->addWidget(
        lobbyLabel(QStringLiteral("▾"), key + QStringLiteral("Chevron"), dropDownTextStyle(Qt::white)));

    auto* menu = new QMenu(field);
    menu->setObjectName(key + QStringLiteral("Menu"));
    menu->setStyleSheet(QStringLiteral("QMenu { background: #161B22; border: 1px solid #30363D; }"));
    // One function object serves all rows, each click handler holding a share in it.
    auto shared = std::make_shared<std::function<void(const QString&)>>(std::move(chosen));
    for (const LobbyDropDownRow& entry : rows) {
        auto* row = new QPushButton;
        row->setObjectName(key + QStringLiteral("Row_") + entry.key);
        row->setFlat(true);
        row->setMinimumHeight(48);
        row->setStyleSheet(
            QStringLiteral("QPushButton { background: #161B22; border: none; text-align: left; }"
                           " QPushButton:hover { background: #21262D; }"));
        auto* layout = new QHBoxLayout(row);
        layout->addWidget(dropDownSign(entry.sign, entry.iconColour, key + QStringLiteral("RowIcon")));
        auto* texts = new QVBoxLayout;
        texts->addWidget(lobbyLabel(entry.name, key + QStringLiteral("RowName"),
            dropDownTextStyle(Qt::white, QStringLiteral(" font-weight: bold;"))));
        texts->addWidget(lobbyLabel(
            entry.line, key + QStringLiteral("RowDescription"), dropDownTextStyle(entry.lineColour)));
        layout->addLayout(texts, 1);
        // A button's own size ignores the labels laid out on it: without this the popup was a
        // strip of 89 pixels that cut every row after its first letters.
        row->setMinimumSize(row->minimumSize().expandedTo(layout->sizeHint()));
        auto* action = new QWidgetAction(menu);
        action->setDefaultWidget(row);
        menu->addAction(action);
        const QString rowKey = entry.key;
        // The click goes to the embedded button and not to the menu, so the menu has to be closed
        // by hand. That comes first, and the menu is not touched after the caller's function has
        // run.
        QObject::connect(row, &QPushButton::clicked, field, [menu, shared, rowKey] {
            menu->close();
            (*shared)(rowKey);
        });
    }
    // A popup rather than a nested event loop, so the lobby goes on with its loads meanwhile.
    // As wide as the field it drops from.
    QObject::connect(field, &QPushButton::clicked, menu, [field, menu] {
        // Read at each click, since the field's width is only settled by its layout and may change
        // later.
        menu->setMinimumWidth(field->width());
        menu->popup(field->mapToGlobal(QPoint(0, field->height())));
    });
    return field;
}

} // namespace tarvex::historical
