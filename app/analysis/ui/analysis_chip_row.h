#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;

namespace tarvex::analysis
{

// A horizontally scrolling row of chips, one highlighted; a tap reports the chip's place, also when
// the chip is already the highlighted one.
class AnalysisChipRow : public QWidget
{
    Q_OBJECT

public:
    AnalysisChipRow(const QString& name, const QStringList& labels, int selected,
        std::function<void(int index)> chosen, QWidget* parent = nullptr);

    QPushButton* chip(int index) const { return m_chips.value(index); }
    int selected() const { return m_selected; }

private:
    QList<QPushButton*> m_chips;
    int m_selected = 0;
};

} // namespace tarvex::analysis
