#pragma once

#include <QList>
#include <QSet>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace tarvex::range
{

class LaneManager;

// A tool dialog's pick of lanes: "All" (the connected lanes), "None", a
// "Selected: n / m" counter and one chip per lane. It owns no selection: the
// dialog holds the set, gives it back with setSelected, and gets every change
// as a complete new set.
class LaneSelectionBar : public QWidget
{
    Q_OBJECT

public:
    using OnChanged = std::function<void(const QSet<int>& selected)>;

    LaneSelectionBar(LaneManager& lanes, QSet<int> selected, OnChanged onChanged, QString emptyText,
        QWidget* parent = nullptr);

    void setSelected(QSet<int> selected);
    QString counterText() const;
    QPushButton* chip(int lane) const;
    QPushButton* allButton() const { return m_all; }
    QPushButton* noneButton() const { return m_none; }
    bool showsEmptyText() const;

private:
    void rebuild();

    LaneManager& m_lanes;
    QSet<int> m_selected;
    OnChanged m_onChanged;
    QString m_emptyText;
    QPushButton* m_all;
    QPushButton* m_none;
    QLabel* m_counter;
    QWidget* m_chips;
    QLabel* m_empty;
};

} // namespace tarvex::range
