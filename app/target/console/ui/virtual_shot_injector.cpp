/*
 * Builds a sheet that asks for a run of simulated shots and passes it on as one SimulatorRun
 * through fireRequested. The constructor lays out both input modes at once, and showMode shows one
 * and hides the other. The typed values are checked only in fire, which reads the fields of the
 * chosen mode, stops at the first bad entry with a message, and emits once its checks pass. The
 * score chips and fire share m_allowed.
 */
#include "target/console/ui/virtual_shot_injector.h"

#include "shell/ui/readable_text.h"
#include "target/console/ui/console_widgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace tarvex::target::console
{

namespace
{

// Seconds, as offered in the delay box. The constructor picks the starting entry by position, so
// adding or moving values here can change the default.
const double kDelays[] = { 0.5, 1.0, 2.0, 3.0, 5.0, 7.0, 10.0 };

QLineEdit* labelledField(
    QHBoxLayout* row, QWidget* parent, const QString& label, const QString& text, const QString& name)
{
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(label, parent));
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    column->addWidget(field);
    row->addLayout(column);
    return field;
}

} // namespace

// A count from 1 to 998 is kept for Target Score and any other gives 60: 24 stays 24, while 0 and
// 999 both become 60. The Manual field shows the number exactly as passed.
VirtualShotInjector::VirtualShotInjector(int shotsRemaining, UniformSource random, QWidget* parent)
    : QWidget(parent)
    , m_random(std::move(random))
    , m_targetShotCount(shotsRemaining >= 1 && shotsRemaining <= 998 ? shotsRemaining : 60)
    , m_allowed { { 10, true }, { 9, true }, { 8, false }, { 7, false } }
{
    setObjectName(QStringLiteral("virtualShotInjector"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panelTitleRow(QStringLiteral("Virtual Shot Injector"), this));

    auto* modes = new QHBoxLayout;
    auto* manual = new QPushButton(QStringLiteral("Manual"), this);
    manual->setObjectName(QStringLiteral("injectorManual"));
    auto* targetScore = new QPushButton(QStringLiteral("Target Score"), this);
    targetScore->setObjectName(QStringLiteral("injectorTargetScore"));
    for (QPushButton* button : { manual, targetScore }) {
        button->setCheckable(true);
        button->setAutoExclusive(true);
        modes->addWidget(button);
    }
    // Checking a button from code does not emit clicked, so showMode is called separately at the
    // end, once the rows and the error label exist.
    manual->setChecked(true);
    layout->addLayout(modes);
    connect(manual, &QPushButton::clicked, this, [this] { showMode(false); });
    connect(targetScore, &QPushButton::clicked, this, [this] { showMode(true); });

    m_targetRow = new QWidget(this);
    auto* targetColumn = new QVBoxLayout(m_targetRow);
    targetColumn->addWidget(
        new QLabel(QStringLiteral("Target Score (%1 shots)").arg(m_targetShotCount), m_targetRow));
    m_target = new QLineEdit(m_targetRow);
    m_target->setObjectName(QStringLiteral("injectorTargetField"));
    m_target->setPlaceholderText(QStringLiteral("e.g. 587"));
    targetColumn->addWidget(m_target);
    auto* chips = new QHBoxLayout;
    for (int score : { 10, 9, 8, 7 }) {
        auto* chip = new QPushButton(QString::number(score), m_targetRow);
        chip->setObjectName(QStringLiteral("injectorChip%1").arg(score));
        chip->setCheckable(true);
        // Set before toggled is connected: the slot calls setError, which needs m_error, and that
        // label is created further down.
        chip->setChecked(m_allowed.value(score));
        connect(chip, &QPushButton::toggled, this, [this, score](bool on) {
            m_allowed[score] = on;
            setError({});
        });
        chips->addWidget(chip);
    }
    chips->addStretch();
    targetColumn->addLayout(chips);
    layout->addWidget(m_targetRow);

    m_manualRow = new QWidget(this);
    auto* manualFields = new QHBoxLayout(m_manualRow);
    m_shots = labelledField(manualFields, m_manualRow, QStringLiteral("Shots"),
        QString::number(shotsRemaining), QStringLiteral("injectorShots"));
    m_min = labelledField(manualFields, m_manualRow, QStringLiteral("Min Score"), QStringLiteral("7.0"),
        QStringLiteral("injectorMin"));
    m_max = labelledField(manualFields, m_manualRow, QStringLiteral("Max Score"), QStringLiteral("10.9"),
        QStringLiteral("injectorMax"));
    layout->addWidget(m_manualRow);

    auto* fireRow = new QHBoxLayout;
    fireRow->addWidget(new QLabel(QStringLiteral("Delay: "), this));
    m_delay = new QComboBox(this);
    m_delay->setObjectName(QStringLiteral("injectorDelay"));
    for (double seconds : kDelays) {
        // The text, such as 0.5s, is for display; fire reads the seconds stored as item data.
        m_delay->addItem(QString::number(seconds) + QStringLiteral("s"), seconds);
    }
    // Entry 1 is 1.0 s, the same pace fire falls back to when no item is selected.
    m_delay->setCurrentIndex(1);
    fireRow->addWidget(m_delay);
    fireRow->addStretch();
    auto* fireButton = new QPushButton(QStringLiteral("\u25B6 Fire"), this);
    fireButton->setObjectName(QStringLiteral("injectorFire"));
    // A red face with ink that reads on it: red words on the sheet's own button face did not.
    fireButton->setStyleSheet(shell::filledButtonStyle(QColor(0xD3, 0x2F, 0x2F)));
    fireRow->addWidget(fireButton);
    layout->addLayout(fireRow);
    connect(fireButton, &QPushButton::clicked, this, &VirtualShotInjector::fire);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("injectorError"));
    m_error->setStyleSheet(QStringLiteral("color: #D32F2F;"));
    m_error->hide();
    layout->addWidget(m_error);
    showMode(false);
}

