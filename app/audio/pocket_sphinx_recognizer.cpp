/*
 * Turns microphone audio into partial and final recognition results. initialise() has to load the
 * model before listen() may open the audio source and start an utterance. From then on each
 * readyRead feeds a block to the decoder, and the period ends through finish() when speech falls
 * silent or a timer runs out. stop() ends it without a result.
 */
#include "audio/pocket_sphinx_recognizer.h"

#include "platform/debug_log.h"

#include <QAudioFormat>
#include <QMediaDevices>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace tarvex::audio
{

PocketSphinxRecognizer::PocketSphinxRecognizer(QObject* parent)
    : SpeechRecognizer(parent)
{
    m_pauseTimer.setSingleShot(true);
    m_totalTimer.setSingleShot(true);
    // Running out of time still delivers whatever was recognised, as a final result.
    connect(&m_pauseTimer, &QTimer::timeout, this, [this] { finish(true); });
    connect(&m_totalTimer, &QTimer::timeout, this, [this] { finish(true); });
}

PocketSphinxRecognizer::~PocketSphinxRecognizer()
{
    m_onResult = {};
    stop();
}

QCoro::Task<bool> PocketSphinxRecognizer::initialise()
{
    // Checked before the model, so a machine without a microphone skips the loading.
    if (QMediaDevices::defaultAudioInput().isNull()) {
        debugPrint(QStringLiteral("[PocketSphinxRecognizer] No microphone: voice switch unavailable, "
                                  "remote keys still work"));
        co_return false;
    }
    if (!m_decoder.open()) {
        debugPrint(QStringLiteral("[PocketSphinxRecognizer] English speech model not loaded from %1: "
                                  "voice switch unavailable, remote keys still work")
                       .arg(PocketSphinxDecoder::modelDirectory()));
        co_return false;
    }
    co_return true;
}

void PocketSphinxRecognizer::listen(
    std::function<void(const RecognitionResult&)> onResult, ListenOptions options)
{
    if (!m_decoder.isOpen()) {
        throw std::logic_error("speech recognition is not initialised");
    }
    // A running period is dropped without a final result. If a check below then throws, the
    // recogniser is left stopped.
    if (m_listening) {
        stop();
    }
    QAudioFormat format;
    format.setSampleRate(PocketSphinxDecoder::sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull() || !device.isFormatSupported(format)) {
        throw std::runtime_error("no microphone for 16 kHz mono recording");
    }
    m_source = std::make_unique<QAudioSource>(device, format);
    m_input = m_source->start();
    if (!m_input) {
        m_source.reset();
        throw std::runtime_error("the microphone could not be opened");
    }
    m_onResult = std::move(onResult);
    m_options = options;
    m_lastPartial.clear();
    m_heardSpeech = false;
    connect(m_input, &QIODevice::readyRead, this, &PocketSphinxRecognizer::onAudio);
    m_decoder.startUtterance();
    // Runs from the start of the period, so a speaker who never begins is timed out by pauseFor
    // too.
    m_pauseTimer.start(m_options.pauseFor);
    m_totalTimer.start(m_options.listenFor);
    setListening(true);
}

void PocketSphinxRecognizer::stop()
{
    m_pauseTimer.stop();
    m_totalTimer.stop();
    if (m_input) {
        // Disconnected before the source stops, so audio still arriving does not enter onAudio()
        // during the shutdown.
        m_input->disconnect(this);
    }
    if (m_source) {
        m_source->stop();
        m_source.reset();
    }
    m_decoder.endUtterance();
    setListening(false);
}

void PocketSphinxRecognizer::onAudio()
{
    if (!m_input) {
        return;
    }
    const QByteArray bytes = m_input->readAll();
    // Two bytes make one sample: 3200 bytes give 1600 samples, which is 0.1 seconds at 16 kHz.
    const std::size_t count = static_cast<std::size_t>(bytes.size()) / sizeof(std::int16_t);
    if (count == 0) {
        return;
    }
    std::vector<std::int16_t> samples(count);
    std::memcpy(samples.data(), bytes.constData(), count * sizeof(std::int16_t));
    m_decoder.process(samples.data(), samples.size());
    if (m_decoder.inSpeech()) {
        m_heardSpeech = true;
        // Each block with speech restarts the pause limit, so it measures the silence since the
        // last one. The total limit is not restarted.
        m_pauseTimer.start(m_options.pauseFor);
        if (m_options.partialResults) {
            const QString partial = m_decoder.hypothesis();
            // Several blocks can yield the same text; the handler hears about it again once it
            // changes.
            if (!partial.isEmpty() && partial != m_lastPartial) {
                m_lastPartial = partial;
                if (m_onResult) {
                    m_onResult({ { partial }, false });
                }
            }
        }
    } else if (m_heardSpeech) {
        // Silence after speech closes the period at once. Silence before any speech is left to the
        // timers.
        finish(true);
    }
}

// The first call wins: stop() clears m_listening, so a timer or block that comes later finds
// nothing to deliver.
void PocketSphinxRecognizer::finish(bool deliverFinal)
{
    if (!m_listening) {
        return;
    }
    // Ended before the text is read, so the hypothesis covers the complete utterance. The second
    // endUtterance() inside stop() then has no effect.
    m_decoder.endUtterance();
    const QString text = m_decoder.hypothesis();
    // The handler is copied and called last. It may therefore start a new listen(), which replaces
    // m_onResult, without that period being stopped here.
    auto onResult = m_onResult;
    stop();
    if (deliverFinal && onResult) {
        // When nothing was recognised the handler still gets a final result, with an empty list.
        onResult({ text.isEmpty() ? QStringList() : QStringList { text }, true });
    }
}

void PocketSphinxRecognizer::setListening(bool listening)
{
    if (m_listening != listening) {
        // Set before the signal, so a slot that asks isListening() sees the new state.
        m_listening = listening;
        Q_EMIT listeningChanged(listening);
    }
}

} // namespace tarvex::audio

#include "moc_pocket_sphinx_recognizer.cpp"
