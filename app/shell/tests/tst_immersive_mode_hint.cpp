/*
 * Checks that showImmersiveModeHintOnce shows its hint a single time and remembers this in the
 * preference store.
 */
#include "platform/preference_store.h"
#include "shell/immersive_mode_hint.h"
#include "tests/support/test_home.h"

#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex::shell;

class tst_ImmersiveModeHint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsOncePerMachine()
    {
        tarvex::test::TestHome home;
        tarvex::PreferenceStore store(home.filePath(QStringLiteral("prefs.ini")));
        QStringList shown;
        // A failed comparison returns from this lambda only, but the test is still marked as
        // failed.
        const auto show = [&](const QString& text, int durationMs) {
            shown.append(text);
            QCOMPARE(durationMs, 4000);
        };

        // While the condition is false, the hint is neither shown nor recorded as shown, so a
        // later call can still show it.
        showImmersiveModeHintOnce(
            store, [] { return false; }, show);
        QVERIFY(shown.isEmpty());
        QVERIFY(!store.getBool(QLatin1String(immersiveModeTooltipShownKey)));

        showImmersiveModeHintOnce(
            store, [] { return true; }, show);
        showImmersiveModeHintOnce(
            store, [] { return true; }, show);
        // One entry after two calls with a true condition means the second call found the stored
        // flag and stayed silent.
        QCOMPARE(
            shown, QStringList { QStringLiteral("Bars hidden  -  swipe down or tap Focus button to cycle") });
        QVERIFY(store.getBool(QLatin1String(immersiveModeTooltipShownKey)));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ImmersiveModeHint)
#include "tst_immersive_mode_hint.moc"
