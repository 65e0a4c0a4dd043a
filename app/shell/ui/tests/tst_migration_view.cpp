/*
 * Drives a migration controller through its working, failure and quarantine stages and checks what
 * the view built on it shows, offers and draws. Each change goes into the controller, the view
 * follows it, and settle() lets deletions and queued events run before widgets are looked up by
 * object name. Presses travel the other way: a click on a view's button comes out as the
 * controller's signal, its resolved state or its share feedback. The drawing tests swap the
 * application-wide style sheet and put it back when they end.
 */
#include "shell/migration_ui_controller.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/migration_view.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/test_runner.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using tarvex::shell::MigrationBootResult;
using tarvex::shell::MigrationUiController;
using tarvex::shell::MigrationUserAction;
using tarvex::shell::MigrationView;

// Lets a QVariant carry the action, which the quarantine test reads back from the arguments its
// signal spy recorded. The macro has to stand at global scope, outside the unnamed namespace
// below.
Q_DECLARE_METATYPE(tarvex::shell::MigrationUserAction)

namespace
{

// Lets the rebuilt view replace the old one.
void settle()
{
    // processEvents() alone does not carry out deleteLater() when no event loop is running, so the
    // deferred deletions are sent by hand first. Without this a replaced widget could still be
    // found under the same object name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Finds the first descendant of that type and name that is not hidden within root, or null when
// there is none. Callers that dereference the result at once rely on the widget being there; tests
// of a missing button compare it with null.
template <typename T> T* shownChild(QWidget& root, const char* name)
{
    for (T* child : root.findChildren<T*>(QLatin1String(name))) {
        // isVisibleTo() asks whether the child would show if root did, so the answer does not
        // depend on the window system having exposed the window yet.
        if (child->isVisibleTo(&root)) {
            return child;
        }
    }
    return nullptr;
}

// Builds a failed result with a fixed report. An absent message or path stays absent, which is how
// a test reaches the view's fallback text or leaves out the path label.
MigrationBootResult failure(std::optional<QString> message, bool retry, bool cont, std::optional<QString> path)
{
    MigrationBootResult result;
    result.status = tarvex::shell::MigrationBootStatus::failed;
    result.message = std::move(message);
    result.canRetry = retry;
    result.canContinue = cont;
    result.preservedPath = std::move(path);
    result.diagnosticsReport = QStringLiteral("{\"report\": \"tarvex_migration_v1\"}");
    return result;
}

} // namespace

// Where a test builds both, the controller is declared before the view that takes it by reference,
// so the view is destroyed first. Keep that order in new tests.
class tst_MigrationView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theWorkingViewFollowsTheProgress()
    {
        MigrationUiController controller;
        MigrationView view(controller);
        view.resize(800, 600);
        view.show();
        settle();
        QVERIFY(shownChild<QWidget>(view, "migration-working"));
        auto* bar = shownChild<QProgressBar>(view, "migration-progress");
        QVERIFY(bar);
        // A maximum of 0, with the minimum also 0, makes Qt draw a busy bar: no amount is known
        // before the first progress arrives.
        QCOMPARE(bar->maximum(), 0);
        controller.setProgress({ tarvex::storage::MigrationPhase::copying, QStringLiteral("sessions"), 5, 3 });
        settle();
        QCOMPARE(shownChild<QLabel>(view, "migration-progress-label")->text(), QStringLiteral("Copying sessions…"));
        // Looked up afresh, since the progress may have replaced the bar found earlier and left
        // that pointer dangling. The counts 5 and 3 must leave the new bar exactly full;
        // QProgressBar ignores a value beyond its range, so an unbounded one would not get there.
        bar = shownChild<QProgressBar>(view, "migration-progress");
        QCOMPARE(bar->value(), bar->maximum());
    }

    void eachTitleStandsOverItsText_data()
    {
        // Stage 0 has no branch in the test: an untouched controller already gives the working
        // view.
        QTest::addColumn<int>("stage");
        QTest::newRow("working") << 0;
        QTest::newRow("failure") << 1;
        QTest::newRow("quarantine") << 2;
    }

