// The memory an entry list of 10,000 athletes costs the running application, walked as an organiser
// does: the start screen, the competitions, a new competition with one men's air rifle event, its
// players screen, "Import File" with a CSV of 10,000 rows (each registered to the event through its
// Event Type column), the summary closed, the list shown, then back to the competition and its list.
// The process's resident memory (VmRSS) is read at each step and its peak (VmHWM) at the end; the
// counters are in MB. Nothing is timed: the single iteration is the road.
#include "app/tests/competition_list_from_start.h"
#include "composition/composition_root.h"
#include "bench/silent_bench_main.h"
#include "range/competition_ui/competition_detail_screen.h"
#include "range/competition_ui/competition_form_screen.h"
#include "range/competition_ui/competition_list_screen.h"
#include "range/competition_ui/competition_players_screen.h"
#include "range/competition_ui/competition_screens.h"
#include "range/competition_ui/competition_ui_registration.h"
#include "range/competition_ui/event_setup_wizard.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/system_actions.h"
#include "shell/tests/recording_system_actions.h"
#include "shell/ui/app_root.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "storage/database_helper.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"
#include "tests/support/test_registry.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QApplication>
#include <QCoroTask>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <benchmark/benchmark.h>

using namespace tarvex;

namespace
{

// Sets the rows written, the imported count the summary must show and the length the players list
// must reach, so changing it keeps the three in step; the skip message and the benchmark's name
// spell the number out by hand.
constexpr int kEntrants = 10000;

// A line of /proc/self/status in MB ("VmRSS", "VmHWM").
double statusMb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    // A failed open and a key that is not found both give -1, which no real memory size can be, so
    // a counter showing it means the reading failed.
    if (!status.open(QIODevice::ReadOnly)) {
        return -1.0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key)) {
            // The key is passed with its colon, so the cut of its length plus one also drops the
            // tab after it: "VmRSS:", a tab and "204800 kB" leave "204800 kB", whose first word
            // over 1024 is 200 MB.
            return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    return -1.0;
}

// Resident memory once the posted work (deferred deletes, layouts) has been done.
double settledRssMb()
{
    // Several rounds, because running one piece of posted work may post more; a reading therefore
    // takes about half a second.
    for (int i = 0; i < 5; ++i) {
        // Naming the event type makes Qt deliver deletes posted at the current loop level, which
        // ordinary event processing at that level leaves queued; closed widgets would otherwise
        // still count as resident.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        test::spinFor(100);
    }
    return statusMb("VmRSS:");
}

// Gives an empty string both when no overlay is open and when the overlay has no such label, so a
// caller can poll it until text appears.
QString overlayValue(QWidget& window, const QString& name)
{
    if (shell::ModalOverlay* overlay = test::openOverlay(window)) {
        if (auto* label = overlay->findChild<QLabel*>(name)) {
            return label->text();
        }
    }
    return {};
}

QByteArray entryList()
{
    QByteArray csv("BIB,Name,Gender,DOB,Club,District,State,Event Type\n");
    for (int i = 1; i <= kEntrants; ++i) {
        // Names and BIB numbers are all distinct while clubs, districts and states repeat: row 41
        // reads "41,Entrant 41,M,15/05/1998,Club 1,District 5,State 1,airRifle10m".
        csv += QByteArray::number(i) + ",Entrant " + QByteArray::number(i) + ",M,15/05/1998,Club "
            + QByteArray::number(i % 40) + ",District " + QByteArray::number(i % 12) + ",State "
            + QByteArray::number(i % 5) + ",airRifle10m\n";
    }
    return csv;
}

