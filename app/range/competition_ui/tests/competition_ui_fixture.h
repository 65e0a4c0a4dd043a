/*
 * Gives the competition screen tests a shown window with a navigator, a database from the base
 * fixture, and fakes where the screens would publish or call the system. A test stores its rows,
 * pushes a screen built from services(), and then drives it through the lookup helpers. Most of
 * these helpers poll until a widget or text turns up, because screens and dialogs may appear some
 * time after the click. Effects are read back from the publisher's call list, the recorded system
 * actions or the database file.
 */
#pragma once

#include "competition/competition_documents.h"
#include "competition/competition_publishing.h"
#include "competition/tests/competition_fixture.h"
#include "range/competition_ui/competition_ui_support.h"
#include "range/controller/controller_seams.h"
#include "shell/tests/recording_system_actions.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/snack_bar_messenger.h"
#include "tests/support/event_loop.h"
#include "tests/support/sqlite_tool.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QWidget>

namespace tarvex::range::contest::test
{

// Publishes nothing; keeps each call as "operation:argument".
class RecordingPublisher : public competition::FirebaseCompetitionSyncService
{
public:
    // Calls stay in the order they came and are never cleared here, so a test that compares the
    // whole list also proves that nothing else was published.
    QStringList calls;

    void pushCompetitionConfig(const competition::Competition& c) override
    {
        calls << QStringLiteral("pushCompetitionConfig:") + c.id;
    }
    void hideSchedule(const QString& id) override { calls << QStringLiteral("hideSchedule:") + id; }
    void pushCompetitionStatus(const QString& id, const QString& status) override
    {
        calls << QStringLiteral("pushCompetitionStatus:%1:%2").arg(id, status);
    }
    // Leaves the competition id out and keeps the event id and the count, as in "pushEvents:e1:2"
    // for event e1 and count 2.
    void pushEvents(const QString&, const competition::CompEvent& event, int count) override
    {
        calls << QStringLiteral("pushEvents:%1:%2").arg(event.id).arg(count);
    }
    void deleteEventFromWeb(const QString&, const QString& eventId) override
    {
        calls << QStringLiteral("deleteEventFromWeb:") + eventId;
    }
    void deleteCompetitionFromWeb(const QString& id) override
    {
        calls << QStringLiteral("deleteCompetitionFromWeb:") + id;
    }
    void pushPlayer(const QString&, const competition::CompPlayer& player, const QStringList&, int) override
    {
        calls << QStringLiteral("pushPlayer:") + player.id;
    }
    void pushAllPlayers(const QString& id, int) override { calls << QStringLiteral("pushAllPlayers:") + id; }
    void deletePlayerFromWeb(const QString&, const QString& playerId) override
    {
        calls << QStringLiteral("deletePlayerFromWeb:") + playerId;
    }
    // A fixed host, so that texts which name the site can be compared word for word.
    std::optional<QString> liveSiteHost() const override { return QStringLiteral("results.example.test"); }
};

// The competition data of a fresh home, the seams behind fakes, and a shown window with a navigator.
struct CompetitionUiFixture : competition::test::CompetitionFixture {
    std::shared_ptr<RecordingPublisher> publisher = std::make_shared<RecordingPublisher>();
    std::shared_ptr<shell::test::RecordingSystemActions> actions
        = std::make_shared<shell::test::RecordingSystemActions>();
    QWidget window;
    // Created after the window it is parented to, so the member order matters; the window deletes
    // it as its child.
    shell::Navigator* nav = new shell::Navigator(&window);

    CompetitionUiFixture()
    {
        window.resize(1280, 800);
        nav->resize(1280, 800);
        window.show();
    }

    // Runs before the base fixture's members are destroyed, so the pages go while the repository
    // they were given still exists. The short spin then lets events that are still queued run.
    ~CompetitionUiFixture()
    {
        while (nav->count() > 0) {
            QWidget* w = nav->widget(0);
            nav->removeWidget(w);
            delete w;
        }
        tarvex::test::spinFor(20);
    }

    // Each call makes a new bundle, but the publisher and the actions in it are the fixture's own,
    // so every screen of a test records into the same lists.
    CompetitionUiServices services()
    {
        CompetitionUiServices s;
        // Not owned: the repository outlives every screen of the test.
        s.repository = std::shared_ptr<competition::CompetitionRepository>(
            repo.get(), [](competition::CompetitionRepository*) {});
        s.publisher = publisher;
        s.usbBackup = std::make_shared<range::InactiveUsbBackup>();
        s.documents = std::make_shared<competition::CompetitionDocuments>();
        s.actions = actions;
        return s;
    }

    // Returns null when no page of that type is on top in time, so check the result before using
    // it.
    template <typename Screen> Screen* topAs(int ms = 3000)
    {
        Screen* screen = nullptr;
        tarvex::test::waitUntil([&] { return (screen = qobject_cast<Screen*>(nav->top())) != nullptr; }, ms);
        return screen;
    }

    // Gives an empty string when no snack bar is showing.
    QString snackText()
    {
        auto* messenger = shell::SnackBarMessenger::of(&window);
        return messenger && messenger->isShowing() ? messenger->currentText() : QString();
    }

    bool waitForSnack(const QString& text, int ms = 3000)
    {
        return tarvex::test::waitUntil([&] { return snackText() == text; }, ms);
    }

    // The shown modal overlay's button of that name, waited for.
    QAbstractButton* dialogButton(const QString& name, int ms = 3000)
    {
        QAbstractButton* button = nullptr;
        tarvex::test::waitUntil(
            [&] {
                // Finished overlays are passed over, as an answered dialog can still be a child of
                // the window while the next one opens. Without this a lookup could return a button
                // of the old dialog.
                for (auto* overlay : window.findChildren<shell::ModalOverlay*>()) {
                    if (!overlay->isFinished()) {
                        if ((button = overlay->findChild<QAbstractButton*>(name)) != nullptr) {
                            return true;
                        }
                    }
                }
                return false;
            },
            ms);
        return button;
    }

    // Does not wait: call it once dialogButton() or dialogContent() has found the dialog,
    // otherwise the text is empty.
    QString dialogText(const QString& name = QStringLiteral("questionText"))
    {
        for (auto* overlay : window.findChildren<shell::ModalOverlay*>()) {
            if (!overlay->isFinished()) {
                if (auto* label = overlay->findChild<QLabel*>(name)) {
                    return label->text();
                }
            }
        }
        return {};
    }

    // Finds a dialog by the type of its content widget, for tests that go on to call the content's
    // own methods. Null after the timeout.
    template <typename Content> Content* dialogContent(int ms = 3000)
    {
        Content* content = nullptr;
        tarvex::test::waitUntil(
            [&] {
                for (auto* overlay : window.findChildren<shell::ModalOverlay*>()) {
                    if (!overlay->isFinished() && (content = overlay->findChild<Content*>()) != nullptr) {
                        return true;
                    }
                }
                return false;
            },
            ms);
        return content;
    }

    // What the sqlite3 tool reads from the database file.
    QString sql(const QString& query)
    {
        return tarvex::test::sqliteRead(home->filePath(QStringLiteral("tarvex.db")), query);
    }
};

// As a tap would; also for buttons of lists that have not been laid out yet.
inline void click(QAbstractButton* button)
{
    // A failed check returns from this helper only, and the calling test runs on, so a test that
    // uses the button again needs its own check.
    QVERIFY(button != nullptr);
    button->click();
}

} // namespace tarvex::range::contest::test
