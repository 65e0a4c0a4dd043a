#pragma once

#include "shell/ui/icon_kit.h"

#include <QColor>
#include <QFrame>

class QLabel;

namespace tarvex::field
{

enum class FieldResultFlow { lane, training };

// One figure of a field result page's summary card: the kit's painted sign and the value in the tile's
// colour over a small grey label, faintly filled and framed in that colour.
class FieldResultStatTile : public QFrame
{
    Q_OBJECT

public:
    FieldResultStatTile(const QColor& colour, shell::KitIcon sign, const QString& label, const QString& value,
        FieldResultFlow flow, QWidget* parent = nullptr);

    QString value() const;
    QString label() const;
    QColor colour() const { return m_colour; }
    shell::KitIcon sign() const { return m_sign; }

private:
    QColor m_colour;
    shell::KitIcon m_sign;
    QLabel* m_value = nullptr;
    QLabel* m_label = nullptr;
};

} // namespace tarvex::field
