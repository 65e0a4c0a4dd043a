#pragma once

#include "competition/competition_records.h"
#include "range/competition_ui/competition_ui_support.h"
#include "range/usb_backup/usb_backup_discovery.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>

class QProgressBar;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace tarvex::shell
{
class Navigator;
}

namespace tarvex::range::contest
{

// Where competition management starts: every competition on this machine, newest start first.
class CompetitionListScreen : public QWidget
{
    Q_OBJECT

public:
    explicit CompetitionListScreen(CompetitionUiServices services, QWidget* parent = nullptr);

    QCoro::Task<> loadCompetitionsList();
    bool isLoading() const { return m_loading; }
    const QList<competition::Competition>& competitions() const { return m_competitions; }
    CompetitionTitleBar* titleBar() const { return m_bar; }
    QWidget* emptyState() const { return m_empty; }
    QToolButton* addMenuButton() const { return m_add; }

    // The add menu's values: "create", "template", "import"; anything else does nothing.
    void chooseAddItem(const QString& value);

private:
    QCoro::Task<> openForm();
    QCoro::Task<> createFromTemplate();
    QCoro::Task<> openCompetition(competition::Competition competition);
    QCoro::Task<> restoreFromUsb();
    void openNotAvailable(const QString& title);
    void rebuild();
    QWidget* cardFor(const competition::Competition& competition);

    CompetitionUiServices m_services;
    CompetitionTitleBar* m_bar;
    QToolButton* m_add;
    QProgressBar* m_spinner;
    QScrollArea* m_scroll;
    QWidget* m_cards;
    QVBoxLayout* m_cardLayout;
    QWidget* m_empty;
    bool m_loading = true;
    QList<competition::Competition> m_competitions;
};

// The chip of a status: its text and colour.
QString competitionStatusText(competition::CompetitionStatus status);
QColor competitionStatusColour(competition::CompetitionStatus status);

// The resume screen over backups sorted newest first; leave is its SKIP and CANCEL.
QWidget* buildUsbResumeScreen(const QList<range::usb_backup::CompetitionBackup>& newestFirst,
    std::function<void(shell::Navigator&)> leave, std::shared_ptr<competition::CompetitionRepository> repository,
    std::function<std::shared_ptr<range::UsbResumeService>()> usbResume);
// At a range-controller start: the resume screen over the drives' backups of competitions this
// machine does not hold, or none; leave opens what the start would have opened without it.
QCoro::Task<QWidget*> usbResumeOfferAtStart(
    shell::ServiceLocator& locator, std::function<void(shell::Navigator&)> leave);

} // namespace tarvex::range::contest
