/*
 * Shows a date of birth with the age it gives and lets the user change it by mouse or keyboard.
 * Clicks and keys both end in pick(), which runs the picker, stores the result, redraws the text
 * and then tells the owner through the callback.
 */
#include "players/ui/date_of_birth_field.h"

#include "players/player_data_actions.h"
#include "players/player_form_rules.h"
#include "players/ui/player_dialog_frame.h"
#include "shell/system_actions.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace tarvex::players
{

QString formatDateOfBirth(const QDate& date)
{
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year());
}

int ageInYears(const QDate& dob, const QDate& today)
{
    return ageFromDateOfBirth(dob, today);
}

// The initial date is kept twice: m_date follows the picks, while m_initial never changes and goes
// to the picker beside it. The actions are replaced by the desktop's own when none are given,
// which is why pick() can dereference them.
DateOfBirthField::DateOfBirthField(const std::optional<QDate>& initial, Changed changed,
    std::shared_ptr<shell::SystemActions> actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(shell::orDesktopSystemActions(std::move(actions)))
    , m_initial(initial)
    , m_date(initial)
    , m_changed(std::move(changed))
{
    setObjectName(QStringLiteral("dateOfBirthField"));
    // A plain QWidget subclass paints its style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // Lets the field be reached by Tab as well as by click, so that keyPressEvent can open the
    // picker.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("#dateOfBirthField { background: #EEF0F3; border-radius: 10px; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    // The kit's calendar in the caption's grey: the fonts drew the calendar character in colour or as a box.
    row->addWidget(playerSignLabel(shell::KitIcon::calendar, QColor(0x5F, 0x63, 0x68), kPlayerFieldSignSize,
        QStringLiteral("dateOfBirthSign"), this));
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* label = new QLabel(QStringLiteral("Date of Birth"), this);
    label->setObjectName(QStringLiteral("dateOfBirthLabel"));
    label->setStyleSheet(QStringLiteral("color: #5F6368; font-size: 12px;"));
    column->addWidget(label);
    m_value = new QLabel(this);
    m_value->setObjectName(QStringLiteral("dateOfBirthValue"));
    m_value->setStyleSheet(QStringLiteral("color: #1F2328; font-size: 15px;"));
    column->addWidget(m_value);
    row->addLayout(column, 1);
    // Needs m_value, so it runs after the label is created.
    refresh();
}

QString DateOfBirthField::valueText() const
{
    if (!m_date) {
        return {};
    }
    return formatDateOfBirth(*m_date) + QStringLiteral(" (Age: ") + QString::number(ageInYears(*m_date))
        + QLatin1Char(')');
}

void DateOfBirthField::pick()
{
    const std::optional<QDate> picked = pickDateOfBirth(*m_actions, m_date, m_initial);
    // No date from the picker leaves the field as it was, and the callback is not called.
    if (!picked) {
        return;
    }
    m_date = picked;
    // The date and text are updated before the callback, so an owner that reads date() or
    // valueText() from it gets the new value.
    refresh();
    if (m_changed) {
        m_changed(*picked);
    }
}

void DateOfBirthField::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that is dragged off the field and released outside opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        pick();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void DateOfBirthField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        pick();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DateOfBirthField::refresh()
{
    m_value->setText(valueText());
}

} // namespace tarvex::players

#include "moc_date_of_birth_field.cpp"
