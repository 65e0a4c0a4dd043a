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

namespace tarvex::competition
{

// The choices for one event, as the event dialogs hand them back.
struct EventDraft {
    training::EventType eventType = training::EventType::airRifle10m;
    training::MatchMode matchType = training::MatchMode::match60;
    Gender gender = Gender::men;
    ParticipantCategory category = ParticipantCategory::open;
    RuleSet ruleSet = RuleSet::issf;
    std::optional<QString> matchNumber;
    bool finalsEnabled = false;
};

// A new pending event of the competition from a draft; its id is the time and the draft's index.
CompEvent compEventFromDraft(const QString& competitionId, const EventDraft& draft, int index);

// "Add Events": one event type, rule set and match type, one or both genders and any categories;
// every combination the competition lacks becomes a draft. Stores nothing.
class AddEventsDialog : public QWidget
{
    Q_OBJECT

public:
    AddEventsDialog(QList<CompEvent> existing, bool useIssf40Shot, shell::ModalOverlay* overlay,
        QWidget* parent = nullptr);

    bool isDuplicateEvent(Gender gender, ParticipantCategory category) const;
    int newEventCount() const { return int(drafts().size()); }
    QList<EventDraft> drafts() const;

    void selectEventType(training::EventType type);
    void selectRuleSet(RuleSet ruleSet);
    void selectMatchType(training::MatchMode matchType);
    void toggleGender(Gender gender);
    void toggleCategory(ParticipantCategory category);
    void toggleAllCategories();

    training::MatchMode matchType() const { return m_matchType; }
    const QList<Gender>& genders() const { return m_genders; }
    const QList<ParticipantCategory>& categories() const { return m_categories; }
    QPushButton* addButton() const { return m_add; }
    QLabel* previewTitle() const { return m_previewTitle; }
    QStringList previewLines() const;

private:
    void refresh();

    QList<CompEvent> m_existing;
    bool m_useIssf40Shot;
    training::EventType m_eventType = training::EventType::airRifle10m;
    RuleSet m_ruleSet = RuleSet::issf;
    training::MatchMode m_matchType;
    QList<Gender> m_genders { Gender::men };
    QList<ParticipantCategory> m_categories { ParticipantCategory::open };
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
    EditEventDialog(CompEvent event, shell::ModalOverlay* overlay, QWidget* parent = nullptr);

    EventDraft draft() const;
    QLineEdit* matchNumberField() const { return m_matchNumber; }
    void selectRuleSet(RuleSet ruleSet);
    void selectMatchType(training::MatchMode matchType);
    void selectGender(Gender gender);
    void selectCategory(ParticipantCategory category);

private:
    void refresh();

    CompEvent m_event;
    RuleSet m_ruleSet;
    training::MatchMode m_matchType;
    Gender m_gender;
    ParticipantCategory m_category;
    QLineEdit* m_matchNumber;
    QCheckBox* m_finals;
};

// The dialogs over the window of context; none when cancelled or dismissed.
QCoro::Task<std::optional<QList<EventDraft>>> askForNewEvents(
    QWidget* context, QList<CompEvent> existing, bool useIssf40Shot);
QCoro::Task<std::optional<EventDraft>> askForEventChanges(QWidget* context, CompEvent event);

} // namespace tarvex::competition

Q_DECLARE_METATYPE(tarvex::competition::EventDraft)
