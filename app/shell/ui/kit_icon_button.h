#pragma once

#include "shell/ui/icon_kit.h"

#include <QString>

class QColor;
class QPushButton;
class QWidget;

namespace tarvex::shell
{

// A small flat button showing a kit icon in ink (a row's edit, its red delete) on whatever face it
// sits on; its tooltip names it.
QPushButton* kitIconButton(
    const QString& objectName, KitIcon icon, const QString& toolTip, QWidget* parent, const QColor& ink);

} // namespace tarvex::shell
