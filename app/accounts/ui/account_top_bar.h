#pragma once

#include <QString>

class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tarvex::accounts
{

// The account screens' top bar: a back arrow and the bold title, added to the screen's layout.
// The caller connects the arrow.
QPushButton* addAccountTopBar(
    QWidget* screen, QVBoxLayout* layout, const QString& title, const QString& backName);

} // namespace tarvex::accounts
