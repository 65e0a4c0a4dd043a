/*
 * Has the installed speech engine talk into a private sound server that writes raw samples to a
 * named pipe, and reads them back on the test's own thread. The tests therefore empty the pipe
 * inside their waiting conditions, while the event loop delivers the engine's started, completed
 * and error handlers. One test keeps the sound, measures it and runs it through the speech
 * decoder; the others throw it away and watch how lines that are cut, queued or spoken beside a
 * second engine are reported.
 */
#include "audio/pocket_sphinx_decoder.h"
#include "audio/qt_speech_engine.h"
#include "run_task.h"
#include "tests/support/event_loop.h"
#include "tests/support/private_sound_server.h"
#include "tests/support/test_home.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QtEndian>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>
#include "tests/support/test_runner.h"

using tarvex::audio::QtSpeechEngine;
using tarvex::audio::test::runTask;
using tarvex::test::waitUntil;

namespace
{

// The sink records at the decoder's rate, so the captured samples can go to the decoder without
// resampling.
constexpr int kRate = tarvex::audio::PocketSphinxDecoder::sampleRate;

// Writes a 44-byte header and then the samples as 16-bit mono PCM. For 1000 bytes of pcm the RIFF
// size is 1036, the data size 1000 and the file 1044 bytes long.
void writeWav(const QString& path, const QByteArray& pcm)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const auto u32 = [&file](quint32 value) {
        // WAV numbers are little-endian whatever the byte order of the machine.
        const quint32 le = qToLittleEndian(value);
        file.write(reinterpret_cast<const char*>(&le), 4);
    };
    const auto u16 = [&file](quint16 value) {
        const quint16 le = qToLittleEndian(value);
        file.write(reinterpret_cast<const char*>(&le), 2);
    };
    file.write("RIFF");
    // Counts what follows this field: 4 bytes of WAVE, 24 of the fmt chunk and 8 of the data
    // chunk's header make 36, and then come the samples.
    u32(36 + static_cast<quint32>(pcm.size()));
    file.write("WAVEfmt ");
    // The fmt chunk has 16 bytes: PCM format, one channel, the sample rate, bytes per second (rate
    // times 2), bytes per sample frame and bits per sample. They must agree with the sink's s16le
    // mono output.
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    file.write("data");
    u32(static_cast<quint32>(pcm.size()));
    file.write(pcm);
}

} // namespace

// Speaks through the system's engine into a private sound server whose only
// output is a pipe, so the spoken line ends up in a file.
class tst_QtSpeechEngine : public QObject
{
    Q_OBJECT

private:
    // The pipe lies in this folder, so the folder has to last until the server has stopped.
    std::unique_ptr<tarvex::test::TestHome> m_home;
    tarvex::test::PrivateSoundServer m_server;
    QString m_pipe;

private Q_SLOTS:
    void initTestCase()
    {
        if (!QtSpeechEngine::isAvailable()) {
            QSKIP("no text-to-speech engine is installed (qt6-speech-flite-plugin)");
        }
        m_home = std::make_unique<tarvex::test::TestHome>();
        m_pipe = m_home->filePath(QStringLiteral("speech.pipe"));
        // An empty string means that the server started; otherwise the text is the reason and goes
        // into the skip message.
        const QString error = m_server.start(
            QStringLiteral("module-pipe-sink file=%1 format=s16le rate=%2 channels=1 sink_name=capture "
                           "use_system_clock_for_timing=yes")
                .arg(m_pipe)
                .arg(kRate));
        if (!error.isEmpty()) {
            QSKIP(qPrintable(error + QStringLiteral(", so speech cannot be captured to a file")));
        }
    }

    void cleanupTestCase()
    {
        // The server goes first because its pipe is in the home folder, which goes last.
        m_server.stop();
        qunsetenv("PULSE_SERVER");
        m_home.reset();
    }

