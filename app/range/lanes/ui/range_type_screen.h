#pragma once

#include "shell/range_type.h"
#include "shell/ui/tappable_card.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace tarvex::shell
{
class AppSettingsRepository;
}

namespace tarvex::range
{

class ControllerService;

// One range type: its symbol, label, distance and first events; outlined in its accent when chosen.
class RangeTypeCard : public shell::TappableCard
{
    Q_OBJECT

public:
    RangeTypeCard(
        shell::RangeType type, std::function<void(shell::RangeType)> onTap, QWidget* parent = nullptr);

    shell::RangeType rangeType() const { return m_type; }
    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }
    // The event lines shown under "Events:", the further-events line last when there is one.
    QStringList eventLines() const;
    void activate() override;

    static QColor accent(shell::RangeType type);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    shell::RangeType m_type;
    std::function<void(shell::RangeType)> m_onTap;
    bool m_chosen = false;
    bool m_pressed = false;
    QList<QLabel*> m_eventLabels;
    // The chosen card's kit check and its "Selected", shown together.
    QWidget* m_selected;
};

// The first step into range operations: which range this controller manages, then the controller
// PIN, then the range-use chooser.
class RangeTypeScreen : public QWidget
{
    Q_OBJECT

public:
    // Every tap goes to the controller the screen is handed; without one the choice is still saved.
    RangeTypeScreen(std::shared_ptr<ControllerService> controller,
        std::shared_ptr<shell::AppSettingsRepository> settings, QWidget* parent = nullptr);
    ~RangeTypeScreen() override;

    std::optional<shell::RangeType> chosenRange() const { return m_chosen; }
    QList<RangeTypeCard*> cards() const { return m_cards; }
    QPushButton* continueButton() const { return m_continue; }

    void choose(shell::RangeType type);
    // Asks for the PIN and saves; finishes when the screen moved on, stayed or went away.
    QCoro::Task<void> continueToRange();

private:
    void goBack();
    // A machine whose controller set-up is stored is not asked its range type again: its stored
    // range is taken and only the PIN is asked. A cancelled PIN shows the choice.
    QCoro::Task<void> openStoredSetUp();
    void showChoice(bool shown);

    std::shared_ptr<ControllerService> m_controller;
    std::shared_ptr<shell::AppSettingsRepository> m_settings;
    std::optional<shell::RangeType> m_chosen;
    bool m_continuing = false;
    QToolButton* m_back;
    QLabel* m_question = nullptr;
    QList<RangeTypeCard*> m_cards;
    QPushButton* m_continue;
};

} // namespace tarvex::range
