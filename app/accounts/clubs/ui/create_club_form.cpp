#include "accounts/clubs/ui/create_club_form.h"

#include "accounts/clubs/club_pin.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "shell/ui/own_font.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvex::clubs
{

QLineEdit* adminPinField(const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setEchoMode(QLineEdit::Password);
    field->setMaxLength(4);
    field->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    return field;
}

QString clubCreationProblem(const QString& trimmedName, const QString& pin, const QString& repeat)
{
    if (trimmedName.isEmpty()) {
        return QStringLiteral("Club name is required");
    }
    if (!isValidClubPin(pin)) {
        return QStringLiteral("Admin PIN must be exactly 4 digits");
    }
    if (repeat != pin) {
        return QStringLiteral("PINs do not match");
    }
    return {};
}

CreateClubForm::CreateClubForm(Create create, QWidget* parent)
    : QWidget(parent)
    , m_create(std::move(create))
    , m_name(new QLineEdit(this))
    , m_pin(adminPinField(QStringLiteral("createClubPin"), this))
    , m_repeat(adminPinField(QStringLiteral("createClubRepeat"), this))
    , m_error(new QLabel(this))
    , m_button(new QPushButton(QStringLiteral("CREATE CLUB"), this))
{
    setObjectName(QStringLiteral("createClubForm"));
    auto* outer = new QHBoxLayout(this);
    auto* column = new QWidget(this);
    column->setMaximumWidth(420);
    outer->addStretch();
    outer->addWidget(column, 1);
    outer->addStretch();
    auto* layout = new QVBoxLayout(column);
    auto* title = new QLabel(QStringLiteral("Create club"), column);
    QFont font = title->font();
    font.setPointSize(18);
    font.setBold(true);
    shell::setOwnFont(title, font);
    layout->addWidget(title);
    auto* intro = new QLabel(QStringLiteral("This device becomes your club's range install. The admin PIN "
                                            "protects destructive actions and works offline."),
        column);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    layout->addWidget(new QLabel(QStringLiteral("Club name"), column));
    m_name->setObjectName(QStringLiteral("createClubName"));
    layout->addWidget(m_name);
    layout->addWidget(new QLabel(QStringLiteral("Admin PIN (4 digits)"), column));
    layout->addWidget(m_pin);
    layout->addWidget(new QLabel(QStringLiteral("Repeat admin PIN"), column));
    layout->addWidget(m_repeat);
    m_error->setObjectName(QStringLiteral("createClubError"));
    m_error->setStyleSheet(QStringLiteral("color: #E53935;"));
    m_error->setWordWrap(true);
    m_error->hide();
    layout->addWidget(m_error);
    m_button->setObjectName(QStringLiteral("createClubSubmit"));
    layout->addWidget(m_button);
    layout->addStretch();
    connect(m_button, &QPushButton::clicked, this, &CreateClubForm::submit);
}

void CreateClubForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The form opens ready to type the club's name, the first thing it asks for.
    if (!m_busy && focusWidget() == nullptr) {
        QTimer::singleShot(0, m_name, [name = m_name] { name->setFocus(Qt::OtherFocusReason); });
    }
}

QString CreateClubForm::error() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

void CreateClubForm::submit()
{
    if (m_busy) {
        return;
    }
    const QString name = m_name->text().trimmed();
    const QString problem = clubCreationProblem(name, m_pin->text(), m_repeat->text());
    m_error->setText(problem);
    m_error->setVisible(!problem.isEmpty());
    if (!problem.isEmpty()) {
        return;
    }
    // Disabled before anything is written, so a second press cannot make a second club.
    m_busy = true;
    m_button->setEnabled(false);
    hand(name, m_pin->text());
}

QCoro::Task<> CreateClubForm::hand(QString name, QString pin)
{
    const Create create = m_create;
    try {
        co_await create(std::move(name), std::move(pin));
    } catch (const std::exception& e) {
        // The button stays disabled until the screen is opened again.
        debugPrint(QStringLiteral("[Clubs] club creation failed: ") + errorText(e));
    }
}

} // namespace tarvex::clubs

#include "moc_create_club_form.cpp"
