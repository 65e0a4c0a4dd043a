#pragma once

#include "training/discipline_enums.h"

#include <QList>
#include <QWidget>

class QGridLayout;
class QLabel;

namespace tarvex::solo
{

// How far each position of a three-positions match has got: one column each for kneeling, prone
// and standing (letter, bar and count) and the total line ("25 / 60 shots").
class Rifle3PProgressPanel : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        training::RiflePosition currentPosition = training::RiflePosition::kneeling;
        int shotsInPosition = 0;
        int totalMatchShots = 0;
        bool isInitialSighting = true;
        int targetShotsPerPosition = 20;
    };
    // What one column shows.
    struct Column {
        int shots = 0;
        bool done = false;
        bool active = false;
        bool operator==(const Column&) const = default;
    };

    explicit Rifle3PProgressPanel(const Inputs& inputs, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    // Kneeling, prone and standing.
    static QList<Column> columnsFor(const Inputs& inputs);
    QString totalText() const;
    QStringList countTexts() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Inputs m_inputs;
    QList<Column> m_columns;
    QList<QLabel*> m_letters;
    QList<QLabel*> m_done;
    QGridLayout* m_grid = nullptr;
    QList<QLabel*> m_counts;
    QLabel* m_total;
};

} // namespace tarvex::solo
