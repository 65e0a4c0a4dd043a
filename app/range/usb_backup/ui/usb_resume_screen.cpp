/*
 * Shows the offer to resume a competition from a drive backup as one of three pages: the list of
 * backups, the details of one, or the progress of a running resume. Members hold the state, and
 * rebuild() draws a fresh page from them, so a change of state takes effect on screen only once
 * rebuild() has run. The screen does no resuming itself: clicks go out through the Actions
 * callbacks, and progress comes back through showProgress() and endProgress(). The two ask
 * functions put yes-or-no questions in a dialog over the screen and return the answer to the
 * awaiting caller.
 */
#include "range/usb_backup/ui/usb_resume_screen.h"
#include "range/usb_backup/ui/usb_backup_labels.h"

#include "shell/ui/app_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/readable_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::range::usb_backup
{

namespace
{

const QColor kResumeGreen(0x4C, 0xAF, 0x50);
const QColor kResumeOrange(0xFF, 0x98, 0x00);
const QColor kResumeRed(0xE5, 0x39, 0x35);
const QColor kResumeGrey(0x75, 0x75, 0x75);
// Serves both as the screen's background and as the ground that sign inks are adjusted against, so
// the two must change together.
const QColor kResumePage(0x12, 0x12, 0x12);

QPushButton* resumeButton(const QString& objectName, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    return button;
}

// A label showing the kit's sign, side pixels square, in an ink that reads on the screen's page: the
// range machine's fonts draw the disk, trophy, warning, check and cross characters in colour or as
// empty boxes.
QLabel* resumeSign(
    const QString& objectName, shell::KitIcon sign, const QColor& ink, int side, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setPixmap(shell::kitIcon(sign, shell::readableInkOn(ink, kResumePage), side).pixmap(side, side));
    // Keeps the sign's identity as a number on the label, since a pixmap alone cannot tell which
    // sign it was drawn from.
    label->setProperty("sign", static_cast<int>(sign));
    return label;
}

} // namespace

// The list needs at least two backups; with none given, or just one, the screen opens on the
// details of backup. m_showList reads m_backups, not the moved-from parameter, and so relies on
// m_backups being declared before it in the class.
UsbResumeScreen::UsbResumeScreen(CompetitionBackup backup, std::optional<QList<CompetitionBackup>> backups,
    Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_selected(std::move(backup))
    , m_backups(std::move(backups))
    , m_actions(std::move(actions))
    , m_showList(m_backups && m_backups->size() >= 2)
    , m_outer(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("usbResumeScreen"));
    // Without this the widget would not fill itself with the palette's Window colour set below.
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, kResumePage);
    dark.setColor(QPalette::WindowText, Qt::white);
    setPalette(dark);
    // The page is drawn before the local database is asked, so the screen has content while the
    // answer is pending; the warning is added by a second rebuild.
    rebuild();
    refreshExistsLocally();
}

// Asks whether the selected competition is already stored here and redraws when the answer comes.
// Without an existsLocally callback the flag keeps its value, which is false at both places that
// call this.
void UsbResumeScreen::refreshExistsLocally()
{
    if (!m_actions.existsLocally) {
        return;
    }
    // The answer may come after the screen is gone, so the callback holds a QPointer, which turns
    // null then, and not a bare this.
    QPointer<UsbResumeScreen> self(this);
    const QString id = m_selected.competitionId;
    m_actions.existsLocally(id, [self, id](bool exists) {
        // The id is compared too, because the user can move on while a question is open. If A is
        // chosen, then BACK, then B, a late answer for A no longer matches and is dropped instead
        // of marking B.
        if (self && self->m_selected.competitionId == id) {
            self->m_existsLocally = exists;
            // An answer that arrives during a resume redraws the progress page, as rebuild() looks
            // at m_resuming first; the warning then appears with the next details page.
            self->rebuild();
        }
    });
}

void UsbResumeScreen::select(const CompetitionBackup& backup)
{
    m_selected = backup;
    m_showList = false;
    // Cleared before the redraw so that the previous backup's warning is not shown for this one
    // while its own answer is pending.
    m_existsLocally = false;
    rebuild();
    refreshExistsLocally();
}

