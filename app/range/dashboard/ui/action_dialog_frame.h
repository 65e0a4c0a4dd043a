#pragma once

#include <QString>

class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace tarvex::range
{

// The content of an action dialog: a column with the dialogs' margins and spacing, then (once
// added) a right-aligned row for the buttons.
struct ActionDialogFrame {
    QWidget* content = nullptr;
    QVBoxLayout* layout = nullptr;
    QHBoxLayout* buttons = nullptr;
};

ActionDialogFrame actionDialogFrame(const QString& objectName, int minimumWidth = 360);
// The button row at the column's current end.
void addActionDialogButtons(ActionDialogFrame& frame);

} // namespace tarvex::range
