/*
 * Drives the host's film encoder through a message link with the calls the application makes:
 * start, one addFrame per frame, then finish or cancel. EncoderLink joins the two sides and waits
 * for each reply, so most tests run strictly step by step. The shutdown tests that need calls left
 * open use the sendFrame coroutine instead and watch its result and its lifetime. Finished films
 * are judged from outside by ffprobe and ffmpeg, which must be installed.
 */
#include "channel/host_interface.h"
#include "channel/messenger_link.h"
#include "channel/method_channel.h"
#include "host/frame_encoder_channel.h"

#include "tests/support/event_loop.h"

#include "tests/support/test_runner.h"
#include <QColor>
#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using tarvex::channel::MessengerLink;
using tarvex::channel::MethodChannel;
using tarvex::channel::MethodResult;
using tarvex::channel::Value;

namespace
{

// The left half red, the right half blue, opaque.
QByteArray halvesFrame(int width, int height)
{
    // The buffer can start uninitialized because the loops write all four bytes of every pixel.
    QByteArray bytes(width * height * 4, Qt::Uninitialized);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows follow each other without padding: in a frame 64 wide, the pixel at x 1, y 2
            // starts at byte (2 * 64 + 1) * 4 = 516.
            char* pixel = bytes.data() + (y * width + x) * 4;
            const bool left = x < width / 2;
            pixel[0] = static_cast<char>(left ? 255 : 0);
            pixel[1] = 0;
            pixel[2] = static_cast<char>(left ? 0 : 255);
            pixel[3] = static_cast<char>(255);
        }
    }
    return bytes;
}

// fps is a Value and not an int so that a test can also send the wrong type, such as the text
// "30".
Value startArguments(const QString& path, int width, int height, const Value& fps)
{
    Value arguments = Value(Value::Map {});
    arguments.insert(Value(QStringLiteral("outputPath")), Value(path));
    arguments.insert(Value(QStringLiteral("width")), Value(width));
    arguments.insert(Value(QStringLiteral("height")), Value(height));
    arguments.insert(Value(QStringLiteral("fps")), fps);
    return arguments;
}

Value frameArguments(const QByteArray& bytes)
{
    Value arguments = Value(Value::Map {});
    arguments.insert(Value(QStringLiteral("bytes")), Value(bytes));
    return arguments;
}

// Returns the requested entries of the first video stream as key=value lines. A run that fails has
// no report of its own: its output is empty or incomplete, and the caller's comparison fails on
// that.
QString probe(const QString& path, const QString& entries)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
        { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
            QStringLiteral("v:0"), QStringLiteral("-show_entries"), entries, QStringLiteral("-of"),
            QStringLiteral("default=nw=1"), path });
    ffprobe.waitForFinished(30000);
    return QString::fromUtf8(ffprobe.readAllStandardOutput()).trimmed();
}

// The host's channel and encoder behind a link, called as the application calls them.
struct EncoderLink {
    EncoderLink() { encoder.registerOn(link.hostSide()); }

    // Turns the asynchronous call into a blocking one. The code no_answer is made up here for a
    // reply that has not come within 30 seconds, so a lost reply fails a check instead of hanging
    // the test.
    MethodResult call(const QString& method, const Value& arguments = Value())
    {
        std::optional<MethodResult> result;
        channel.invokeMethod(method, arguments, [&](const MethodResult& r) { result = r; });
        tarvex::test::waitUntil([&] { return result.has_value(); }, 30000);
        return result.value_or(MethodResult::error(QStringLiteral("no_answer")));
    }

    // The order of these members matters: channel is built from link, so link must come first, and
    // as members are destroyed in reverse, link also outlives the channel and the encoder
    // registered on it.
    MessengerLink link;
    tarvex::host::FrameEncoderChannel encoder;
    MethodChannel channel { QString::fromLatin1(tarvex::channel::kFrameEncoderChannel), link.appSide() };
};

// One frame's call as the film renderer makes it; the frame's end shows as held's end.
QCoro::Task<void> sendFrame(
    MethodChannel channel, QByteArray frame, std::shared_ptr<int> held, std::optional<MethodResult>* result)
{
    *result = co_await channel.invokeMethodAsync(QStringLiteral("addFrame"), frameArguments(frame));
    // held is a by-value parameter, so it lives in the coroutine's own state until that is
    // destroyed. A weak pointer to it therefore expires when the coroutine is gone, and the
    // frame's bytes with it.
    ++*held;
}

} // namespace

