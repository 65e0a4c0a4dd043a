#include "audio/qt_speech_engine.h"

#include <QLocale>
#include <QVoice>

#include <algorithm>
#include <stdexcept>

namespace tarvex::audio
{

QtSpeechEngine::QtSpeechEngine(const QString& engineName, QObject* parent)
    : QObject(parent)
    , m_tts(engineName.isEmpty() ? new QTextToSpeech(this) : new QTextToSpeech(engineName, this))
{
    connect(m_tts, &QTextToSpeech::stateChanged, this, &QtSpeechEngine::onStateChanged);
    connect(m_tts, &QTextToSpeech::errorOccurred, this,
        [this](QTextToSpeech::ErrorReason, const QString& message) { onError(message); });
}

QtSpeechEngine::~QtSpeechEngine()
{
    m_handlers = {};
    m_tts->disconnect(this);
}

bool QtSpeechEngine::isAvailable()
{
    return !QTextToSpeech::availableEngines().isEmpty();
}

double QtSpeechEngine::qtRateOf(double rate)
{
    return std::clamp(rate * 2.0 - 1.0, -1.0, 1.0);
}

double QtSpeechEngine::qtPitchOf(double pitch)
{
    return std::clamp(pitch - 1.0, -1.0, 1.0);
}

QCoro::Task<> QtSpeechEngine::setLanguage(QString language)
{
    const QLocale locale(language);
    if (locale == QLocale::c()) {
        throw std::invalid_argument("unknown language: " + language.toStdString());
    }
    m_tts->setLocale(locale);
    co_return;
}

QCoro::Task<> QtSpeechEngine::setPitch(double pitch)
{
    m_tts->setPitch(qtPitchOf(pitch));
    co_return;
}

QCoro::Task<> QtSpeechEngine::setSpeechRate(double rate)
{
    m_tts->setRate(qtRateOf(rate));
    co_return;
}

QCoro::Task<> QtSpeechEngine::setVolume(double volume)
{
    m_tts->setVolume(std::clamp(volume, 0.0, 1.0));
    co_return;
}

QCoro::Task<Json> QtSpeechEngine::voices()
{
    // Qt lists the voices of the current locale only; walk every locale and
    // put the current one back.
    const QLocale current = m_tts->locale();
    const QVoice currentVoice = m_tts->voice();
    Json list = Json::array();
    for (const QLocale& locale : m_tts->availableLocales()) {
        if (m_tts->locale() != locale) {
            m_tts->setLocale(locale);
        }
        for (const QVoice& voice : m_tts->availableVoices()) {
            Json entry = Json::object();
            entry["name"] = voice.name();
            entry["locale"] = voice.locale().name();
            entry["gender"] = QVoice::genderName(voice.gender());
            list.push_back(std::move(entry));
        }
    }
    if (m_tts->locale() != current) {
        m_tts->setLocale(current);
    }
    if (!(m_tts->voice() == currentVoice)) {
        m_tts->setVoice(currentVoice);
    }
    co_return list;
}

QCoro::Task<> QtSpeechEngine::setVoice(Json voice)
{
    const QString name = jsonString(voice, "name");
    const QLocale locale(jsonString(voice, "locale"));
    const QLocale before = m_tts->locale();
    if (locale != QLocale::c() && before != locale) {
        m_tts->setLocale(locale);
    }
    const QList<QVoice> voices = m_tts->availableVoices();
    const auto it = std::find_if(voices.cbegin(), voices.cend(),
        [&name](const QVoice& candidate) { return candidate.name() == name; });
    if (it == voices.cend()) {
        if (m_tts->locale() != before) {
            m_tts->setLocale(before);
        }
        throw std::invalid_argument("no such voice: " + name.toStdString());
    }
    m_tts->setVoice(*it);
    co_return;
}

QCoro::Task<int> QtSpeechEngine::speak(QString text)
{
    if (m_tts->engine().isEmpty()) {
        co_return 0;
    }
    m_tts->say(text);
    co_return 1;
}

QCoro::Task<> QtSpeechEngine::stop()
{
    if (m_speaking) {
        m_cutting = true;
    }
    m_tts->stop();
    co_return;
}

void QtSpeechEngine::setHandlers(SpeechHandlers handlers)
{
    m_handlers = std::move(handlers);
}

void QtSpeechEngine::onStateChanged(QTextToSpeech::State state)
{
    if (state == QTextToSpeech::Speaking) {
        if (!m_speaking) {
            m_speaking = true;
            m_cutting = false;
            if (m_handlers.onStart) {
                m_handlers.onStart();
            }
        }
        return;
    }
    if (state == QTextToSpeech::Ready && m_speaking) {
        m_speaking = false;
        const bool cut = m_cutting;
        m_cutting = false;
        if (!cut && m_handlers.onComplete) {
            m_handlers.onComplete();
        }
    }
}

void QtSpeechEngine::onError(const QString& message)
{
    m_speaking = false;
    m_cutting = false;
    if (m_handlers.onError) {
        m_handlers.onError(message);
    }
}

} // namespace tarvex::audio

#include "moc_qt_speech_engine.cpp"
