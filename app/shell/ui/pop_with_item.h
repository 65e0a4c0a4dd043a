#pragma once

#include <QVariant>

class QWidget;

namespace tarvex::shell
{

// The tap action of a picker row: closes the innermost open route around the
// row (its dialog or sheet) with the row's item, so whoever opened the
// picker gets the item back. Outside a dialog or sheet it pops the row's
// screen. False when there was nothing to close.
bool popWithItem(QWidget* context, const QVariant& item);

} // namespace tarvex::shell
