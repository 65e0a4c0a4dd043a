#pragma once

#include "target/ui/target_display_panel.h"
#include "training/shot.h"

#include <QList>
#include <QWidget>

#include <optional>

class QLabel;

namespace tarvex::solo
{

// The narrow list beside the target: a row per shot of the page on show and a
// summary below; the score form, or the spread form of DI Vedevu. The target
// display builds a new one when its page changes; a shot added to the page
// adds its row in place.
class ShotTable : public QWidget, public target::TargetDisplayPanel
{
    Q_OBJECT

public:
    struct Inputs {
        QList<training::Shot> shots;
        bool spreadMode = false;
        bool showFocus = false;
        // The headband focus of each shot, parallel to shots.
        QList<std::optional<double>> focusLevels {};
        bool compact = false;
        double scale = 1.0;
    };

    explicit ShotTable(Inputs inputs, QWidget* parent = nullptr);

    // Takes shots that continue the ones shown (the same rows and more) in place.
    bool showShots(const QList<training::Shot>& shots) override;

    const Inputs& inputs() const { return m_inputs; }
    QStringList columnHeaders() const;
    // The cell texts of a row, left to right (the direction cell is empty).
    QStringList rowTexts(int row) const;
    int rowCount() const;
    // The summary value under a label; empty when the row is not shown.
    QString summaryValue(const QString& label) const;
    bool isRowBold(int row) const;

private:
    struct Column {
        QString header;
        double width;
    };
    QList<Column> columns() const;
    QWidget* buildRow(int row, QWidget* parent);

    Inputs m_inputs;
    QWidget* m_rows;
    QList<QLabel*> m_summaryValues;
    QStringList m_summaryLabels;
};

} // namespace tarvex::solo
