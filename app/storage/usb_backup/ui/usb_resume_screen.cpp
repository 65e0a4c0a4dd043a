/*
 * Shows either a list of the backups found or the details of one, and passes the user's choice on
 * through the callbacks in Actions. What is on screen follows from m_showList, m_selected and
 * m_existsLocally; code that changes them calls rebuild(), which discards the current page and
 * builds a new one. A click on a card goes through select() to the details, and BACK returns to
 * the list. The lookup for a local copy answers through a callback, which rebuilds the page again
 * so that the warning can appear.
 */
#include "storage/usb_backup/ui/usb_resume_screen.h"
#include "storage/usb_backup/ui/usb_backup_labels.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::storage
{

namespace
{

// The parent owns the button, so it is deleted together with the page it sits on.
QPushButton* resumeButton(const QString& objectName, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    return button;
}

} // namespace

// m_showList reads the member m_backups, not the parameter that was moved from. That works because
// the class declares m_backups before m_showList, and members are initialised in that order.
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
    // A child widget does not paint its palette's Window colour by itself; without this the dark
    // background would not show.
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(0x12, 0x12, 0x12));
    dark.setColor(QPalette::WindowText, Qt::white);
    setPalette(dark);
    // The page is built before the lookup is started, so there is something to show even if the
    // answer comes late or no lookup is set.
    rebuild();
    refreshExistsLocally();
}

void UsbResumeScreen::refreshExistsLocally()
{
    if (!m_actions.existsLocally) {
        return;
    }
    QPointer<UsbResumeScreen> self(this);
    const QString id = m_selected.competitionId;
    // The answer may arrive after the screen is gone or after another backup was picked. The
    // QPointer turns null in the first case, and comparing ids covers the second: if A is picked,
    // then B, an answer for A is dropped.
    m_actions.existsLocally(id, [self, id](bool exists) {
        if (self && self->m_selected.competitionId == id) {
            self->m_existsLocally = exists;
            self->rebuild();
        }
    });
}

void UsbResumeScreen::select(const CompetitionBackup& backup)
{
    m_selected = backup;
    m_showList = false;
    // The flag belongs to the former selection. Clearing it before the rebuild keeps the old
    // warning off the new details until the lookup has answered.
    m_existsLocally = false;
    rebuild();
    refreshExistsLocally();
}

void UsbResumeScreen::rebuild()
{
    if (m_page) {
        // Deletion waits for the event loop, so the old page is hidden now; otherwise both pages
        // would stand in the layout for a moment.
        m_page->hide();
        // rebuild() is reached from click handlers of buttons on this very page. Deleting it at
        // once would destroy the button, and the lambda with its captured backup, while they are
        // still running.
        m_page->deleteLater();
    }
    m_page = new QWidget(this);
    m_page->setMaximumWidth(520);
    m_outer->addWidget(m_page, 0, Qt::AlignCenter);
    if (m_showList) {
        buildList();
    } else {
        buildDetails();
    }
}

// Relies on m_backups holding a value: m_showList becomes true only where there are at least two
// backups.
void UsbResumeScreen::buildList()
{
    auto* layout = new QVBoxLayout(m_page);
    layout->addWidget(
        usbBackupLabel(QStringLiteral("usbIcon"), QStringLiteral("\u2B8C"), m_page, 40), 0, Qt::AlignHCenter);
    layout->addWidget(usbBackupLabel(QStringLiteral("resumeTitle"),
        QStringLiteral("%1 Competition Backups Found").arg(m_backups->size()), m_page, 18, true));
    layout->addWidget(usbBackupLabel(
        QStringLiteral("resumeSubtitle"), QStringLiteral("Select a competition to resume"), m_page));
    int index = 0;
    for (const CompetitionBackup& backup : *m_backups) {
        // Object names count from zero in list order, so the first card is backupCard_0.
        auto* card = resumeButton(QStringLiteral("backupCard_%1").arg(index++),
            QStringLiteral("\U0001F3C6 ") + backup.competitionName + QLatin1Char('\n')
                + QStringLiteral("%1 shots • %2 lanes • %3")
                      .arg(backup.totalShots)
                      .arg(backup.laneCount)
                      .arg(formatBackupAge(backup.lastSync))
                + QStringLiteral("  \u203A"),
            m_page);
        connect(card, &QPushButton::clicked, this, [this, backup] { select(backup); });
        layout->addWidget(card);
    }
    auto* skip = resumeButton(QStringLiteral("skipButton"), QStringLiteral("SKIP"), m_page);
    connect(skip, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so an action that was not set is skipped.
        if (m_actions.leave) {
            m_actions.leave();
        }
    });
    layout->addWidget(skip);
}

void UsbResumeScreen::buildDetails()
{
    auto* layout = new QVBoxLayout(m_page);
    layout->addWidget(
        usbBackupLabel(QStringLiteral("usbIcon"), QStringLiteral("\u2B8C"), m_page, 40), 0, Qt::AlignHCenter);
    layout->addWidget(usbBackupLabel(
        QStringLiteral("resumeTitle"), QStringLiteral("Competition Backup Found"), m_page, 18, true));
    auto* panel = new QWidget(m_page);
    panel->setObjectName(QStringLiteral("backupDetails"));
    auto* rows = new QGridLayout(panel);
    // Optional fields are appended only when present, and the grid row is counted while drawing,
    // so an absent venue leaves no empty row.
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
        // remove() changes the string in place, hence the copy of the label. "Active Relay" gives
        // the object name detail_ActiveRelay.
        rows->addWidget(
            usbBackupLabel(QStringLiteral("detail_") + QString(label).remove(QLatin1Char(' ')), value, panel),
            row, 1);
        ++row;
    }
    layout->addWidget(panel);
    if (m_existsLocally) {
        layout->addWidget(usbBackupLabel(QStringLiteral("existsWarning"),
            QStringLiteral("\u26A0 This competition exists on this device\nBackup data will replace local "
                           "copy. IDs must "
                           "match for target reconnection."),
            m_page));
    }
    auto* buttons = new QHBoxLayout;
    // The same test as in the constructor: with a list to go back to, the button returns there,
    // and with a single backup it leaves the screen.
    const bool fromList = m_backups && m_backups->size() >= 2;
    auto* back = resumeButton(fromList ? QStringLiteral("backButton") : QStringLiteral("cancelButton"),
        fromList ? QStringLiteral("BACK") : QStringLiteral("CANCEL"), m_page);
    connect(back, &QPushButton::clicked, this, [this, fromList] {
        if (fromList) {
            m_showList = true;
            rebuild();
        } else if (m_actions.leave) {
            m_actions.leave();
        }
    });
    auto* resume
        = resumeButton(QStringLiteral("resumeButton"), QStringLiteral("\u25B6 RESUME COMPETITION"), m_page);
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

} // namespace tarvex::storage
