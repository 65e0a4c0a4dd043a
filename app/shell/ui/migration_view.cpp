/*
 * Shows the stage of a migration controller and passes the user's choices back to it. The
 * constructor builds a fixed frame, a scroll area with a centred column, and rebuild() fills that
 * column from scratch for the current stage, at the start and on each changed signal. The view
 * keeps no state of its own about the migration: text, progress and which buttons appear are read
 * from the controller during a rebuild. Button clicks go to the controller, and what they alter
 * becomes visible here with the next changed signal.
 */
#include "shell/ui/migration_view.h"

#include "shell/migration_ui_controller.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/own_font.h"
#include "shell/ui/readable_text.h"

#include <QFontDatabase>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tarvex::shell
{

namespace
{

// The warning colour of the quarantine title.
const QColor kMigrationWarning { 0xD2, 0x99, 0x22 };

// The colour is set on the label's own style sheet, which takes precedence over the application's.
QLabel* migrationText(const QString& text, QWidget* parent, const QColor& colour = palette::textMuted)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    return label;
}

// Builds on migrationText() for wrapping and colour and changes only the font. The title has the
// same object name in all three stages; the enclosing view's name tells them apart.
QLabel* migrationTitle(const QString& text, QWidget* parent, const QColor& colour)
{
    auto* label = migrationText(text, parent, colour);
    label->setObjectName(QStringLiteral("migration-title"));
    QFont font = label->font();
    font.setPixelSize(24);
    font.setBold(true);
    // Over the application's style sheet, which gives every label the body size.
    setOwnFont(label, font);
    return label;
}

// A darker panel with monospaced, selectable text.
QLabel* migrationBox(const QString& text, QWidget* parent, const QString& key = {})
{
    auto* box = new QLabel(text, parent);
    box->setObjectName(key);
    box->setWordWrap(true);
    // Error details and file paths can be selected and copied, by mouse or keyboard.
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // darker(130) divides the brightness by 1.3, so a value of 130 becomes 100.
    box->setStyleSheet(QStringLiteral("background: %1; color: %2; border: 1px solid %3; border-radius: 6px; padding: 10px;")
                           .arg(palette::background.darker(130).name(), palette::text.name(), palette::border.name()));
    return box;
}

// The enabled state is fixed when the button is made; callers derive it from the controller, and a
// later change shows only once the view is rebuilt.
QPushButton* migrationButton(const QString& text, const QString& key, bool primary, bool enabled, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(key);
    button->setEnabled(enabled);
    button->setMinimumHeight(44);
    if (primary) {
        // The blue with the words that read on it: white read at 2.5 : 1 there.
        button->setStyleSheet(filledButtonStyle(palette::secondary)
            + QStringLiteral("QPushButton { font-weight: bold; border-radius: 6px; }"));
    } else {
        // Outlined on the page: the application's style fills every other button in its orange,
        // which drew the second choices louder than TRY AGAIN and CONTINUE.
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %2; "
                           "border-radius: 6px; } QPushButton:disabled { color: %3; }")
                .arg(palette::text.name(), palette::border.name(), palette::textMuted.name()));
    }
    return button;
}

} // namespace

