/*
 * Carries a competition's webapp actions from a tap to a closing snack: a full push, the deletion
 * of one web copy, and the removal of web entries whose ids the local list lacks. The three
 * coroutines take their services and records by value, since the frame must still own them after a
 * wait. Each holds its screen in a QPointer and asks isStillShown after waiting, before it touches
 * the screen again. The two deletions first put a question through a dialog coroutine and go on
 * only with a true answer. The live link card stands apart and answers its clicks without waiting.
 */
#include "range/competition_ui/competition_web_actions.h"

#include "platform/debug_log.h"
#include "shell/system_actions.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace tarvex::range::contest
{

namespace
{

const QColor kDeleteRed { 0xF4, 0x43, 0x36 };

// Only 1 takes the singular, so 0 reads as the plural. The count is a qsizetype because callers
// pass list sizes.
QString webPlural(qsizetype count, const QString& one, const QString& many)
{
    return count == 1 ? one : many;
}

} // namespace

// The second placeholder is just the plural ending: 1 gives "1 failed write", 3 gives "3 failed
// writes".
QString webSyncOutcomeText(int failedWrites)
{
    if (failedWrites == 0) {
        return QStringLiteral("Competition fully synced to webapp \u2713");
    }
    return QStringLiteral("Synced with %1 failed write%2 \u2014 check device log for [CompSync]")
        .arg(failedWrites)
        .arg(failedWrites == 1 ? QString() : QStringLiteral("s"));
}

QCoro::Task<> syncCompetitionToWeb(QWidget* screen, CompetitionUiServices services, competition::Competition competition)
{
    // Taken before the first wait: it turns null if the widget is deleted meanwhile, while the raw
    // pointer would dangle.
    QPointer<QWidget> shown(screen);
    showSnack(screen, QStringLiteral("Syncing everything to webapp..."), QColor(), 2000);
    if (!services.publisher->isSyncConfigured()) {
        // Nothing would be written: not a success.
        showSnack(screen, QStringLiteral("Sync failed: no live results database is configured"),
            snackColours::failure);
        co_return;
    }
    // The error is kept rather than shown in the handler, so that success and failure both pass
    // the same check that the screen is still there.
    std::exception_ptr failure;
    int failed = 0;
    try {
        failed = co_await services.publisher->syncEverything(competition);
    } catch (...) {
        failure = std::current_exception();
    }
    // Leaving the screen drops only the message; by now the push has already ended, one way or the
    // other.
    if (!isStillShown(shown)) {
        co_return;
    }
    if (failure) {
        showSnack(
            shown.data(), QStringLiteral("Sync failed: ") + caughtErrorText(failure), snackColours::failure);
        co_return;
    }
    // A partial push is neither success nor failure: with 2 failed writes the snack takes the
    // notice colour and stays 6 seconds instead of 4, as its text is longer and points to the log.
    showSnack(shown.data(), webSyncOutcomeText(failed),
        failed == 0 ? snackColours::success : snackColours::notice, failed == 0 ? 4000 : 6000);
}

QCoro::Task<bool> askDeleteFromFirebase(QWidget* context, QString competitionName, QString host)
{
    ConfirmQuestion question;
    question.title = QStringLiteral("Delete from Firebase?");
    // Both values go into one arg call, which fills the placeholders in a single pass; with
    // chained calls a competition name containing "%2" would be filled with the host.
    question.text
        = QStringLiteral("This removes \"%1\" from %2.\n\nThe competition stays in your local database "
                         "\u2014 only the webapp copy is deleted. You can re-push it any time with "
                         "\"Sync everything to web\".")
              .arg(competitionName, host);
    question.yesLabel = QStringLiteral("Delete from web");
    question.yesColour = kDeleteRed;
    const bool confirmed = co_await askQuestion(context, question);
    co_return confirmed;
}

// Asks first, then checks the configuration, then deletes; a no or a closed screen ends it before
// anything is sent. The local record is not touched here.
QCoro::Task<> deleteCompetitionWebCopy(
    QWidget* screen, CompetitionUiServices services, competition::Competition competition)
{
    QPointer<QWidget> shown(screen);
    // Read once before the question, so the dialog and the closing message name the same host.
    const QString host = services.publisher->webHostName();
    const bool confirmed = co_await askDeleteFromFirebase(screen, competition.name, host);
    if (!confirmed || !isStillShown(shown)) {
        co_return;
    }
    if (!services.publisher->isSyncConfigured()) {
        showSnack(shown.data(), QStringLiteral("Delete failed: no live results database is configured"),
            snackColours::failure);
        co_return;
    }
    showSnack(shown.data(), QStringLiteral("Deleting from Firebase..."), snackColours::notice, 2000);
    std::exception_ptr failure;
    // Stays false when the call throws, so success needs both no exception and a true answer.
    bool removed = false;
    try {
        removed = co_await services.publisher->removeCompetitionFromWeb(competition.id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!isStillShown(shown)) {
        co_return;
    }
    // Two ways to fail: an exception, whose own text is shown, or a call that returned false and
    // so has no text of its own.
    if (failure || !removed) {
        const QString why
            = failure ? caughtErrorText(failure) : QStringLiteral("the webapp did not confirm the deletion");
        showSnack(shown.data(), QStringLiteral("Delete failed: ") + why, snackColours::failure);
        co_return;
    }
    showSnack(shown.data(), QStringLiteral("Removed from ") + host, snackColours::success);
}

// True only when the dialog closes with a true value. The list is shown by name, so the user can
// see what the deletion covers.
QCoro::Task<bool> askDeleteOrphans(QWidget* context, QList<competition::WebCompetitionEntry> orphans, QString host)
{
    const qsizetype count = orphans.size();
    // Captures copies, so the builder holds no references into this coroutine's frame when it is
    // handed over.
    shell::ModalBuilder builder = [orphans, host, count](shell::ModalOverlay* overlay) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("orphanDialog"));
        content->setFixedWidth(480);
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(24, 24, 24, 16);
        layout->addWidget(makeLabel(QStringLiteral("orphanTitle"),
            QStringLiteral("Delete %1 %2 from Firebase?")
                .arg(count)
                .arg(webPlural(count, QStringLiteral("orphan"), QStringLiteral("orphans"))),
            content, 16, true));
        auto* text = makeLabel(QStringLiteral("orphanText"),
            QStringLiteral(
                "These competitions exist on %1 but are not in your local database (probably leftover "
                "from earlier testing). They will be permanently deleted from the webapp.")
                .arg(host),
            content);
        text->setWordWrap(true);
        layout->addWidget(text);
        QWidget* list = nullptr;
        // The fixed height makes a long list scroll instead of stretching the dialog.
        QVBoxLayout* rows = addScrollingRows(layout, content, 220, &list);
        for (const competition::WebCompetitionEntry& orphan : orphans) {
            // The last item is the stretch, so each row goes in just before it: with two rows
            // present the count is 3 and the new row lands at index 2. This keeps the rows in list
            // order and packed at the top.
            rows->insertWidget(rows->count() - 1,
                makeLabel(QStringLiteral("orphanRow"), QStringLiteral("\u2022 ") + orphan.name, list));
        }
        addNoYesButtons(layout, content, overlay, QStringLiteral("Cancel"),
            QStringLiteral("Delete %1").arg(count), kDeleteRed);
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(context, std::move(builder));
    // A dialog closed without a value gives an empty optional, which counts as no.
    co_return answer && answer->toBool();
}

// localCompetitions must be the complete local list: whatever the webapp has beyond it is offered
// for deletion, and an empty list makes every web entry an orphan.
QCoro::Task<> cleanupOrphanWebCompetitions(
    QWidget* screen, CompetitionUiServices services, QList<competition::Competition> localCompetitions)
{
    QPointer<QWidget> shown(screen);
    showSnack(screen, QStringLiteral("Reading webapp competitions from Firebase..."), QColor(), 2000);
    const QList<competition::WebCompetitionEntry> listed = co_await services.publisher->listCompetitionsOnWebapp();
    if (!isStillShown(shown)) {
        co_return;
    }
    if (listed.isEmpty()) {
        showSnack(shown.data(), QStringLiteral("No competitions found on webapp"), snackColours::notice);
        co_return;
    }
    // Matching goes by id, not name, so a competition renamed on one side still counts as the
    // same.
    QSet<QString> local;
    // The const view keeps the loop from detaching the list, which may share its data with the
    // caller's.
    for (const competition::Competition& competition : std::as_const(localCompetitions)) {
        local.insert(competition.id);
    }
    // With A, B and C on the webapp and A and C stored locally, only B ends up here.
    QList<competition::WebCompetitionEntry> orphans;
    for (const competition::WebCompetitionEntry& entry : listed) {
        if (!local.contains(entry.id)) {
            orphans.append(entry);
        }
    }
    if (orphans.isEmpty()) {
        showSnack(shown.data(),
            QStringLiteral("%1 webapp %2 \u2014 all match local DB, nothing to clean")
                .arg(listed.size())
                .arg(webPlural(listed.size(), QStringLiteral("comp"), QStringLiteral("comps"))),
            snackColours::success);
        co_return;
    }
    const QString host = services.publisher->webHostName();
    const bool confirmed = co_await askDeleteOrphans(shown.data(), orphans, host);
    if (!confirmed || !isStillShown(shown)) {
        co_return;
    }
    showSnack(shown.data(), QStringLiteral("Deleting orphans from Firebase..."), snackColours::notice, 2000);
    int deleted = 0;
    // Deletes one after another, each awaited before the next. The screen is not asked about
    // inside the loop, so a confirmed cleanup runs on after the user leaves.
    for (const competition::WebCompetitionEntry& orphan : std::as_const(orphans)) {
        // The try sits inside the loop so that one failed deletion is logged and the remaining
        // orphans still get their turn.
        try {
            const bool removed = co_await services.publisher->removeCompetitionFromWeb(orphan.id);
            if (removed) {
                ++deleted;
            } else {
                debugPrint(
                    QStringLiteral("[CompList] Failed to delete orphan %1: the webapp did not confirm the "
                                   "deletion")
                        .arg(orphan.id));
            }
        } catch (const std::exception& error) {
            debugPrint(QStringLiteral("[CompList] Failed to delete orphan %1: %2")
                           .arg(orphan.id, QString::fromUtf8(error.what())));
        }
    }
    // Only confirmed removals were counted: three orphans with one refused read "Deleted 2 of 3
    // orphans from webapp".
    if (isStillShown(shown)) {
        showSnack(shown.data(),
            QStringLiteral("Deleted %1 of %2 %3 from webapp")
                .arg(deleted)
                .arg(orphans.size())
                .arg(webPlural(orphans.size(), QStringLiteral("orphan"), QStringLiteral("orphans"))),
            snackColours::success);
    }
}

// Returns null when there is no live host to link to, so the caller must check before adding it to
// a layout. Otherwise the card belongs to parent.
QWidget* liveScoreboardCard(
    QWidget* parent, const CompetitionUiServices& services, const competition::Competition& competition)
{
    const std::optional<QString> host
        = services.publisher ? services.publisher->liveSiteHost() : std::nullopt;
    if (!host) {
        return nullptr;
    }
    const QString link = competition::liveScoreboardLink(*host, competition.id);
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("liveScoreboardCard"));
    card->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(card);
    // The kit's painted globe and copy signs: the range machine's fonts draw the globe and
    // clipboard characters in colour or as empty boxes.
    row->addWidget(makeSignLabel(
        QStringLiteral("liveScoreboardIcon"), shell::KitIcon::globe, card, 24, shell::palette::text));
    auto* lines = new QVBoxLayout;
    lines->addWidget(
        makeLabel(QStringLiteral("liveScoreboardTitle"), QStringLiteral("Live Scoreboard"), card, 0, true));
    auto* linkLabel = makeLabel(QStringLiteral("liveScoreboardLink"), link, card);
    linkLabel->setWordWrap(true);
    // Room for two wrapped lines plus 4 pixels, so 36 at a line spacing of 16; a longer link is
    // cut off rather than making the card taller.
    linkLabel->setMaximumHeight(linkLabel->fontMetrics().lineSpacing() * 2 + 4);
    lines->addWidget(linkLabel);
    // The stretch gives the text the spare width and keeps the two buttons at the right edge.
    row->addLayout(lines, 1);
    // The click handlers outlive this call, while services is only a reference; they therefore
    // hold their own share of the actions.
    std::shared_ptr<shell::SystemActions> actions = services.actions;
    QPointer<QWidget> owner(parent);
    auto* copy = new QToolButton(card);
    copy->setObjectName(QStringLiteral("copyLiveLink"));
    copy->setIcon(shell::kitIcon(shell::KitIcon::copy, shell::palette::text, 20));
    copy->setIconSize(QSize(20, 20));
    copy->setToolTip(QStringLiteral("Copy link"));
    // With the card as context, the connection ends when the card is destroyed.
    QObject::connect(copy, &QToolButton::clicked, card, [actions, link, owner] {
        if (actions) {
            actions->setClipboardText(link);
        }
        showSnack(owner.data(), QStringLiteral("Live link copied to clipboard"), QColor(), 2000);
    });
    auto* share = new QToolButton(card);
    share->setObjectName(QStringLiteral("shareLiveLink"));
    share->setText(QStringLiteral("\u21AA"));
    share->setToolTip(QStringLiteral("Share link"));
    const QString name = competition.name;
    QObject::connect(share, &QToolButton::clicked, card, [actions, link, name] {
        if (actions) {
            // The shared text puts the name and the link on separate lines; the second argument
            // carries the name with a fixed suffix and no link.
            actions->shareText(name + QStringLiteral("\nLive Scoreboard: ") + link,
                name + QStringLiteral(" \u2014 Live Scoreboard"));
        }
    });
    row->addWidget(copy);
    row->addWidget(share);
    return card;
}

} // namespace tarvex::range::contest
