#pragma once

#include "shell/ui/icon_kit.h"

#include <QColor>
#include <QString>

#include <functional>

class QHBoxLayout;
class QLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tarvex::lane_display
{

// A whole page of the lane display filled with background: its column, without margins or spacing.
QVBoxLayout* lanePageColumn(QWidget* page, const QColor& background);

// The page's top bar: a back arrow named backName, the title named titleName, and at the right the
// trailing widget when there is one.
QHBoxLayout* lanePageTitleBar(QWidget* page, const QString& title, const QString& titleName,
    const QString& backName, std::function<void()> onBack, QWidget* trailing = nullptr);

// Empties a layout that is built anew, rows nested in it included: its widgets leave the tree at once
// and are deleted later, as the control that asked for the rebuild may be one of them.
void dropLayoutContent(QLayout* layout);

// A flat glyph button of a title bar.
QPushButton* lanePageBarButton(
    const QString& glyph, const QString& tooltip, const QString& objectName, QWidget* parent);
// The same button showing the kit's painted sign in white, its tooltip also its accessible name.
QPushButton* lanePageSignButton(
    shell::KitIcon sign, const QString& tooltip, const QString& objectName, QWidget* parent);

} // namespace tarvex::lane_display