MigrationView::MigrationView(MigrationUiController& controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(&controller)
{
    setObjectName(QStringLiteral("migration-view"));
    // The automatic fill uses the palette's Window colour, so this and the palette change below
    // work only together.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, palette::background);
    setPalette(colours);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    // The holder fills the viewport, so that the column inside it can be capped in width and still
    // be centred.
    auto* holder = new QWidget(scroll);
    auto* centring = new QHBoxLayout(holder);
    m_content = new QWidget(holder);
    m_content->setMaximumWidth(560);
    centring->addStretch();
    // The column takes the width first, up to its maximum, and the stretches share what is left:
    // apart from margins, a holder 1000 wide leaves 220 on each side.
    centring->addWidget(m_content, 1);
    centring->addStretch();
    scroll->setWidget(holder);
    // The layout installs itself on m_content. rebuild() fetches it from there and casts it to
    // QVBoxLayout, so it must exist before the first rebuild and stay of this type.
    new QVBoxLayout(m_content);
    connect(&controller, &MigrationUiController::changed, this, &MigrationView::rebuild);
    // Shows the present stage right away, without waiting for the controller to signal a change.
    rebuild();
}

void MigrationView::rebuild()
{
    auto* column = static_cast<QVBoxLayout*>(m_content->layout());
    // takeAt() hands over the layout item but not the widget it refers to, so the two are disposed
    // of separately. The stretches have no widget and only their item is deleted.
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Deferred, because a rebuild can be set off by a click on one of these very buttons:
            // the click calls the controller, and its changed signal may arrive here before the
            // button has finished handling the click.
            widget->deleteLater();
        }
        delete item;
    }
    // The pointer clears itself when the controller is destroyed; the column then stays empty.
    if (!m_controller) {
        return;
    }
    // Together with the stretch at the end this centres the stage vertically. When the content is
    // taller than the window both shrink to nothing and the page scrolls.
    column->addStretch();
    switch (m_controller->stage()) {
    case MigrationUiStage::working:
        buildWorking(column);
        break;
    case MigrationUiStage::failure:
        buildFailure(column);
        break;
    case MigrationUiStage::quarantine:
        buildQuarantine(column);
        break;
    }
    column->addStretch();
}

void MigrationView::buildWorking(QVBoxLayout* column)
{
    auto* view = new QWidget(m_content);
    view->setObjectName(QStringLiteral("migration-working"));
    auto* layout = new QVBoxLayout(view);
    layout->setSpacing(16);
    layout->addWidget(migrationTitle(QStringLiteral("Bringing your training data across"), view, palette::text));
    layout->addWidget(migrationText(QStringLiteral("Tarvex found your existing training history and is moving it into the new app. "
                                                   "Please keep the app open — this only happens once."),
        view));
    const storage::MigrationProgress progress = m_controller->progress();
    auto* bar = new QProgressBar(view);
    bar->setObjectName(QStringLiteral("migration-progress"));
    bar->setTextVisible(false);
    bar->setMaximumHeight(4);
    // Without a known total the range 0 to 0 turns the bar into Qt's busy indicator.
    if (progress.total > 0) {
        bar->setRange(0, progress.total);
        // A count outside the range is held at its ends, so 7 of 5 shows as full. std::clamp needs
        // ordered bounds, which the check for a positive total ensures.
        bar->setValue(std::clamp(progress.done, 0, progress.total));
    } else {
        bar->setRange(0, 0);
    }
    layout->addWidget(bar);
    auto* label = migrationText(storage::phaseLabel(progress.phase, progress.item), view);
    label->setObjectName(QStringLiteral("migration-progress-label"));
    layout->addWidget(label);
    column->addWidget(view);
}

