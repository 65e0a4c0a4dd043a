#pragma once

#include "modes/academy/academy_modes.h"

#include <QWidget>

#include <functional>

class QGridLayout;

namespace tarvex::academy
{

// The desktop hub's tiles, in entry order: 4 columns from 1100 pixels of width, 2 from 640,
// otherwise 1; tiles 172 pixels high (128 in one column). A disabled tile is faded and inert.
class AcademyModeGrid : public QWidget
{
    Q_OBJECT

public:
    AcademyModeGrid(QList<AcademyModeEntry> entries, std::function<void(const QString&)> open,
        std::function<void(const QString&)> explain, QWidget* parent = nullptr);

    static int columnsFor(int width);
    int columnCount() const { return m_columns; }
    QWidget* tile(const QString& key) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut(int columns);

    QList<AcademyModeEntry> m_entries;
    QList<QWidget*> m_tiles;
    QGridLayout* m_grid;
    int m_columns = 0;
};

} // namespace tarvex::academy
