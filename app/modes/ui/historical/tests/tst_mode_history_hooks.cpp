/*
 * Checks a registry that holds, for one hooks object, which lobby modes have an engine, which
 * function rebuilds a stored session's page, and which function builds a track record page. Each
 * test makes its own ModeHistoryHooks, sets entries through the setters and reads them back by
 * MatchMode. The page lookups are also driven into their failure paths: a reader that returns null
 * or throws, and a lookup with no hooks at all.
 */
#include "modes/ui/historical/lobbies/mode_history_hooks.h"
#include "shell/ui/not_available_page.h"

#include <QLabel>
#include <QTest>

#include <memory>
#include <stdexcept>

#include "tests/support/test_runner.h"

using namespace tarvex;
using historical::ModeHistoryHooks;
using training::MatchMode;

class tst_ModeHistoryHooks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void enginesGoInAndOutOneModeAtATime()
    {
        ModeHistoryHooks hooks;
        QVERIFY(!hooks.lobbyModeHasEngine(MatchMode::rankMe));
        hooks.setLobbyModeEngine(MatchMode::rankMe, true);
        hooks.setLobbyModeEngine(MatchMode::shadowMatch, true);
        // Taking rankMe out has to leave shadowMatch in place, so the two checks below look at one
        // mode each.
        hooks.setLobbyModeEngine(MatchMode::rankMe, false);
        QVERIFY(!hooks.lobbyModeHasEngine(MatchMode::rankMe));
        QVERIFY(hooks.lobbyModeHasEngine(MatchMode::shadowMatch));
        // The list replaces the whole set instead of adding to it: shadowMatch, still in after the
        // steps above, is gone, and txFinalsComp alone was passed.
        hooks.setLobbyModeEngines({ MatchMode::txFinalsComp });
        QVERIFY(!hooks.lobbyModeHasEngine(MatchMode::shadowMatch));
        QVERIFY(hooks.lobbyModeHasEngine(MatchMode::txFinalsComp));
        // Another application's hooks hold none of it.
        QVERIFY(!ModeHistoryHooks().lobbyModeHasEngine(MatchMode::txFinalsComp));
    }

    void aStoredSessionReopensThroughItsModesReader_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<bool>("reopens");
        QTest::newRow("reads") << "reads" << true;
        QTest::newRow("does not read the detail") << "null" << false;
        QTest::newRow("throws") << "throws" << false;
        QTest::newRow("taken out") << "removed" << false;
        QTest::newRow("none") << "none" << false;
    }

    void aStoredSessionReopensThroughItsModesReader()
    {
        QFETCH(QString, reader);
        QFETCH(bool, reopens);
        ModeHistoryHooks hooks;
        if (reader == QStringLiteral("reads") || reader == QStringLiteral("removed")) {
            hooks.setModeSessionReopener(MatchMode::rankMe, [](const Json& detail) -> QWidget* {
                return new QLabel(QString::fromStdString(detail.value("name", std::string())));
            });
        } else if (reader == QStringLiteral("null")) {
            hooks.setModeSessionReopener(MatchMode::rankMe, [](const Json&) -> QWidget* { return nullptr; });
        } else if (reader == QStringLiteral("throws")) {
            hooks.setModeSessionReopener(
                MatchMode::rankMe, [](const Json&) -> QWidget* { throw std::runtime_error("bad detail"); });
        }
        // The working reader was set above, so the empty function here has to clear it. The "none"
        // row differs in that no reader was ever set.
        if (reader == QStringLiteral("removed")) {
            hooks.setModeSessionReopener(MatchMode::rankMe, {});
        }
        // The reader gives its widget no parent, so the unique_ptr deletes it. In the "throws" row
        // the call itself must catch the exception and return null, or the test would end here.
        std::unique_ptr<QWidget> page(hooks.reopenModeSession(MatchMode::rankMe, Json { { "name", "Ana" } }));
        QCOMPARE(page != nullptr, reopens);
        if (reopens) {
            // The cast can be dereferenced because the "reads" function builds a QLabel, whose
            // text is the "name" value of the detail.
            QCOMPARE(qobject_cast<QLabel*>(page.get())->text(), QStringLiteral("Ana"));
        }
        // The other modes reopen nothing.
        QVERIFY(!hooks.reopenModeSession(MatchMode::shadowMatch, Json { { "name", "Ana" } }));
    }

    void aTrackRecordWithoutItsPageIsNotAvailable()
    {
        ModeHistoryHooks hooks;
        // A page function is set but yields null, which must lead to the same page as having no
        // hooks.
        hooks.setLobbyHistoryPage(MatchMode::rankMe, [](const QString&) -> QWidget* { return nullptr; });
        std::unique_ptr<QWidget> empty(hooks.lobbyHistoryPageFor(MatchMode::rankMe, QStringLiteral("p1")));
        QVERIFY(qobject_cast<shell::NotAvailablePage*>(empty.get()));
        // The free function takes the hooks as a pointer and accepts null.
        std::unique_ptr<QWidget> none(historical::lobbyHistoryPageFor(nullptr, MatchMode::rankMe, QStringLiteral("p1")));
        QVERIFY(qobject_cast<shell::NotAvailablePage*>(none.get()));
    }
};

TARVEX_TEST_MAIN(tst_ModeHistoryHooks)
#include "tst_mode_history_hooks.moc"