// Replaces the current page with one drawn from the members. A running resume takes precedence
// over the list, and the details are what remains when neither flag is set.
void UsbResumeScreen::rebuild()
{
    if (m_page) {
        // This often runs inside a click handler of a button on the old page, so that page must
        // not be deleted on the spot. It is hidden at once, which takes it out of the layout's
        // space, and destroyed later by the event loop.
        m_page->hide();
        m_page->deleteLater();
    }
    m_page = new QWidget(this);
    m_page->setMaximumWidth(520);
    m_outer->addWidget(m_page, 0, Qt::AlignCenter);
    if (m_resuming) {
        buildProgress();
    } else if (m_showList) {
        buildList();
    } else {
        buildDetails();
    }
}

// Relies on m_backups holding a value: m_showList is set only where it has been found to hold two
// or more entries.
void UsbResumeScreen::buildList()
{
    auto* layout = new QVBoxLayout(m_page);
    layout->addWidget(resumeSign(QStringLiteral("usbIcon"), shell::KitIcon::save, Qt::white, 56, m_page), 0,
        Qt::AlignHCenter);
    layout->addWidget(usbBackupLabel(QStringLiteral("resumeTitle"),
        QStringLiteral("%1 Competition Backups Found").arg(m_backups->size()), m_page, 18, true));
    layout->addWidget(usbBackupLabel(
        QStringLiteral("resumeSubtitle"), QStringLiteral("Select a competition to resume"), m_page));
    int index = 0;
    // Cards follow the order of m_backups, with no sorting here, and are named by position:
    // backupCard_0, backupCard_1 and so on.
    for (const CompetitionBackup& backup : *m_backups) {
        // The kit's trophy, in the ink of the card's words on the theme's orange face, leads the card.
        auto* card = resumeButton(QStringLiteral("backupCard_%1").arg(index++),
            backup.competitionName + QLatin1Char('\n')
                + QStringLiteral("%1 shots • %2 lanes • %3")
                      .arg(backup.totalShots)
                      .arg(backup.laneCount)
                      .arg(formatBackupAge(backup.lastSync))
                + QStringLiteral("  \u203A"),
            m_page);
        card->setIcon(
            shell::kitIcon(shell::KitIcon::trophy, shell::readableTextOn(shell::palette::primary), 24));
        card->setIconSize(QSize(24, 24));
        card->setProperty("sign", static_cast<int>(shell::KitIcon::trophy));
        // The backup is captured by value, as the loop's reference must not be used once the loop
        // has ended.
        connect(card, &QPushButton::clicked, this, [this, backup] { select(backup); });
        layout->addWidget(card);
    }
    auto* skip = resumeButton(QStringLiteral("skipButton"), QStringLiteral("SKIP"), m_page);
    // The way out, drawn lighter than the backups' cards it sits under.
    skip->setProperty("outlined", true);
    connect(skip, &QPushButton::clicked, this, [this] {
        if (m_actions.leave) {
            m_actions.leave();
        }
    });
    layout->addWidget(skip);
}