// Each test builds its own EncoderLink, so a film left open or an encoder shut down in one cannot
// affect the next.
class tst_FrameEncoderChannel : public QObject
{
    Q_OBJECT

private slots:
    void writesAnH264FilmOfTheFramesSent()
    {
        QTemporaryDir dir;
        // Neither films nor new exists yet, so a successful start also shows that the missing
        // folders are created.
        const QString path = dir.filePath(QStringLiteral("films/new/match.mp4"));
        EncoderLink encoder;
        QVERIFY(
            encoder.call(QStringLiteral("start"), startArguments(path, 1280, 720, Value(30))).isSuccess());
        const QByteArray frame = halvesFrame(1280, 720);
        // 90 frames at 30 per second give the 3 seconds checked below.
        for (int i = 0; i < 90; ++i) {
            QVERIFY(encoder.call(QStringLiteral("addFrame"), frameArguments(frame)).isSuccess());
        }
        const MethodResult finished = encoder.call(QStringLiteral("finish"));
        QVERIFY(finished.isSuccess());
        QCOMPARE(finished.value().toString(), path);
        // ffprobe prints the keys in its own order, not the order requested: width and height come
        // before pix_fmt in the expected text.
        QCOMPARE(probe(path,
                     QStringLiteral("stream=codec_name,profile,pix_fmt,width,height,r_frame_rate,nb_frames")),
            QStringLiteral("codec_name=h264\nprofile=High\nwidth=1280\nheight=720\npix_fmt=yuv420p\nr_frame_"
                           "rate=30/1\nnb_frames=90"));
        QCOMPARE(probe(path, QStringLiteral("format=duration")), QStringLiteral("duration=3.000000"));

        // Decodes a single picture from the middle of the film to raw RGB, three bytes per pixel
        // and no alpha, hence 1280 * 720 * 3 bytes.
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
            { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-ss"), QStringLiteral("1.5"),
                QStringLiteral("-i"), path, QStringLiteral("-frames:v"), QStringLiteral("1"),
                QStringLiteral("-f"), QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"),
                QStringLiteral("rgb24"), QStringLiteral("-") });
        QVERIFY(ffmpeg.waitForFinished(30000));
        const QByteArray decoded = ffmpeg.readAllStandardOutput();
        QCOMPARE(decoded.size(), 1280 * 720 * 3);
        const auto pixel = [&](int x, int y) {
            // Read as unsigned bytes, because plain char may be signed and would turn 255 into -1.
            const auto* p = reinterpret_cast<const uchar*>(decoded.constData()) + (y * 1280 + x) * 3;
            return QColor(p[0], p[1], p[2]);
        };
        // Both points lie in the middle of their half, far from the edge at x 640, where halved
        // colour resolution and compression may mix red and blue.
        const QColor left = pixel(320, 360);
        const QColor right = pixel(960, 360);
        // The limits leave room for the loss in converting to yuv420p and compressing, yet swapped
        // red and blue channels would fail both checks.
        QVERIFY2(left.red() > 230 && left.green() < 30 && left.blue() < 30, qPrintable(left.name()));
        QVERIFY2(right.blue() > 230 && right.red() < 30 && right.green() < 30, qPrintable(right.name()));
    }

    // One encoder goes through the whole sequence, so the order counts: the refused calls come
    // first, and the films after them show that the encoder is still usable.
    void edgeCasesOfTheFourMethods()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("edge.mp4"));
        EncoderLink encoder;
        const QByteArray frame = halvesFrame(64, 48);

        // A frame before any start is an error whose message carries the reason.
        MethodResult early = encoder.call(QStringLiteral("addFrame"), frameArguments(frame));
        QCOMPARE(early.errorCode(), QStringLiteral("frame_failed"));
        QCOMPARE(early.errorMessage().value_or(QString()), QStringLiteral("notStarted"));
        // Arguments of the wrong type get bad_args, while well-formed ones the encoder cannot use
        // get start_failed, as the odd width below does.
        QCOMPARE(
            encoder.call(QStringLiteral("start"), startArguments(path, 64, 48, Value(QStringLiteral("30"))))
                .errorCode(),
            QStringLiteral("bad_args"));
        QCOMPARE(encoder.call(QStringLiteral("addFrame"), Value(QStringLiteral("pixels"))).errorCode(),
            QStringLiteral("bad_args"));
        QVERIFY(encoder.call(QStringLiteral("rewind")).isNotImplemented());
        // yuv420p stores colour at half the width and height, so an odd width such as 63 does not
        // divide evenly.
        const MethodResult odd
            = encoder.call(QStringLiteral("start"), startArguments(path, 63, 48, Value(30)));
        QCOMPARE(odd.errorCode(), QStringLiteral("start_failed"));
        QVERIFY(odd.errorMessage().value_or(QString()).contains(QStringLiteral("63")));
        // The refused starts left no film open, so finish has no path to give and answers null.
        QVERIFY(encoder.call(QStringLiteral("finish")).value().isNull());

        // An existing file is replaced; a film started over deletes the earlier one.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QVERIFY(encoder.call(QStringLiteral("start"), startArguments(path, 64, 48, Value(30))).isSuccess());
        QVERIFY(encoder.call(QStringLiteral("addFrame"), frameArguments(frame)).isSuccess());
        const QString second = dir.filePath(QStringLiteral("second.mp4"));
        QVERIFY(encoder.call(QStringLiteral("start"), startArguments(second, 64, 48, Value(10))).isSuccess());
        QVERIFY(!QFile::exists(path));
        QVERIFY(encoder.call(QStringLiteral("addFrame"), frameArguments(frame)).isSuccess());
        // A 64 by 48 frame needs 64 * 48 * 4 = 12288 bytes; this one is a single byte short. The
        // refusal does not end the film, as the next frame is accepted.
        const MethodResult shortFrame
            = encoder.call(QStringLiteral("addFrame"), frameArguments(frame.left(frame.size() - 1)));
        QCOMPARE(shortFrame.errorCode(), QStringLiteral("frame_failed"));
        QCOMPARE(shortFrame.errorMessage().value_or(QString()),
            QStringLiteral("frame needs 12288 bytes, got 12287"));
        // Only too few bytes are an error; the five extra ones here are accepted.
        QVERIFY(encoder.call(QStringLiteral("addFrame"), frameArguments(frame + QByteArray("extra")))
                    .isSuccess());
        QCOMPARE(encoder.call(QStringLiteral("finish")).value().toString(), second);
        // The first finish closed the film, so a second one finds none.
        QVERIFY(encoder.call(QStringLiteral("finish")).value().isNull());
        // Three frames were sent to this film and the short one was refused, which leaves two; at
        // 10 per second they last 0.2 seconds.
        QCOMPARE(probe(second, QStringLiteral("stream=nb_frames")), QStringLiteral("nb_frames=2"));
        QCOMPARE(probe(second, QStringLiteral("format=duration")), QStringLiteral("duration=0.200000"));

        // Cancel deletes the partial film; finish then has nothing.
        const QString third = dir.filePath(QStringLiteral("third.mp4"));
        QVERIFY(encoder.call(QStringLiteral("start"), startArguments(third, 64, 48, Value(30))).isSuccess());
        QVERIFY(encoder.call(QStringLiteral("addFrame"), frameArguments(frame)).isSuccess());
        QVERIFY(encoder.call(QStringLiteral("cancel")).isSuccess());
        QVERIFY(!QFile::exists(third));
        QVERIFY(encoder.call(QStringLiteral("finish")).value().isNull());
    }

    // A folder standing at the film's path: the answer names the path and the system's reason, and the
    // folder is left as it was.
    void aFolderAtTheFilmsPathIsNamed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("match.mp4"));
        // The folder is given content so that the check further down would notice if it had been
        // removed or replaced.
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
        EncoderLink encoder;
        const MethodResult refused
            = encoder.call(QStringLiteral("start"), startArguments(path, 64, 48, Value(30)));
        QCOMPARE(refused.errorCode(), QStringLiteral("start_failed"));
        QCOMPARE(refused.errorMessage().value_or(QString()),
            QStringLiteral("Could not open ") + path + QStringLiteral(": Is a directory"));
        QVERIFY(QFileInfo(path + QStringLiteral("/inside")).isDir());
        QVERIFY(encoder.call(QStringLiteral("finish")).value().isNull());
    }

    void shutdownAbandonsAFilmInProgress()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("quit.mp4"));
        EncoderLink encoder;
        QVERIFY(encoder.call(QStringLiteral("start"), startArguments(path, 64, 48, Value(30))).isSuccess());
        QVERIFY(encoder.call(QStringLiteral("addFrame"), frameArguments(halvesFrame(64, 48))).isSuccess());
        // The partial file is already on disk here, so its absence after shutdown shows a deletion
        // and not a film that was never begun.
        QVERIFY(QFile::exists(path));
        // Nothing waits between this call and the check, so the file must be gone by the time
        // shutdown returns.
        encoder.encoder.shutdown();
        QVERIFY(!QFile::exists(path));
    }

    // A quit in the middle of a film: the host shuts its encoder down and the program ends without
    // another turn of its event loop. Every frame still waiting must end with an error and be freed.
    void framesWaitingAtShutdownEndWithAnErrorAndGo()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("quit.mp4"));
        // Held by pointer so that the test can destroy the link midway while the results and weak
        // pointers stay in scope to be examined.
        auto encoder = std::make_unique<EncoderLink>();
        QVERIFY(
            encoder->call(QStringLiteral("start"), startArguments(path, 320, 240, Value(30))).isSuccess());
        constexpr int kFrames = 40;
        // Sized once and not resized afterwards, because each coroutine keeps a pointer to its
        // element.
        std::vector<std::optional<MethodResult>> results(kFrames);
        std::vector<std::weak_ptr<int>> frames;
        QObject context;
        const QByteArray pixels = halvesFrame(320, 240);
        for (int i = 0; i < kFrames; ++i) {
            auto held = std::make_shared<int>(0);
            // Taken before held is moved into the coroutine. The test keeps only this weak
            // pointer, as a strong one would keep the count alive and hide whether the coroutine
            // ended.
            frames.push_back(held);
            QCoro::connect(
                sendFrame(encoder->channel, pixels, std::move(held), &results[size_t(i)]), &context, [] {});
        }
        // The calls reach the host's queue; the encoder thread takes them on.
        QCoreApplication::processEvents();
        encoder->encoder.shutdown();
        // The event loop does not turn again from here on, so each call still open must have ended
        // by the time the link is destroyed.
        encoder.reset();
        // How many the encoder thread wrote before the shutdown is its own pace; each of the others ends
        // with the error.
        for (int i = 0; i < kFrames; ++i) {
            const std::optional<MethodResult>& result = results[size_t(i)];
            // A result shows that the coroutine was resumed; the expired pointer shows that it was
            // also freed, along with its pixels.
            QVERIFY2(result.has_value(), qPrintable(QString::number(i)));
            QVERIFY2(frames[size_t(i)].expired(), qPrintable(QString::number(i)));
            if (!result->isSuccess()) {
                // If the encoder wrote 12 of the 40 frames in time, for example, the other 28 must
                // carry this code.
                QCOMPARE(result->errorCode(), QStringLiteral("no_reply"));
            }
        }
        QVERIFY(!QFile::exists(path));
    }

    // Unlike the test above, the link stays alive here and the call is made only after the
    // shutdown, so the reply may take a while to arrive.
    void aCallAfterShutdownEndsWithAnError()
    {
        EncoderLink encoder;
        encoder.encoder.shutdown();
        std::optional<MethodResult> result;
        auto held = std::make_shared<int>(0);
        const std::weak_ptr<int> frame = held;
        QObject context;
        QCoro::connect(
            sendFrame(encoder.channel, halvesFrame(8, 8), std::move(held), &result), &context, [] {});
        QVERIFY(tarvex::test::waitUntil([&] { return result.has_value(); }, 30000));
        QVERIFY(frame.expired());
        QVERIFY(result->isError());
        // No film was started either, yet the code is not the frame_failed an encoder still
        // running gives for that.
        QCOMPARE(result->errorCode(), QStringLiteral("no_reply"));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_FrameEncoderChannel)
#include "tst_frame_encoder_channel.moc"