void BM_TenThousandEntrantsFromStart(benchmark::State& state)
{
    for (auto _ : state) {
        // Locals are destroyed in reverse order, so the window goes first, then the screens, and
        // the home directory outlives both.
        test::TestHome home;
        range::contest::CompetitionScreens screens;
        test::AppWindow app;
        auto actions = std::make_shared<shell::test::RecordingSystemActions>();
        range::contest::registerCompetitionScreens(app.routes.roles, tarvex::test::registry(), screens);
        shell::AppRoot* root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), app.routes, app.host));
        if (root == nullptr) {
            state.SkipWithError("the application did not start");
            return;
        }
        // Has to be in place before the import button is pressed, since the file choice is
        // answered through this object.
        tarvex::test::registry().registerInstance<shell::SystemActions>(actions);
        shell::Navigator* nav = root->navigator();
        range::contest::CompetitionListScreen* list = test::competitionListFromStart(nav);
        if (list == nullptr) {
            state.SkipWithError("the competition list did not open");
            return;
        }
        list->addMenuButton()->menu()->findChild<QAction*>(QStringLiteral("add_create"))->trigger();
        range::contest::CompetitionFormScreen* form = nullptr;
        // The predicate assigns as it tests, so the pointer is filled at the moment the form is on
        // top; the later waits for screens work the same way.
        test::waitUntil(
            [&] { return (form = qobject_cast<range::contest::CompetitionFormScreen*>(nav->top())) != nullptr; });
        QTest::keyClicks(form->nameField(), QStringLiteral("Big Open"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        range::contest::EventSetupWizard* wizard = nullptr;
        test::waitUntil(
            [&] { return (wizard = qobject_cast<range::contest::EventSetupWizard*>(nav->top())) != nullptr; });
        wizard->rangeCard(10)->click();
        wizard->nextButton()->click();
        // The same pair as each CSV row names with "M" and "airRifle10m", which lets the import
        // register the entrants to this event.
        wizard->pairBox(training::EventType::airRifle10m, competition::Gender::men)->click();
        wizard->createButton()->click();
        QString id;
        // Returning to the list is not enough: the new competition must have been loaded too, as
        // its id forms the object name of the card clicked next.
        test::waitUntil([&] {
            for (const competition::Competition& c : list->competitions()) {
                id = c.id;
            }
            return nav->top() == list && !list->isLoading() && !id.isEmpty();
        });
        QTest::mouseClick(list->findChild<QWidget*>(QStringLiteral("competitionCard_") + id), Qt::LeftButton);
        range::contest::CompetitionDetailScreen* detail = nullptr;
        test::waitUntil([&] {
            detail = qobject_cast<range::contest::CompetitionDetailScreen*>(nav->top());
            return detail != nullptr && !detail->isLoading();
        });
        QTest::mouseClick(detail->findChild<QWidget*>(QStringLiteral("statCard_players")), Qt::LeftButton);
        range::contest::CompetitionPlayersScreen* players = nullptr;
        test::waitUntil([&] {
            players = qobject_cast<range::contest::CompetitionPlayersScreen*>(nav->top());
            return players != nullptr && !players->isLoading();
        });
        const QString path = home.filePath(QStringLiteral("entries.csv"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(entryList());
        file.close();
        // The baseline is read with the players screen open and the CSV already written, so
        // neither the application's start nor the making of the file counts as growth.
        const double before = settledRssMb();

        // Set before the click, so the answer is ready when the import asks for a file.
        actions->openFilesAnswers = { QStringList { path } };
        QTest::mouseClick(
            players->titleBar()->findChild<QToolButton*>(QStringLiteral("importFile")), Qt::LeftButton);
        // First waits for any count to appear, then compares it as plain digits, "10000"; a
        // summary showing 9999 stops the run, as its memory figures would stand for a shorter
        // list.
        if (!test::waitUntil([&] { return !overlayValue(app.window, QStringLiteral("value_imported")).isEmpty(); },
                600000)
            || overlayValue(app.window, QStringLiteral("value_imported")) != QString::number(kEntrants)) {
            state.SkipWithError("the import did not store 10,000 players");
            return;
        }
        // Read while the summary overlay is still open, so it is kept apart from the listed figure
        // taken after the overlay has closed.
        const double summary = settledRssMb();
        QTest::mouseClick(test::openOverlay(app.window)->findChild<QPushButton*>(QStringLiteral("okButton")),
            Qt::LeftButton);
        test::waitUntil([&] { return test::openOverlay(app.window) == nullptr; });
        // The length is checked beside isLoading(), which alone would also hold before a reload
        // had begun.
        test::waitUntil([&] { return !players->isLoading() && players->players().size() == kEntrants; }, 60000);
        const double listed = settledRssMb();
        // The waits after each pop compare the top screen with the pointer taken on the way in, so
        // they rely on the navigator bringing back the same screen object.
        nav->pop();
        test::waitUntil([&] { return nav->top() == detail && !detail->isLoading(); }, 60000);
        const double onDetail = settledRssMb();
        nav->pop();
        test::waitUntil([&] { return nav->top() == list && !list->isLoading(); }, 60000);
        const double onList = settledRssMb();
        state.counters["rss_before_MB"] = before;
        state.counters["rss_summary_MB"] = summary;
        state.counters["rss_listed_MB"] = listed;
        state.counters["rss_detail_MB"] = onDetail;
        state.counters["rss_list_MB"] = onList;
        // With 120 MB before and 155 MB listed this gives 35 MB; the summary and the way back do
        // not enter it.
        state.counters["growth_listed_MB"] = listed - before;
        // The kernel keeps this mark for the whole life of the process and closing screens does
        // not lower it, so it also holds the import's short-lived memory.
        state.counters["peak_MB"] = statusMb("VmHWM:");
        // Runs while the window and the home directory still exist, as they are destroyed only at
        // the end of the loop body.
        tarvex::test::registry().reset();
        shell::CloudBackend::resetForTests();
    }
}
// A second round in the same process would start from a heap the first had already grown, and its
// peak could not show less than the first one's.
BENCHMARK(BM_TenThousandEntrantsFromStart)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return tarvex::bench::runSilentBenchmarks<QApplication>(argc, argv);
}