void UsbResumeScreen::buildDetails()
{
    auto* layout = new QVBoxLayout(m_page);
    layout->addWidget(resumeSign(QStringLiteral("usbIcon"), shell::KitIcon::save, Qt::white, 56, m_page), 0,
        Qt::AlignHCenter);
    layout->addWidget(usbBackupLabel(
        QStringLiteral("resumeTitle"), QStringLiteral("Competition Backup Found"), m_page, 18, true));
    auto* panel = new QWidget(m_page);
    panel->setObjectName(QStringLiteral("backupDetails"));
    auto* rows = new QGridLayout(panel);
    // Rows are gathered first so that a missing venue, relay or source simply adds no line; the
    // grid rows are then numbered without gaps.
    QList<std::pair<QString, QString>> lines { { QStringLiteral("Competition"),
        m_selected.competitionName } };
    if (m_selected.venue) {
        lines.append({ QStringLiteral("Venue"), *m_selected.venue });
    }
    if (m_selected.activeRelayName) {
        lines.append({ QStringLiteral("Active Relay"), *m_selected.activeRelayName });
    }
    lines.append({ QStringLiteral("Lanes"), QString::number(m_selected.laneCount) });
    lines.append({ QStringLiteral("Shots"), QString::number(m_selected.totalShots) });
    lines.append({ QStringLiteral("Last Sync"), formatBackupAge(m_selected.lastSync) });
    if (m_selected.sourceMachine) {
        lines.append({ QStringLiteral("Source"), *m_selected.sourceMachine });
    }
    int row = 0;
    for (const auto& [label, value] : lines) {
        rows->addWidget(usbBackupLabel(QStringLiteral("detailLabel"), label, panel), row, 0);
        // The value's object name is its caption without spaces, so "Active Relay" gives
        // detail_ActiveRelay. The caption is copied first because remove() edits the string in
        // place. Changing a caption therefore changes the object name as well.
        rows->addWidget(
            usbBackupLabel(QStringLiteral("detail_") + QString(label).remove(QLatin1Char(' ')), value, panel),
            row, 1);
        ++row;
    }
    layout->addWidget(panel);
    if (m_existsLocally) {
        auto* warning = new QHBoxLayout;
        warning->setSpacing(8);
        warning->addWidget(resumeSign(QStringLiteral("existsWarningSign"), shell::KitIcon::warning,
                               kResumeOrange, 20, m_page),
            0, Qt::AlignTop);
        warning->addWidget(
            usbBackupLabel(QStringLiteral("existsWarning"),
                QStringLiteral("This competition exists on this device\nBackup data will replace "
                               "local copy. IDs must "
                               "match for target reconnection."),
                m_page),
            1);
        layout->addLayout(warning);
    }
    auto* buttons = new QHBoxLayout;
    // The same test as in the constructor, so BACK appears exactly when there is a list to return
    // to. It goes back to the list inside this screen, while CANCEL hands over to the leave
    // action.
    const bool fromList = m_backups && m_backups->size() >= 2;
    auto* back = resumeButton(fromList ? QStringLiteral("backButton") : QStringLiteral("cancelButton"),
        fromList ? QStringLiteral("BACK") : QStringLiteral("CANCEL"), m_page);
    // The way out is drawn lighter than the way on, so the two are told apart at a glance.
    back->setProperty("outlined", true);
    connect(back, &QPushButton::clicked, this, [this, fromList] {
        if (fromList) {
            m_showList = true;
            rebuild();
        } else if (m_actions.leave) {
            m_actions.leave();
        }
    });
    auto* resume = resumeButton(QStringLiteral("resumeButton"), QStringLiteral("RESUME COMPETITION"), m_page);
    // The kit's play sign in the ink of the words on the theme's orange face.
    resume->setIcon(shell::kitIcon(shell::KitIcon::play, shell::readableTextOn(shell::palette::primary), 18));
    resume->setIconSize(QSize(18, 18));
    resume->setProperty("sign", static_cast<int>(shell::KitIcon::play));
    // The click changes nothing on the screen by itself; the progress page appears once
    // showProgress() is called. m_selected is read at the time of the click.
    connect(resume, &QPushButton::clicked, this, [this] {
        if (m_actions.resume) {
            m_actions.resume(m_selected);
        }
    });
    buttons->addWidget(back);
    buttons->addStretch(1);
    buttons->addWidget(resume);
    layout->addLayout(buttons);
}

// Each call redraws the whole page, so it suits changes of stage or text. A stage of none is the
// time before the first step and is titled "Preparing...".
void UsbResumeScreen::showProgress(std::optional<ResumeStage> stage, const QString& message)
{
    m_resuming = true;
    m_stage = stage;
    m_message = message;
    rebuild();
}

// m_showList is not touched here. It is false after a resume started from the details page, which
// is why that page comes back and not the list.
void UsbResumeScreen::endProgress()
{
    m_resuming = false;
    m_stage.reset();
    m_message.clear();
    rebuild();
}

