#pragma once

#include "platform/json.h"

#include <QStringList>

namespace tarvex::test
{

// The object's keys in their order.
inline QStringList jsonKeys(const Json& object)
{
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it) {
        keys.append(QString::fromStdString(it.key()));
    }
    return keys;
}

} // namespace tarvex::test
