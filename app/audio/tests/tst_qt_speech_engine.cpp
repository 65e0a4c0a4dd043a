#include "audio/pocket_sphinx_decoder.h"
#include "audio/qt_speech_engine.h"
#include "run_task.h"
#include "tests/support/event_loop.h"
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

constexpr int kRate = tarvex::audio::PocketSphinxDecoder::sampleRate;

void writeWav(const QString& path, const QByteArray& pcm)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const auto u32 = [&file](quint32 value) {
        const quint32 le = qToLittleEndian(value);
        file.write(reinterpret_cast<const char*>(&le), 4);
    };
    const auto u16 = [&file](quint16 value) {
        const quint16 le = qToLittleEndian(value);
        file.write(reinterpret_cast<const char*>(&le), 2);
    };
    file.write("RIFF");
    u32(36 + static_cast<quint32>(pcm.size()));
    file.write("WAVEfmt ");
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
    std::unique_ptr<tarvex::test::TestHome> m_home;
    QProcess m_server;
    QString m_pipe;

private Q_SLOTS:
    void initTestCase()
    {
        if (!QtSpeechEngine::isAvailable()) {
            QSKIP("no text-to-speech engine is installed (qt6-speech-flite-plugin)");
        }
        const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (pulseaudio.isEmpty()) {
            QSKIP("pulseaudio is not installed, so speech cannot be captured to a file");
        }
        m_home = std::make_unique<tarvex::test::TestHome>();
        m_pipe = m_home->filePath(QStringLiteral("speech.pipe"));
        const QString socket = m_home->filePath(QStringLiteral("pulse.socket"));
        m_server.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start(pulseaudio,
            { QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-level=error"),
                QStringLiteral("-L"),
                QStringLiteral("module-pipe-sink file=%1 format=s16le rate=%2 channels=1 sink_name=capture "
                               "use_system_clock_for_timing=yes")
                    .arg(m_pipe)
                    .arg(kRate),
                QStringLiteral("-L"),
                QStringLiteral("module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket) });
        if (!waitUntil(
                [&] { return QFileInfo::exists(socket) || m_server.state() == QProcess::NotRunning; }, 10000)
            || m_server.state() == QProcess::NotRunning) {
            QSKIP("the private sound server did not start");
        }
        // Qt's audio connects on first use, so this reaches every player made below.
        qputenv("PULSE_SERVER", ("unix:" + socket).toLocal8Bit());
    }

    void cleanupTestCase()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!waitUntil([this] { return m_server.state() == QProcess::NotRunning; }, 5000)) {
                m_server.kill();
                waitUntil([this] { return m_server.state() == QProcess::NotRunning; }, 5000);
            }
        }
        qunsetenv("PULSE_SERVER");
        m_home.reset();
    }

    void speaksALineIntoAFile()
    {
        const int fd = ::open(QFile::encodeName(m_pipe).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(fd >= 0);
        QByteArray pcm;
        const auto drain = [&] {
            char buffer[8192];
            ssize_t n = 0;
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

        auto voices = std::make_shared<tarvex::Json>();
        QCoro::connect(engine.voices(), this, [voices](tarvex::Json list) { *voices = std::move(list); });
        QVERIFY(waitUntil([voices] { return !voices->is_null(); }));
        QVERIFY(voices->is_array() && !voices->empty());

        auto result = std::make_shared<int>(-1);
        QCoro::connect(engine.speak(QStringLiteral("Ten point four at three o'clock")), this,
            [result](int value) { *result = value; });
        QVERIFY(waitUntil(
            [&] {
                drain();
                return completed || !error.isEmpty();
            },
            20000));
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
            loud += std::abs(samples[i]) > 1000 ? 1 : 0;
        }
        qInfo("captured %zu samples, %zu of them loud, in %s", count, loud, qPrintable(wav));
        QVERIFY(QFileInfo(wav).size() > 44);
        QVERIFY2(loud > static_cast<std::size_t>(kRate / 10), "the captured line is silent");

        tarvex::audio::PocketSphinxDecoder decoder;
        if (decoder.open()) {
            decoder.startUtterance();
            bool heard = false;
            for (std::size_t at = 0; at < count; at += 1600) {
                decoder.process(samples + at, std::min<std::size_t>(1600, count - at));
                heard = heard || decoder.inSpeech();
            }
            decoder.endUtterance();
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
        QVERIFY(waitUntil(
            [&] {
                while (fd >= 0 && ::read(fd, buffer, sizeof buffer) > 0) { }
                return started;
            },
            20000));
        QVERIFY(runTask(engine.stop()));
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
};

TARVEX_TEST_GUILESS_MAIN(tst_QtSpeechEngine)
#include "tst_qt_speech_engine.moc"