    void speaksALineIntoAFile()
    {
        // Without O_NONBLOCK, opening or reading a pipe with no data ready could block this
        // thread, and the event loop that the engine needs would stand still.
        const int fd = ::open(QFile::encodeName(m_pipe).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(fd >= 0);
        QByteArray pcm;
        const auto drain = [&] {
            char buffer[8192];
            ssize_t n = 0;
            // Stops when the pipe has nothing more for now. A pipe holds only a limited amount, so
            // it has to be emptied again and again while the engine speaks.
            while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
                pcm.append(buffer, n);
            }
        };

        QtSpeechEngine engine;
        bool started = false;
        bool completed = false;
        QString error;
        engine.setHandlers({ [&] { started = true; }, [&] { completed = true; },
            [&](const QString& message) { error = message; } });
        QVERIFY(runTask(engine.setLanguage(QStringLiteral("en-US"))));
        QVERIFY(runTask(engine.setSpeechRate(0.5)));
        QVERIFY(runTask(engine.setVolume(1.0)));

        // Shared with the callback, because a failed check returns from this function while the
        // callback may still be due. A null value means that no list has arrived.
        auto voices = std::make_shared<tarvex::Json>();
        QCoro::connect(engine.voices(), this, [voices](tarvex::Json list) { *voices = std::move(list); });
        QVERIFY(waitUntil([voices] { return !voices->is_null(); }));
        QVERIFY(voices->is_array() && !voices->empty());

        // -1 stands for no answer yet, so the comparison with 1 below also proves that the task
        // finished.
        auto result = std::make_shared<int>(-1);
        QCoro::connect(engine.speak(QStringLiteral("Ten point four at three o'clock")), this,
            [result](int value) { *result = value; });
        QVERIFY(waitUntil(
            [&] {
                drain();
                return completed || !error.isEmpty();
            },
            20000));
        // The condition is never true, so this waits out its 300 ms and collects sound still on
        // its way through the server after the line was reported complete.
        waitUntil(
            [&] {
                drain();
                return false;
            },
            300);
        ::close(fd);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(*result, 1);
        QVERIFY(started);

        const QString wav = m_home->filePath(QStringLiteral("speech.wav"));
        writeWav(wav, pcm);
        const auto* samples = reinterpret_cast<const std::int16_t*>(pcm.constData());
        const std::size_t count = static_cast<std::size_t>(pcm.size()) / 2;
        std::size_t loud = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // Full scale is 32767, so a loud sample is above about 3 percent of it. The check
            // below asks for more than a tenth of a second's worth of them.
            loud += std::abs(samples[i]) > 1000 ? 1 : 0;
        }
        qInfo("captured %zu samples, %zu of them loud, in %s", count, loud, qPrintable(wav));
        QVERIFY(QFileInfo(wav).size() > 44);
        QVERIFY2(loud > static_cast<std::size_t>(kRate / 10), "the captured line is silent");

