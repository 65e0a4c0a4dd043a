#pragma once

#include <QString>
#include <QWidget>

namespace tarvex::range::finals_ui
{

// A style sheet set again re-polishes the widget: the console's redraws of every second leave
// unchanged ones alone.
inline void restyle(QWidget* widget, const QString& sheet)
{
    if (widget->styleSheet() != sheet) {
        widget->setStyleSheet(sheet);
    }
}

} // namespace tarvex::range::finals_ui