    // Under the application's style sheet, which gives every widget the body size, each view's
    // title is still drawn large over its text.
    void eachTitleStandsOverItsText()
    {
        QFETCH(int, stage);
        // The sheet the runner had, the application's, comes back after.
        const auto plainSheet = qScopeGuard([before = qApp->styleSheet()] { qApp->setStyleSheet(before); });
        // Set before the view is built. The guard above is declared earlier than the view, so the
        // old sheet returns only after the view is gone, and also when a failed check leaves the
        // test early.
        qApp->setStyleSheet(tarvex::shell::darkStyleSheet());
        MigrationUiController controller;
        MigrationView view(controller);
        view.resize(1280, 800);
        view.show();
        if (stage == 1) {
            controller.showFailure(failure(QStringLiteral("The copy stopped."), true, true, std::nullopt));
        } else if (stage == 2) {
            controller.showQuarantine({});
        }
        settle();
        QLabel* title = shownChild<QLabel>(view, "migration-title");
        QVERIFY(title);
        QLabel* text = nullptr;
        // The text is the first other label directly beside the title; labels nested deeper are
        // not considered.
        for (QLabel* label : title->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            if (label != title && text == nullptr) {
                text = label;
            }
        }
        QVERIFY(text);
        // QFontInfo gives the size in pixels of the font really used, also where the font was
        // asked for in points.
        const int titleSize = QFontInfo(title->font()).pixelSize();
        const int textSize = QFontInfo(text->font()).pixelSize();
        // A text of 14 px, for example, needs a title of at least 20 px.
        QVERIFY2(titleSize >= textSize + 6,
            qPrintable(QStringLiteral("%1 px over %2 px").arg(titleSize).arg(textSize)));
        QVERIFY(title->font().bold());
    }

    void onlyTheFirstChoiceIsFilled_data()
    {
        QTest::addColumn<bool>("quarantine");
        QTest::addColumn<QString>("filled");
        QTest::addColumn<QStringList>("outlined");
        QTest::newRow("failure") << false << "migration-retry"
                                 << QStringList { "migration-continue", "migration-share" };
        QTest::newRow("quarantine") << true << "migration-acknowledge" << QStringList { "migration-share" };
    }

    // Under the application's style sheet, which fills every button in its orange, the second
    // choices are outlined on the page and the first is the one filled button, before and after
    // an answer.
    void onlyTheFirstChoiceIsFilled()
    {
        QFETCH(bool, quarantine);
        QFETCH(QString, filled);
        QFETCH(QStringList, outlined);
        // The sheet the runner had, the application's, comes back after.
        const auto plainSheet = qScopeGuard([before = qApp->styleSheet()] { qApp->setStyleSheet(before); });
        qApp->setStyleSheet(tarvex::shell::darkStyleSheet());
        MigrationUiController controller;
        MigrationView view(controller);
        view.resize(1280, 800);
        view.show();
        MigrationBootResult result = failure(QStringLiteral("The copy stopped."), true, true, std::nullopt);
        quarantine ? controller.showQuarantine(result) : controller.showFailure(result);
        settle();
        // Looks the button up and grabs the view on each call, so it stays usable after a rebuild.
        // A button that is not shown gives an invalid colour.
        const auto face = [&view](const QString& name) {
            QWidget* button = shownChild<QPushButton>(view, qPrintable(name));
            return button ? tarvex::test::faceOf(tarvex::test::pictureColoursWithin(
                       view.grab().toImage(), QRect(button->mapTo(&view, QPoint(0, 0)), button->size())))
                          : QColor();
        };
        // The page's colour comes from the top left 20 by 20 px, so this corner must stay free of
        // content.
        const QColor page = tarvex::test::faceOf(
            tarvex::test::pictureColoursWithin(view.grab().toImage(), QRect(0, 0, 20, 20)));
        // Checked first because an invalid colour also differs from the page: a missing button
        // would pass the next check and then be dereferenced for its contrast.
        QVERIFY(face(filled).isValid());
        QVERIFY2(face(filled) != page, qPrintable(face(filled).name()));
        // Its words read on its fill.
        const double filledRatio
            = tarvex::test::drawnContrast(*shownChild<QPushButton>(view, qPrintable(filled)));
        QVERIFY2(filledRatio >= 4.5, qPrintable(QString::number(filledRatio)));
        for (const QString& name : outlined) {
            QVERIFY2(face(name) == page, qPrintable(name + QLatin1Char(' ') + face(name).name()));
        }
        shownChild<QPushButton>(view, qPrintable(filled))->click();
        settle();
        // The answer disables the second choices, and a disabled button can be drawn by other
        // style rules, so their faces are compared with the page again.
        for (const QString& name : outlined) {
            QVERIFY(!shownChild<QPushButton>(view, qPrintable(name))->isEnabled());
            QVERIFY2(face(name) == page, qPrintable(name + QLatin1Char(' ') + face(name).name()));
        }
    }

