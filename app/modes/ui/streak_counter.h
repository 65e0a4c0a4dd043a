#pragma once

#include <QWidget>

class QLabel;

namespace tarvex::modes
{

// A stage challenge's streak as "current/needed" after the kit's painted flame (the range
// machine's fonts draw the flame character in colour or as an empty box); the same view serves the
// lane panels and the solo screen's challenge strip.
class StreakCounter : public QWidget
{
    Q_OBJECT

public:
    explicit StreakCounter(QWidget* parent = nullptr);

    void setStreak(int current, int needed);
    // The face the counter is drawn on: its flame orange kept readable there.
    void setFace(const QColor& face);
    QString text() const;

private:
    QLabel* m_flame = nullptr;
    QLabel* m_label = nullptr;
};

} // namespace tarvex::modes