        tarvex::audio::PocketSphinxDecoder decoder;
        // Without the language model this part is left out and the checks on the captured sound
        // stand alone.
        if (decoder.open()) {
            decoder.startUtterance();
            bool heard = false;
            // The last piece may be shorter: 4000 samples go in as 1600, 1600 and 800.
            for (std::size_t at = 0; at < count; at += 1600) {
                decoder.process(samples + at, std::min<std::size_t>(1600, count - at));
                // Kept once true, since the decoder can be out of speech again by the end of the
                // line.
                heard = heard || decoder.inSpeech();
            }
            decoder.endUtterance();
            // The words are only printed; the test asks for speech to be heard, not for the right
            // text.
            qInfo("recognised: \"%s\"", qPrintable(decoder.hypothesis()));
            QVERIFY2(heard, "the recogniser heard no speech in the spoken line");
        }
    }

    void cutLineIsNotReportedAsCompleted()
    {
        QtSpeechEngine engine;
        bool started = false;
        int completions = 0;
        engine.setHandlers({ [&] { started = true; }, [&] { ++completions; }, [](const QString&) {} });
        const int fd = ::open(QFile::encodeName(m_pipe).constData(), O_RDONLY | O_NONBLOCK);
        char buffer[8192];
        QVERIFY(runTask(engine.setLanguage(QStringLiteral("en-US"))));
        engine.speak(
            QStringLiteral("This is a long sentence that will be cut off before it ends, well before."));
        // Waits for the start, so that the stop falls inside the line and not before it.
        QVERIFY(waitUntil(
            [&] {
                while (fd >= 0 && ::read(fd, buffer, sizeof buffer) > 0) { }
                return started;
            },
            20000));
        QVERIFY(runTask(engine.stop()));
        // Waits a full second after the stop, so that a late completion would still be counted.
        waitUntil(
            [&] {
                while (fd >= 0 && ::read(fd, buffer, sizeof buffer) > 0) { }
                return false;
            },
            1000);
        if (fd >= 0) {
            ::close(fd);
        }
        QCOMPARE(completions, 0);
    }

    // A final's announcer cuts its line and speaks the next many times a
    // minute; handing flite a line while it still winds down the one before
    // crashed the process inside Qt's engine.
    void linesCutAndSpokenInABurstEndWithTheLastLineSpoken()
    {
        QtSpeechEngine engine;
        int starts = 0;
        int completions = 0;
        QString error;
        engine.setHandlers({ [&] { ++starts; }, [&] { ++completions; },
            [&](const QString& message) { error = message; } });
        const int fd = ::open(QFile::encodeName(m_pipe).constData(), O_RDONLY | O_NONBLOCK);
        char buffer[8192];
        const auto drain = [&] {
            while (fd >= 0 && ::read(fd, buffer, sizeof buffer) > 0) { }
        };
        QVERIFY(runTask(engine.setLanguage(QStringLiteral("en-US"))));
        engine.speak(QStringLiteral("Introducing the finalists. Series one begins now, and the clock is running."));
        for (int round = 0; round < 16; ++round) {
            waitUntil(
                [&] {
                    drain();
                    return false;
                },
                300);
            // Rounds 0, 5, 10 and 15 stop first; the other rounds hand over a line with no stop
            // before it.
            if (round % 5 == 0) {
                QVERIFY(runTask(engine.stop()));
            }
            engine.speak(QStringLiteral("Stop. Unload."));
        }
        engine.speak(QStringLiteral("Series one is over."));
        // The line asked for right after the last stop (round 15) and the
        // last one are spoken to their end, one after the other.
        QVERIFY2(waitUntil(
                     [&] {
                         drain();
                         return completions >= 2 || !error.isEmpty();
                     },
                     60000),
            qPrintable(QStringLiteral("%1 lines started, %2 completed").arg(starts).arg(completions)));
        if (fd >= 0) {
            ::close(fd);
        }
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // The announcers each own an engine and come and go with their screens;
    // Qt's flite engines share one synthesiser, which one engine's end used to
    // take down under the others.
    void anEngineEndingWhileAnotherLivesLeavesTheOtherSpeaking()
    {
        const int fd = ::open(QFile::encodeName(m_pipe).constData(), O_RDONLY | O_NONBLOCK);
        char buffer[8192];
        const auto drain = [&] {
            while (fd >= 0 && ::read(fd, buffer, sizeof buffer) > 0) { }
        };
        QtSpeechEngine staying;
        int completions = 0;
        QString error;
        staying.setHandlers({ [] {}, [&] { ++completions; }, [&](const QString& message) { error = message; } });
        {
            // This engine is destroyed at the end of the block, once its line has started, while
            // the other one is alive but has not spoken yet.
            QtSpeechEngine leaving;
            bool started = false;
            leaving.setHandlers({ [&] { started = true; }, [] {}, [](const QString&) {} });
            leaving.speak(QStringLiteral("Introducing the finalists, one after the other, in their lanes."));
            QVERIFY(waitUntil(
                [&] {
                    drain();
                    return started;
                },
                20000));
        }
        staying.speak(QStringLiteral("Stop. Unload."));
        QVERIFY(waitUntil(
            [&] {
                drain();
                return completions > 0 || !error.isEmpty();
            },
            20000));
        if (fd >= 0) {
            ::close(fd);
        }
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The line of the destroyed engine has its own handlers and does not count here.
        QCOMPARE(completions, 1);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_QtSpeechEngine)
#include "tst_qt_speech_engine.moc"
