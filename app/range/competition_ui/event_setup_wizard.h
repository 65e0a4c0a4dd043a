#pragma once

#include "competition/competition_records.h"
#include "range/competition_ui/competition_ui_support.h"

#include <QCoroTask>
#include <QList>
#include <QSet>

#include <utility>

class QCheckBox;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace tarvex::range::contest
{

using EventPair = std::pair<training::EventType, competition::Gender>;

// Two steps: the ranges the competition uses, then the genders of every discipline of those ranges;
// one open-category event per ticked pair. True after a creation.
class EventSetupWizard : public CompetitionResultScreen
{
    Q_OBJECT

public:
    EventSetupWizard(CompetitionUiServices services, competition::Competition competition, QList<competition::CompEvent> existing,
        QWidget* parent = nullptr);

    int step() const { return m_step; }
    CompetitionTitleBar* titleBar() const { return m_bar; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* createButton() const { return m_create; }
    QPushButton* rangeCard(int distance) const;
    // The check box of a pair on the events step; null while its range is not shown.
    QCheckBox* pairBox(training::EventType type, competition::Gender gender) const;
    const QSet<int>& selectedRanges() const { return m_ranges; }
    const QList<EventPair>& pickedPairs() const { return m_picked; }
    bool isCreating() const { return m_creating; }

    void toggleRange(int distance);
    void goToEventStep();
    void goToRangeStep();
    void toggleEventGender(training::EventType type, competition::Gender gender, bool ticked);
    QCoro::Task<> createPickedEvents();

private:
    void rebuildEventStep();
    void refresh();

    CompetitionUiServices m_services;
    competition::Competition m_competition;
    bool m_hadEvents;
    QList<EventPair> m_existing;
    QSet<int> m_ranges;
    QList<EventPair> m_picked;
    int m_step = 0;
    bool m_creating = false;
    CompetitionTitleBar* m_bar;
    QStackedWidget* m_pages;
    QList<QPushButton*> m_rangeCards;
    QPushButton* m_next;
    QWidget* m_eventList;
    QVBoxLayout* m_eventLayout;
    QPushButton* m_create;
};

} // namespace tarvex::range::contest
