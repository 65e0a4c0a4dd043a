#pragma once

#include <QFrame>
#include <QString>

class QGridLayout;
class QLabel;

namespace tarvex::match_report
{

// A titled card of label and value rows; a value's label is named "reportValue_<label>".
class ReportSectionCard : public QFrame
{
    Q_OBJECT

public:
    ReportSectionCard(const QString& title, bool dark, QWidget* parent = nullptr);

    // The value, and below it a smaller secondary line when one is given.
    QLabel* addRow(const QString& label, const QString& value, const QString& secondary = {});

private:
    QGridLayout* m_rows = nullptr;
    int m_count = 0;
};

} // namespace tarvex::match_report