    void theFailureViewOffersWhatTheResultAllows_data()
    {
        QTest::addColumn<bool>("retry");
        QTest::addColumn<bool>("cont");
        QTest::newRow("both") << true << true;
        QTest::newRow("share only") << false << false;
    }

    void theFailureViewOffersWhatTheResultAllows()
    {
        QFETCH(bool, retry);
        QFETCH(bool, cont);
        MigrationUiController controller;
        MigrationView view(controller);
        view.show();
        // The path is given just when retry is allowed, so the one flag predicts both the retry
        // button and the path label. The message is absent in both rows, which brings up the
        // fallback text.
        controller.showFailure(failure(std::nullopt, retry, cont, retry ? std::optional<QString>(QStringLiteral("/data/tarvex_training_v49.db")) : std::nullopt));
        settle();
        QVERIFY(shownChild<QWidget>(view, "migration-failure"));
        QCOMPARE(shownChild<QLabel>(view, "migration-error")->text(), QStringLiteral("No further details available."));
        QCOMPARE(shownChild<QPushButton>(view, "migration-retry") != nullptr, retry);
        QCOMPARE(shownChild<QPushButton>(view, "migration-continue") != nullptr, cont);
        QVERIFY(shownChild<QPushButton>(view, "migration-share"));
        QCOMPARE(shownChild<QLabel>(view, "migration-preserved-path") != nullptr, retry);
    }

    void twoQuickPressesGiveOneAnswer()
    {
        MigrationUiController controller;
        MigrationView view(controller);
        view.show();
        controller.showFailure(failure(QStringLiteral("The migration did not finish."), true, true, std::nullopt));
        settle();
        // The spy records only what is emitted after it is made, so it must exist before the first
        // press.
        QSignalSpy answers(&controller, &MigrationUiController::actionResolved);
        QPushButton* retry = shownChild<QPushButton>(view, "migration-retry");
        QVERIFY(retry);
        retry->click();
        // No events run between the two presses, so the second reaches the same button before the
        // view can be rebuilt; the answer must already be settled within the first click.
        retry->click();
        QCOMPARE(answers.count(), 1);
        QVERIFY(controller.resolved());
        settle();
        QVERIFY(!shownChild<QPushButton>(view, "migration-retry")->isEnabled());
        // The failure view keeps its pixels while progress arrives; the next attempt resets it.
        controller.setProgress({ tarvex::storage::MigrationPhase::copying, QStringLiteral("shots"), 1, 2 });
        QVERIFY(shownChild<QWidget>(view, "migration-failure"));
    }

    void theQuarantineViewShowsWhereTheFileWent()
    {
        MigrationUiController controller;
        MigrationView view(controller);
        view.show();
        // An empty result has no preserved path, hence the fallback text below.
        controller.showQuarantine({});
        settle();
        QCOMPARE(shownChild<QLabel>(view, "migration-quarantine-path")->text(), QStringLiteral("Location unavailable."));
        QSignalSpy answers(&controller, &MigrationUiController::actionResolved);
        shownChild<QPushButton>(view, "migration-acknowledge")->click();
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.first().first().value<MigrationUserAction>(), MigrationUserAction::acknowledge);
    }

    void aFailedShareLeavesTheReportOnTheClipboard()
    {
        QString clipboard;
        // Stands in for the platform's share function: it keeps the report it was handed and
        // returns false, meaning not shared. The string is declared before the controller because
        // the lambda writes to it by reference.
        MigrationUiController controller([&clipboard](const QString& report) {
            clipboard = report;
            return false;
        });
        MigrationView view(controller);
        view.show();
        controller.showFailure(failure(QStringLiteral("x"), true, false, std::nullopt));
        settle();
        shownChild<QPushButton>(view, "migration-share")->click();
        settle();
        QCOMPARE(shownChild<QLabel>(view, "migration-share-feedback")->text(), QStringLiteral("Diagnostics copied to clipboard."));
        QVERIFY(clipboard.contains(QLatin1String("tarvex_migration_v1")));
        // The return type is spelled out because a body that only throws would be deduced as void.
        // The exception must not escape shareDiagnostics(); its text ends up in the feedback, here
        // without any view.
        MigrationUiController broken([](const QString&) -> bool { throw std::runtime_error("no sheet"); });
        broken.shareDiagnostics();
        QCOMPARE(broken.shareFeedback().value_or(QString()), QStringLiteral("Could not share the diagnostics: no sheet"));
    }
};

TARVEX_TEST_MAIN(tst_MigrationView)
#include "tst_migration_view.moc"
