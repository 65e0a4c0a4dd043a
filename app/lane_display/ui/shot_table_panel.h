#pragma once

#include "training/shot.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QScrollArea;

namespace tarvex::lane_display
{

class ShotTableRows;

// The narrow column beside the target: the shots newest first with number,
// score and direction, and the statistics under them.
class ShotTablePanel : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        QList<training::Shot> shots;
        QString title = QStringLiteral("MATCH SHOTS");
        bool decimalDisplay = false;
        double scale = 1.0;
    };

    struct Row {
        QString number;
        QString score;
        QColor colour;
        bool bold = false;
        // Degrees, clockwise on screen.
        double arrowDegrees = 0.0;
    };

    explicit ShotTablePanel(QWidget* parent = nullptr);

    void setInputs(Inputs inputs);

    QList<Row> rows() const;
    QString titleText() const;
    QString countText() const;
    bool showsEmptyState() const;
    // "Last Shot", "Total", "Average", "Windage", "Elevation", "Max Spread", "Mean Radius".
    QString statistic(const QString& label) const;

    static Row rowFor(const training::Shot& shot, int number, bool decimalDisplay);

private:
    Inputs m_inputs;
    QLabel* m_title;
    QLabel* m_count;
    QWidget* m_empty;
    QScrollArea* m_scroll;
    ShotTableRows* m_rows;
    QHash<QString, QLabel*> m_stats;
};

} // namespace tarvex::lane_display
