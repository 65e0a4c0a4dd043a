/*
 * Declares the form that creates or edits a competition, together with a small editor for lists of
 * names that the form holds twice, once for range officers and once for the jury. The optional
 * competition given to the constructor tells the two jobs apart. Text is held in Qt input widgets,
 * while dates, logo and name lists are held as plain values beside them. formCompetition returns
 * the whole as one record.
 */
#pragma once

#include "competition/competition_records.h"
#include "range/competition_ui/competition_ui_support.h"

#include <QCoroTask>
#include <QStringList>

#include <optional>

// Named only, because the classes below hold pointers to them. The full Qt headers are needed
// where these widgets are made or used.
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tarvex::range::contest
{

// Up to ten names of officials, one field each; hands the trimmed, non-empty names on every change.
class OfficialNamesEditor : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxFields = 10;
    static constexpr int kMaxLength = 100;

    OfficialNamesEditor(const QString& prefix, const QString& title, const QString& help, const QString& hint,
        const QString& addLabel, const QStringList& names, QWidget* parent = nullptr);

    QStringList names() const;
    QList<QLineEdit*> fields() const { return m_fields; }
    QPushButton* addButton() const { return m_add; }
    void removeField(int index);

Q_SIGNALS:
    // Carries the whole list rather than the one name that changed, so a receiver can replace its
    // copy without merging.
    void namesChanged(const QStringList& names);

private:
    void addField(const QString& text);
    void refresh();

    QString m_prefix;
    QString m_hint;
    QVBoxLayout* m_rows;
    QList<QLineEdit*> m_fields;
    QPushButton* m_add;
};

// Creates a competition (no competition given) or edits one; true after a save.
class CompetitionFormScreen : public CompetitionResultScreen
{
    Q_OBJECT

public:
    CompetitionFormScreen(
        CompetitionUiServices services, std::optional<competition::Competition> editing, QWidget* parent = nullptr);

    QCoro::Task<> saveCompetition();
    // start selects the date that is asked for: true for the start, false for the end.
    QCoro::Task<> pickCompetitionDate(bool start);
    void pickCompetitionLogo();

    CompetitionTitleBar* titleBar() const { return m_bar; }
    bool isSaving() const { return m_saving; }
    QLineEdit* nameField() const { return m_name; }
    QLabel* nameError() const { return m_nameError; }
    QPushButton* saveButton() const { return m_save; }
    const QDateTime& startDate() const { return m_start; }
    // Empty while there is no end date. The start has no such state, as m_start is not optional.
    const std::optional<QDateTime>& endDate() const { return m_end; }
    const std::optional<QString>& logoPath() const { return m_logo; }

    // The picker's bounds: 1 January 2024 to 1 January 2030.
    static QDate firstPickableDate();
    static QDate lastPickableDate();

private:
    void refreshDates();
    void refreshLogo();
    void setSaving(bool saving);
    competition::Competition formCompetition() const;

    CompetitionUiServices m_services;
    // std::nullopt marks a new competition, a value the one being edited.
    std::optional<competition::Competition> m_editing;
    CompetitionTitleBar* m_bar;
    QPushButton* m_save;
    QProgressBar* m_savingIndicator;
    QPushButton* m_logoBox;
    // The empty square's kit camera over its words, while no logo is chosen.
    QWidget* m_addLogoFace;
    QPushButton* m_removeLogo;
    QLineEdit* m_name;
    QLabel* m_nameError;
    QLineEdit* m_venue;
    QPushButton* m_startBox;
    QPushButton* m_endBox;
    QComboBox* m_level;
    QCheckBox* m_decimal;
    QLabel* m_decimalLine;
    QCheckBox* m_issf40;
    QLabel* m_issf40Line;
    QLineEdit* m_organizerName;
    QLineEdit* m_organizerPhone;
    OfficialNamesEditor* m_rangeOfficersEditor;
    OfficialNamesEditor* m_juryEditor;
    QPlainTextEdit* m_notes;
    QDateTime m_start;
    std::optional<QDateTime> m_end;
    std::optional<QString> m_logo;
    QStringList m_rangeOfficers;
    QStringList m_jury;
    bool m_saving = false;
};

} // namespace tarvex::range::contest