// isHidden tells whether the label itself was hidden, not whether it is on screen, so a message
// can be read even before the sheet is shown.
QString VirtualShotInjector::errorText() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

// Clears the old message, which belonged to the other mode. Text in the hidden fields stays, so
// switching back finds it.
void VirtualShotInjector::showMode(bool targetScore)
{
    m_targetScoreMode = targetScore;
    m_targetRow->setVisible(targetScore);
    m_manualRow->setVisible(!targetScore);
    setError({});
}

void VirtualShotInjector::setError(const QString& text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

void VirtualShotInjector::fire()
{
    const QVariant chosen = m_delay->currentData();
    const double seconds = chosen.isValid() ? chosen.toDouble() : 1.0;
    SimulatorRun run;
    run.delay = std::chrono::milliseconds(static_cast<qint64>(seconds * 1000.0));
    if (m_targetScoreMode) {
        bool ok = false;
        const double target = m_target->text().toDouble(&ok);
        if (!ok || !std::isfinite(target) || target <= 0.0) {
            setError(QStringLiteral("Enter a valid target score"));
            return;
        }
        // Filled from highest to lowest, whatever order the chips were clicked in; the range
        // message below relies on this for its two ends.
        QList<int> allowed;
        for (int score : { 10, 9, 8, 7 }) {
            if (m_allowed.value(score)) {
                allowed.append(score);
            }
        }
        if (allowed.isEmpty()) {
            setError(QStringLiteral("Enable at least one score"));
            return;
        }
        std::optional<QList<double>> plan = planTargetScore(m_targetShotCount, allowed, target, m_random);
        if (!plan) {
            // With 60 shots and only 10 and 9 enabled, the range reads 540-600.
            setError(QStringLiteral("Impossible! Range: %1-%2 with selected scores")
                         .arg(m_targetShotCount * allowed.last())
                         .arg(m_targetShotCount * allowed.first()));
            return;
        }
        run.count = m_targetShotCount;
        run.minScore = 0.0;
        run.maxScore = 10.9;
        run.planned = std::move(plan);
    } else {
        // toInt gives 0 for text that is not a whole number, so an empty field ends in the message
        // below. Unreadable score bounds become 0.0 likewise: a bad maximum beside a minimum of
        // 7.0 is refused by the second check.
        const int shots = m_shots->text().toInt();
        const double minScore = m_min->text().toDouble();
        const double maxScore = m_max->text().toDouble();
        if (shots <= 0) {
            setError(QStringLiteral("Shot count must be \u2265 1"));
            return;
        }
        if (minScore > maxScore) {
            setError(QStringLiteral("Min score must be \u2264 Max score"));
            return;
        }
        run.count = shots;
        run.minScore = minScore;
        run.maxScore = maxScore;
    }
    Q_EMIT fireRequested(run);
}

} // namespace tarvex::target::console

#include "moc_virtual_shot_injector.cpp"
