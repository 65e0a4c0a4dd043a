/*
 * Checks that the live indicator follows the recogniser's listening state, both when listening
 * begins after the indicator is built and when it was already running. The tests drive a
 * RecordingSpeechRecognizer by hand and read the outcome off the widget tree: visibility, words,
 * painted sign and layout. In both tests the recogniser is declared before the screen, so the
 * screen, which owns the indicator, is destroyed first.
 */
#include "audio/ui/microphone_live_indicator.h"
#include "recording_speech_recognizer.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"
#include "tests/support/picture_characters.h"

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
        // A child widget reports visible only while its parent is shown, so the hidden check below
        // means something only after this call.
        screen.show();
        auto* found = screen.findChild<QLabel*>(QStringLiteral("microphoneLiveIndicator"));
        QCOMPARE(found, indicator);
        QVERIFY(!indicator->isVisible());
        recogniser.listen([](const auto&) {}, {});
        QVERIFY(indicator->isVisible());
        QVERIFY(indicator->text().contains(QLatin1String("Microphone live")));
        // The kit's painted microphone before the words, in their ink on the red; no picture
        // character left.
        auto* sign = indicator->findChild<QLabel*>(QStringLiteral("microphoneLiveSign"));
        QVERIFY(sign != nullptr && sign->isVisible() && sign->text().isEmpty());
        const QColor red(0xC6, 0x28, 0x28);
        const QColor ink = tarvex::shell::readableTextOn(red);
        QVERIFY(tarvex::shell::contrastRatio(ink, red) >= 4.5);
        QCOMPARE(sign->pixmap().toImage(),
            tarvex::shell::kitIcon(tarvex::shell::KitIcon::microphone, ink, 14).pixmap(14, 14).toImage());
        QVERIFY2(tarvex::test::shownPictureCharacters(screen).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(screen).join(QLatin1Char('|'))));
        // The sign sits in the room before the words, which start after it.
        indicator->adjustSize();
        QVERIFY(sign->geometry().left() > 0);
        // QRect::right() is the last column inside the sign: one that starts at 8 and is 14 wide
        // ends at 21 and needs a left margin of at least 22.
        QVERIFY2(sign->geometry().right() < indicator->contentsMargins().left(),
            qPrintable(QStringLiteral("sign to %1, words from %2")
                           .arg(sign->geometry().right())
                           .arg(indicator->contentsMargins().left())));
        QVERIFY(indicator->rect().contains(sign->geometry()));
        recogniser.stop();
        QVERIFY(!indicator->isVisible());
    }

    void startsVisibleWhenAlreadyListening()
    {
        RecordingSpeechRecognizer recogniser;
        // Listening begins before the indicator exists, so a widget that reacted only to later
        // changes would stay hidden here.
        recogniser.listen([](const auto&) {}, {});
        QWidget screen;
        auto* indicator = new MicrophoneLiveIndicator(recogniser, &screen);
        screen.show();
        QVERIFY(indicator->isVisible());
    }
};

TARVEX_TEST_MAIN(tst_MicrophoneLiveIndicator)
#include "tst_microphone_live_indicator.moc"
