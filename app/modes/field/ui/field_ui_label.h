#pragma once

#include <QLabel>
#include <QString>

namespace tarvex::field
{

// A label of the field pages on its parent's background, with an object name when a key is given.
QLabel* fieldUiLabel(const QString& text, const QString& style, const QString& key = {});

} // namespace tarvex::field
