#pragma once

#include <QColor>
#include <QString>

// The dark theme of the field result pages and their dialogs.
namespace tarvex::field::palette
{

inline const QColor page { 0x12, 0x12, 0x12 };
inline const QColor card { 0x1E, 0x1E, 0x1E };
inline const QColor border { 0x2C, 0x2C, 0x2C };
inline const QColor amber { 0xFF, 0xB3, 0x00 };
inline const QColor brightGold { 0xFF, 0xD7, 0x00 };
inline const QColor silver { 0xC0, 0xC0, 0xC0 };
inline const QColor bronze { 0xCD, 0x7F, 0x32 };
inline const QColor blue { 0x21, 0x96, 0xF3 };
inline const QColor green { 0x4C, 0xAF, 0x50 };
inline const QColor deepGreen { 0x1B, 0x3A, 0x1F };
inline const QColor deeperGreen { 0x10, 0x26, 0x14 };
inline const QColor red { 0xEF, 0x53, 0x50 };
inline const QColor orange { 0xFF, 0x98, 0x00 };
inline const QColor grey { 0x9E, 0x9E, 0x9E };
// The quieter grey of the tables (series, nations) still reads at 4.5 : 1 on the cards.
inline const QColor dimGrey { 0x8A, 0x8A, 0x8A };
inline const QColor nearWhite { 0xEE, 0xEE, 0xEE };
inline const QColor white { 0xFF, 0xFF, 0xFF };

// "rgba(r, g, b, a)" of the colour at the strength.
inline QString rgba(const QColor& colour, double strength)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(QString::number(strength, 'f', 2));
}

} // namespace tarvex::field::palette
