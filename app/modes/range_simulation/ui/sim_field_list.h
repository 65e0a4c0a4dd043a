#pragma once

#include "modes/range_simulation/field_standings.h"

#include <QWidget>

class QVBoxLayout;

namespace tarvex::simulation
{

// Every lane with a shooter in field order: position, a dot for a real shooter, name, nation,
// score and match shots.
class SimFieldList : public QWidget
{
    Q_OBJECT

public:
    explicit SimFieldList(QWidget* parent = nullptr);
    void showRows(const QList<FieldStandingRow>& rows, bool decimal);

private:
    QVBoxLayout* m_rows = nullptr;
};

} // namespace tarvex::simulation