void MigrationView::buildFailure(QVBoxLayout* column)
{
    auto* view = new QWidget(m_content);
    view->setObjectName(QStringLiteral("migration-failure"));
    auto* layout = new QVBoxLayout(view);
    layout->setSpacing(14);
    layout->addWidget(migrationTitle(QStringLiteral("Your training data could not be moved"), view, palette::error));
    layout->addWidget(migrationText(QStringLiteral("Nothing has been deleted. Your original training database is still on this device."), view));
    layout->addWidget(migrationBox(m_controller->errorMessage().value_or(QStringLiteral("No further details available.")), view,
        QStringLiteral("migration-error")));
    // Without a path both the caption and the box are left out, unlike the quarantine stage, which
    // shows a substitute text.
    if (const auto path = m_controller->preservedPath()) {
        layout->addWidget(migrationText(QStringLiteral("Your training data is preserved at:"), view));
        layout->addWidget(migrationBox(*path, view, QStringLiteral("migration-preserved-path")));
    }
    // Once the controller is resolved the buttons are still drawn but cannot be clicked.
    const bool enabled = !m_controller->resolved();
    // The handlers capture this guarded copy, so a click after the controller has gone does
    // nothing. The connections use the view as context and end with it.
    QPointer<MigrationUiController> controller = m_controller;
    if (m_controller->canRetry()) {
        auto* retry = migrationButton(QStringLiteral("TRY AGAIN"), QStringLiteral("migration-retry"), true, enabled, view);
        connect(retry, &QPushButton::clicked, this, [controller] {
            if (controller) {
                controller->resolveAction(MigrationUserAction::retry);
            }
        });
        layout->addWidget(retry);
    }
    // Independent of the retry check: the stage can offer both buttons, one of them or neither.
    if (m_controller->canContinue()) {
        auto* skip = migrationButton(QStringLiteral("CONTINUE WITHOUT MIGRATING"), QStringLiteral("migration-continue"), false, enabled, view);
        connect(skip, &QPushButton::clicked, this, [controller] {
            if (controller) {
                controller->resolveAction(MigrationUserAction::continueWithoutMigrating);
            }
        });
        layout->addWidget(skip);
    }
    column->addWidget(view);
    // Added last so that sharing sits below the choices. It goes into this stage's own layout and
    // not the outer column, so it disappears with the stage at the next rebuild.
    addShareRow(layout);
}

void MigrationView::buildQuarantine(QVBoxLayout* column)
{
    auto* view = new QWidget(m_content);
    view->setObjectName(QStringLiteral("migration-quarantine"));
    auto* layout = new QVBoxLayout(view);
    layout->setSpacing(14);
    layout->addWidget(migrationTitle(QStringLiteral("An unrecognised database was set aside"), view, kMigrationWarning));
    layout->addWidget(migrationText(QStringLiteral("Tarvex found a database file it could not read, so it did NOT touch it. The file has "
                                                   "been renamed and kept on this device, and Tarvex will start with a fresh database."),
        view));
    layout->addWidget(migrationBox(m_controller->preservedPath().value_or(QStringLiteral("Location unavailable.")), view,
        QStringLiteral("migration-quarantine-path")));
    QPointer<MigrationUiController> controller = m_controller;
    // The only way on from this stage, so it gets the filled style and is shown without any
    // condition.
    auto* acknowledge = migrationButton(QStringLiteral("CONTINUE"), QStringLiteral("migration-acknowledge"), true, !m_controller->resolved(), view);
    connect(acknowledge, &QPushButton::clicked, this, [controller] {
        if (controller) {
            controller->resolveAction(MigrationUserAction::acknowledge);
        }
    });
    layout->addWidget(acknowledge);
    column->addWidget(view);
    addShareRow(layout);
}

void MigrationView::addShareRow(QVBoxLayout* layout)
{
    // Works because the callers create the layout directly on their view; a layout not yet
    // installed on a widget would give null here.
    QWidget* view = layout->parentWidget();
    QPointer<MigrationUiController> controller = m_controller;
    auto* share = migrationButton(QStringLiteral("SHARE DIAGNOSTICS"), QStringLiteral("migration-share"), false, !m_controller->resolved(), view);
    connect(share, &QPushButton::clicked, this, [controller] {
        if (controller) {
            // Goes to shareDiagnostics() and not to resolveAction(), so this handler itself makes
            // no choice about the migration.
            controller->shareDiagnostics();
        }
    });
    layout->addWidget(share);
    // The outcome of sharing is read when the row is built, so it appears with the rebuild that
    // follows the controller's next changed signal.
    if (const auto feedback = m_controller->shareFeedback()) {
        auto* line = migrationText(*feedback, view, palette::secondary);
        line->setObjectName(QStringLiteral("migration-share-feedback"));
        layout->addWidget(line);
    }
}

} // namespace tarvex::shell

#include "moc_migration_view.cpp"
