#pragma once

#include "platform/json.h"

#include <QString>
#include <QTest>
#include <QtCore/qfloat16.h>

// QCOMPARE of two Json values, shown as their JSON text when they differ.
namespace QTest
{
inline bool qCompare(const tarvex::Json& actual, const tarvex::Json& expected, const char* actualText,
    const char* expectedText, const char* file, int line)
{
    return qCompare(QString::fromStdString(actual.dump()), QString::fromStdString(expected.dump()),
        actualText, expectedText, file, line);
}
} // namespace QTest
