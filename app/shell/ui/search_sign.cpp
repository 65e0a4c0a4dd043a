/*
 * Adds a leading search icon to a line edit as an action that the field owns; the shorter overload
 * forwards with the theme's muted ink.
 */
#include "shell/ui/search_sign.h"

#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"

#include <QAction>
#include <QLineEdit>

namespace tarvex::shell
{

QAction* addSearchSign(QLineEdit* field)
{
    return addSearchSign(field, palette::textMuted);
}

QAction* addSearchSign(QLineEdit* field, const QColor& ink)
{
    QAction* sign = field->addAction(kitIcon(KitIcon::search, ink, 18), QLineEdit::LeadingPosition);
    sign->setObjectName(QStringLiteral("searchSign"));
    return sign;
}

} // namespace tarvex::shell
