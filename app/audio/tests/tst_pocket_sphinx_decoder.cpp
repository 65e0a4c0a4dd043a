/*
 * Checks the PocketSphinx decoder's utterance states with made-up samples, and that the recogniser
 * refuses to listen before it is initialised. A decoder has to be opened before startUtterance has
 * an effect; process then takes audio until endUtterance, after which the hypothesis is read.
 */
#include "audio/pocket_sphinx_decoder.h"
#include "audio/pocket_sphinx_recognizer.h"
#include "tests/support/test_home.h"

#include <QTest>

#include <vector>
#include "tests/support/test_runner.h"

using tarvex::audio::PocketSphinxDecoder;

class tst_PocketSphinxDecoder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Skipping here skips the whole class, as QTest runs no test function after that.
        if (PocketSphinxDecoder::modelDirectory().isEmpty()) {
            QSKIP("the PocketSphinx English model (pocketsphinx-en-us) is not installed");
        }
    }

    void silenceHoldsNoSpeech()
    {
        PocketSphinxDecoder decoder;
        QVERIFY(decoder.open());
        decoder.startUtterance();
        QVERIFY(decoder.inUtterance());
        // A tenth of a second of zeros; fed 20 times, it makes two seconds of silence.
        const std::vector<std::int16_t> silence(PocketSphinxDecoder::sampleRate / 10, 0);
        for (int i = 0; i < 20; ++i) {
            decoder.process(silence.data(), silence.size());
            QVERIFY(!decoder.inSpeech());
        }
        decoder.endUtterance();
        QVERIFY(!decoder.inUtterance());
        QVERIFY(decoder.hypothesis().isEmpty());
    }

    void closedDecoderIgnoresAudio()
    {
        PocketSphinxDecoder decoder;
        // Not opened, so no utterance begins and the samples below leave no hypothesis.
        decoder.startUtterance();
        QVERIFY(!decoder.inUtterance());
        const std::vector<std::int16_t> samples(160, 1000);
        decoder.process(samples.data(), samples.size());
        QVERIFY(decoder.hypothesis().isEmpty());
    }

    void listeningNeedsInitialisation()
    {
        tarvex::test::TestHome home;
        tarvex::audio::PocketSphinxRecognizer recogniser;
        QVERIFY_THROWS_EXCEPTION(std::logic_error, recogniser.listen([](const auto&) {}, {}));
        QVERIFY(!recogniser.isListening());
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_PocketSphinxDecoder)
#include "tst_pocket_sphinx_decoder.moc"
