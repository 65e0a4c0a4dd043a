#include "audio/ui/microphone_live_indicator.h"
#include "recording_speech_recognizer.h"

#include <QTest>
#include "tests/support/test_runner.h"

using tarvex::audio::test::RecordingSpeechRecognizer;
using tarvex::audio::ui::MicrophoneLiveIndicator;

class tst_MicrophoneLiveIndicator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsWhileListening()
    {
        RecordingSpeechRecognizer recogniser;
        QWidget screen;
        auto* indicator = new MicrophoneLiveIndicator(recogniser, &screen);
        screen.show();
        auto* found = screen.findChild<QLabel*>(QStringLiteral("microphoneLiveIndicator"));
        QCOMPARE(found, indicator);
        QVERIFY(!indicator->isVisible());
        recogniser.listen([](const auto&) {}, {});
        QVERIFY(indicator->isVisible());
        QVERIFY(indicator->text().contains(QLatin1String("Microphone live")));
        recogniser.stop();
        QVERIFY(!indicator->isVisible());
    }

    void startsVisibleWhenAlreadyListening()
    {
        RecordingSpeechRecognizer recogniser;
        recogniser.listen([](const auto&) {}, {});
        QWidget screen;
        auto* indicator = new MicrophoneLiveIndicator(recogniser, &screen);
        screen.show();
        QVERIFY(indicator->isVisible());
    }
};

TARVEX_TEST_MAIN(tst_MicrophoneLiveIndicator)
#include "tst_microphone_live_indicator.moc"
