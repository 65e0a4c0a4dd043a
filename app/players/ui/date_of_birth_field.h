#pragma once

#include <QDate>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace tarvex::shell
{
class SystemActions;
}

namespace tarvex::players
{

// "05/03/2004": day and month two digits each, the year plain.
QString formatDateOfBirth(const QDate& date);
// Completed years from the date of birth to today; the birthday itself counts.
int ageInYears(const QDate& dob, const QDate& today = QDate::currentDate());

// The tappable "Date of Birth" field of the player forms: the chosen date with the age it gives. A tap
// opens the date picker (100 to 8 years back); a picked date becomes the chosen one and is handed to
// the change callback. The chosen date is taken from the initial one once, at creation.
class DateOfBirthField : public QWidget
{
    Q_OBJECT

public:
    using Changed = std::function<void(const QDate& date)>;

    // The picker is the actions' (none: the desktop's own).
    explicit DateOfBirthField(const std::optional<QDate>& initial, Changed changed = {},
        std::shared_ptr<shell::SystemActions> actions = nullptr, QWidget* parent = nullptr);

    const std::optional<QDate>& date() const { return m_date; }
    // "05/03/2004 (Age: 21)", empty without a date.
    QString valueText() const;
    // The tap: runs the picker through the field's system actions.
    void pick();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();

    std::shared_ptr<shell::SystemActions> m_actions;
    std::optional<QDate> m_initial;
    std::optional<QDate> m_date;
    Changed m_changed;
    QLabel* m_value;
};

} // namespace tarvex::players
