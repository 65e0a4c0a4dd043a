#pragma once

#include "competition/competition_records.h"
#include "range/competition_ui/competition_ui_support.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QStringList>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::range::contest
{

// What "Add" or "Save" hands back: the athlete, the disciplines chosen and the rule set ("issf"/"nr").
struct PlayerFormResult {
    competition::CompPlayer player;
    QList<training::EventType> eventTypes;
    QString ruleSet;
};

// The categories an athlete of that automatic category may also enter, their own first.
QList<competition::ParticipantCategory> offeredCategories(std::optional<competition::ParticipantCategory> automatic);

// Adds an athlete to a competition or edits one; while editing, every change of a discipline, a
// category, Para or Deaf re-syncs the athlete's registrations at once.
class CompPlayerFormDialog : public QWidget
{
    Q_OBJECT

public:
    CompPlayerFormDialog(CompetitionUiServices services, QString competitionId,
        std::optional<competition::CompPlayer> player, shell::ModalOverlay* overlay, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    bool isSyncing() const { return m_syncing; }
    const std::optional<QDateTime>& dateOfBirth() const { return m_dob; }
    std::optional<competition::ParticipantCategory> automaticCategory() const { return m_automatic; }
    const QList<competition::ParticipantCategory>& chosenCategories() const { return m_categories; }
    const QList<training::EventType>& chosenEventTypes() const { return m_eventTypes; }
    const QSet<QString>& registeredEventIds() const { return m_registered; }
    QString autoCategoryHintText() const;

    void toggleEventType(training::EventType type);
    void toggleCategory(competition::ParticipantCategory category);
    void setPara(bool on);
    void setDeaf(bool on);
    QCoro::Task<> pickDateOfBirth();
    QCoro::Task<> syncRegistrations();
    // The result, or none after a refusal (shown in the snack bar).
    std::optional<PlayerFormResult> submitPlayerForm();

Q_SIGNALS:
    void loaded();

private:
    QCoro::Task<> load();
    void applyAgeText();
    void recalculateCategory();
    void refresh();
    void rebuildRegistrations();
    QLineEdit* field(const QString& objectName, const QString& label, const QString& text, QVBoxLayout* into);

    CompetitionUiServices m_services;
    QString m_competitionId;
    std::optional<competition::CompPlayer> m_player;
    shell::ModalOverlay* m_overlay;
    QLineEdit* m_name;
    QLineEdit* m_bib;
    QLineEdit* m_nrai;
    QLineEdit* m_age;
    QLineEdit* m_club;
    QLineEdit* m_district;
    QLineEdit* m_state;
    QLineEdit* m_mobile;
    QLineEdit* m_email;
    QPushButton* m_male;
    QPushButton* m_female;
    QPushButton* m_dobBox;
    QLabel* m_autoBox;
    QCheckBox* m_para;
    QCheckBox* m_deaf;
    QLabel* m_hint;
    QWidget* m_categorySection;
    QLabel* m_categoryCount;
    QWidget* m_categoryChips;
    QLabel* m_lockedLine;
    QWidget* m_registrationSection;
    QLabel* m_registrationCount;
    QVBoxLayout* m_registrationRows;
    bool m_isMale = true;
    std::optional<QDateTime> m_dob;
    QList<training::EventType> m_eventTypes;
    QString m_ruleSet = QStringLiteral("issf");
    QList<competition::ParticipantCategory> m_categories;
    std::optional<competition::ParticipantCategory> m_automatic;
    QList<competition::CompEvent> m_events;
    QSet<QString> m_registered;
    bool m_loading = true;
    bool m_syncing = false;
};

QCoro::Task<std::optional<PlayerFormResult>> askForPlayer(QWidget* context, CompetitionUiServices services,
    QString competitionId, std::optional<competition::CompPlayer> player);

} // namespace tarvex::range::contest

Q_DECLARE_METATYPE(tarvex::range::contest::PlayerFormResult)
