#pragma once

#include "platform/json.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace tarvex::target
{

class LedLevelPanel;

// The solo screen's LED brightness sheet for its one target: 1 % steps and the levels Off, Low,
// Mid, High and Max. A chosen level goes to the target (100 as 99), into the target log, and to
// the level-chosen callback, which stores it; without a target nothing can be chosen.
class SoloLedSheet : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        bool connected = false;
        std::function<void(const Json&)> send;
        std::function<void(const QString&)> log;
        int startLevel = 75;
        std::function<void(int level)> onLevelChosen;
    };

    explicit SoloLedSheet(Inputs inputs, QWidget* parent = nullptr);

    LedLevelPanel* levels() const { return m_levels; }
    void applyLevel(int level);

Q_SIGNALS:
    void doneClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    // The title's sign in the title's ink, which the sheet takes from its theme after it is made.
    void paintTitleSign();

    Inputs m_inputs;
    LedLevelPanel* m_levels;
    QLabel* m_titleSign = nullptr;
};

} // namespace tarvex::target