namespace
{

QString progressTitle(const std::optional<ResumeStage>& stage)
{
    if (!stage) {
        return QStringLiteral("Preparing...");
    }
    switch (*stage) {
    case ResumeStage::importing:
        return QStringLiteral("Importing Competition...");
    case ResumeStage::connecting:
        return QStringLiteral("Connecting to Targets...");
    case ResumeStage::reconciling:
        return QStringLiteral("Reconciling Shots...");
    case ResumeStage::resumingServices:
        return QStringLiteral("Resuming Services...");
    case ResumeStage::complete:
        return QStringLiteral("Competition Resumed!");
    case ResumeStage::failed:
        return QStringLiteral("Resume Failed");
    }
    // Reached only by a value outside the listed stages. The switch has no default, so a compiler
    // that warns about unhandled enumerators can point out a newly added stage.
    return QString();
}

// A yes-or-no question on the resume screen: true for the confirming button.
QCoro::Task<bool> askOnScreen(
    QWidget* context, QString name, QString title, QString text, QString yesText, QString noText)
{
    // Captures by copy, so the builder owns its texts and does not depend on when it is run.
    shell::ModalBuilder builder = [=](shell::ModalOverlay* overlay) {
        auto* content = new QWidget;
        content->setObjectName(name);
        auto* layout = new QVBoxLayout(content);
        layout->addWidget(
            usbBackupLabel(QStringLiteral("dialogTitle"), title, content, 16, true, kResumeOrange));
        layout->addWidget(usbBackupLabel(QStringLiteral("questionText"), text, content));
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto* no = resumeButton(QStringLiteral("noButton"), noText, content);
        // The dialog's text button: the answer that changes nothing is the lighter one.
        no->setFlat(true);
        // The overlay is the connection's context object, so the handler cannot run after the
        // overlay has been destroyed.
        QObject::connect(no, &QPushButton::clicked, overlay, [overlay] { overlay->close(false); });
        auto* yes = resumeButton(QStringLiteral("yesButton"), yesText, content);
        QObject::connect(yes, &QPushButton::clicked, overlay, [overlay] { overlay->close(true); });
        buttons->addWidget(no);
        buttons->addWidget(yes);
        layout->addLayout(buttons);
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    // A dialog that ends without an answer counts as no, so the confirming button is the one way
    // to get true.
    co_return answer && answer->toBool();
}

} // namespace

// Returns the answer and deletes nothing itself; the caller has to act on true.
QCoro::Task<bool> UsbResumeScreen::askReplaceLocalCopy()
{
    co_return co_await askOnScreen(this, QStringLiteral("replaceLocalDialog"),
        QStringLiteral("Replace Local Copy?"),
        QStringLiteral("This device already holds \"%1\". Resuming deletes it with all its relays and "
                       "shots and imports the backup in its place.")
            .arg(m_selected.competitionName),
        QStringLiteral("DELETE AND RESUME"), QStringLiteral("CANCEL"));
}

QCoro::Task<bool> UsbResumeScreen::askDatabaseHost(QString driveHost, QString configuredHost)
{
    // An empty configured host gets a sentence of its own, as the other one would have no name to
    // show.
    const QString current = configuredHost.isEmpty()
        ? QStringLiteral("This device has no live results database set.")
        : QStringLiteral("This device publishes to %1.").arg(configuredHost);
    // Both texts go into a single arg() call, which fills the places in one pass: %1 is replaced
    // twice, and a percent sign within a host name is not taken for a place marker.
    co_return co_await askOnScreen(this, QStringLiteral("databaseHostDialog"),
        QStringLiteral("Different Results Database"),
        QStringLiteral("The backup publishes live results to %1.\n%2\n\nPublish this competition to %1?")
            .arg(driveHost, current),
        QStringLiteral("USE ") + driveHost, QStringLiteral("KEEP THIS DEVICE'S"));
}

void UsbResumeScreen::buildProgress()
{
    auto* layout = new QVBoxLayout(m_page);
    // Comparing an empty optional with a stage gives false, so before the first stage both flags
    // are false and the page shows the waiting ring.
    const bool failed = m_stage == ResumeStage::failed;
    const bool complete = m_stage == ResumeStage::complete;
    QLabel* icon = failed
        ? resumeSign(QStringLiteral("progressIcon"), shell::KitIcon::close, kResumeRed, 56, m_page)
        : complete
        ? resumeSign(QStringLiteral("progressIcon"), shell::KitIcon::check, kResumeGreen, 56, m_page)
        : usbBackupLabel(
            QStringLiteral("progressIcon"), QStringLiteral("\u25CC"), m_page, 40, false, kResumeOrange);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addWidget(
        usbBackupLabel(QStringLiteral("progressTitle"), progressTitle(m_stage), m_page, 18, true));
    auto* message = usbBackupLabel(QStringLiteral("progressMessage"), m_message, m_page);
    message->setAlignment(Qt::AlignCenter);
    layout->addWidget(message);
    // Must stay in running order, and the ResumeStage values must rise in that order too, because
    // a step counts as done when its number is below the current stage's.
    const std::pair<ResumeStage, const char*> steps[] = { { ResumeStage::importing, "Import Data" },
        { ResumeStage::connecting, "Connect Targets" }, { ResumeStage::reconciling, "Reconcile Shots" },
        { ResumeStage::resumingServices, "Resume Services" } };
    auto* row = new QHBoxLayout;
    for (const auto& [step, label] : steps) {
        // At reconciling, the import and connect steps are done and green, reconciling is orange
        // and the services step is grey. After a failure no step is done or current, so all four
        // are grey; the failed stage does not tell which step it stopped at.
        const bool done = m_stage && !failed && static_cast<int>(step) < static_cast<int>(*m_stage);
        const bool current = m_stage == step;
        // A step still to come is greyed, and still read on the page.
        const QColor colour = done ? kResumeGreen
            : current              ? kResumeOrange
                                   : shell::readableInkOn(kResumeGrey, shell::palette::background);
        // A step done shows the kit's check over its name, one still to come a ring.
        const QString name = resumeStageText(step).section(QLatin1Char('.'), 1);
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        // Sign and caption share the name taken from the stage's text after its first dot, so that
        // text also decides these object names.
        QLabel* sign = done
            ? resumeSign(QStringLiteral("stepSign_") + name, shell::KitIcon::check, colour, 16, m_page)
            : usbBackupLabel(
                QStringLiteral("stepSign_") + name, QStringLiteral("\u25CB"), m_page, 0, false, colour);
        sign->setAlignment(Qt::AlignCenter);
        column->addWidget(sign, 0, Qt::AlignHCenter);
        auto* cell
            = usbBackupLabel(QStringLiteral("step_") + name, QLatin1String(label), m_page, 0, false, colour);
        cell->setAlignment(Qt::AlignCenter);
        cell->setProperty("done", done);
        column->addWidget(cell);
        row->addLayout(column);
    }
    layout->addLayout(row);
    // Only a failed resume offers buttons; while it runs, the page has none. BACK here calls the
    // leave action even when the backup came from a list, and RETRY sends the same selected backup
    // through the same action as RESUME COMPETITION.
    if (failed) {
        auto* buttons = new QHBoxLayout;
        auto* back = resumeButton(QStringLiteral("failBackButton"), QStringLiteral("BACK"), m_page);
        back->setProperty("outlined", true);
        connect(back, &QPushButton::clicked, this, [this] {
            if (m_actions.leave) {
                m_actions.leave();
            }
        });
        auto* retry = resumeButton(QStringLiteral("retryButton"), QStringLiteral("RETRY"), m_page);
        connect(retry, &QPushButton::clicked, this, [this] {
            if (m_actions.resume) {
                m_actions.resume(m_selected);
            }
        });
        buttons->addWidget(back);
        buttons->addStretch(1);
        buttons->addWidget(retry);
        layout->addLayout(buttons);
    }
}

} // namespace tarvex::range::usb_backup

#include "moc_usb_resume_screen.cpp"
