#pragma once

#include "competition/competition_records.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::range::contest
{

// The choices for one event, as the event dialogs hand them back.
struct EventDraft {
    training::EventType eventType = training::EventType::airRifle10m;
    training::MatchMode matchType = training::MatchMode::match60;
    competition::Gender gender = competition::Gender::men;
    competition::ParticipantCategory category = competition::ParticipantCategory::open;
    competition::RuleSet ruleSet = competition::RuleSet::issf;
    std::optional<QString> matchNumber;
    bool finalsEnabled = false;
};

// A new pending event of the competition from a draft; its id is the time and the draft's index.
competition::CompEvent compEventFromDraft(const QString& competitionId, const EventDraft& draft, int index);

// "Add Events": one event type, rule set and match type, one or both genders and any categories;
// every combination the competition lacks becomes a draft. Stores nothing.
class AddEventsDialog : public QWidget
{
    Q_OBJECT

public:
    AddEventsDialog(QList<competition::CompEvent> existing, bool useIssf40Shot, shell::ModalOverlay* overlay,
        QWidget* parent = nullptr);

    bool isDuplicateEvent(competition::Gender gender, competition::ParticipantCategory category) const;
    int newEventCount() const { return int(drafts().size()); }
    QList<EventDraft> drafts() const;

    void selectEventType(training::EventType type);
    void selectRuleSet(competition::RuleSet ruleSet);
    void selectMatchType(training::MatchMode matchType);
    void toggleGender(competition::Gender gender);
    void toggleCategory(competition::ParticipantCategory category);
    void toggleAllCategories();

    training::MatchMode matchType() const { return m_matchType; }
    const QList<competition::Gender>& genders() const { return m_genders; }
    const QList<competition::ParticipantCategory>& categories() const { return m_categories; }
    QPushButton* addButton() const { return m_add; }
    QLabel* previewTitle() const { return m_previewTitle; }
    QStringList previewLines() const;

private:
    void refresh();

    QList<competition::CompEvent> m_existing;
    bool m_useIssf40Shot;
    training::EventType m_eventType = training::EventType::airRifle10m;
    competition::RuleSet m_ruleSet = competition::RuleSet::issf;
    training::MatchMode m_matchType;
    QList<competition::Gender> m_genders { competition::Gender::men };
    QList<competition::ParticipantCategory> m_categories { competition::ParticipantCategory::open };
    QCheckBox* m_finals;
    QPushButton* m_allCategories;
    QWidget* m_preview;
    QLabel* m_previewTitle;
    QLabel* m_previewText;
    QPushButton* m_add;
};

// "Edit <code>": the match number, rule set, match type, gender, category and finals of one event.
class EditEventDialog : public QWidget
{
    Q_OBJECT

public:
    EditEventDialog(competition::CompEvent event, shell::ModalOverlay* overlay, QWidget* parent = nullptr);

    EventDraft draft() const;
    QLineEdit* matchNumberField() const { return m_matchNumber; }
    void selectRuleSet(competition::RuleSet ruleSet);
    void selectMatchType(training::MatchMode matchType);
    void selectGender(competition::Gender gender);
    void selectCategory(competition::ParticipantCategory category);

private:
    void refresh();

    competition::CompEvent m_event;
    competition::RuleSet m_ruleSet;
    training::MatchMode m_matchType;
    competition::Gender m_gender;
    competition::ParticipantCategory m_category;
    QLineEdit* m_matchNumber;
    QCheckBox* m_finals;
};

// The dialogs over the window of context; none when cancelled or dismissed.
QCoro::Task<std::optional<QList<EventDraft>>> askForNewEvents(
    QWidget* context, QList<competition::CompEvent> existing, bool useIssf40Shot);
QCoro::Task<std::optional<EventDraft>> askForEventChanges(QWidget* context, competition::CompEvent event);

} // namespace tarvex::range::contest

Q_DECLARE_METATYPE(tarvex::range::contest::EventDraft)
