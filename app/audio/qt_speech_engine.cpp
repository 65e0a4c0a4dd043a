#include "audio/qt_speech_engine.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <stdexcept>

namespace tarvex::audio
{

namespace
{

struct SharedSpeech {
    // One per engine name, never destroyed: destroying one while another
    // lives, or while its thread still speaks, is what breaks the shared
    // synthesiser.
    QHash<QString, QTextToSpeech*> engines;
    // The engine whose line is out holds the turn; the others wait in order.
    QtSpeechEngine* holder = nullptr;
    QList<QPointer<QtSpeechEngine>> waiting;
    // The line of an engine destroyed while it spoke: it is never cut (see stop()), so the turn
    // waits until the synthesiser reports it ended.
    bool ownerlessLine = false;
};

SharedSpeech& sharedSpeech()
{
    // Never destroyed either: the engines it names outlive every static.
    static auto* speech = new SharedSpeech;
    return *speech;
}

QTextToSpeech* sharedEngine(const QString& engineName)
{
    QTextToSpeech*& engine = sharedSpeech().engines[engineName];
    if (engine == nullptr) {
        engine = engineName.isEmpty() ? new QTextToSpeech : new QTextToSpeech(engineName);
        QObject::connect(engine, &QTextToSpeech::stateChanged, QCoreApplication::instance(),
            [](QTextToSpeech::State state) {
                if (state != QTextToSpeech::Speaking) {
                    QtSpeechEngine::endOwnerlessLine();
                }
            });
    }
    return engine;
}

} // namespace

QtSpeechEngine::QtSpeechEngine(const QString& engineName, QObject* parent)
    : QObject(parent)
    , m_tts(sharedEngine(engineName))
{
    connect(m_tts, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
        if (holdsTurn()) {
            onStateChanged(state);
        }
    });
    connect(m_tts, &QTextToSpeech::errorOccurred, this, [this](QTextToSpeech::ErrorReason, const QString& message) {
        if (holdsTurn()) {
            onError(message);
        }
    });
    m_lineGuard.setSingleShot(true);
    connect(&m_lineGuard, &QTimer::timeout, this, [this] {
        if (m_inFlight && !m_speaking) {
            finishLine();
        }
    });
}

QtSpeechEngine::~QtSpeechEngine()
{
    m_handlers = {};
    SharedSpeech& speech = sharedSpeech();
    speech.waiting.removeAll(QPointer<QtSpeechEngine>(this));
    if (m_tts) {
        m_tts->disconnect(this);
    }
    if (speech.holder == this) {
        speech.holder = nullptr;
        if (m_inFlight) {
            speech.ownerlessLine = true;
            // A synthesiser that never reports back does not silence every later line.
            QTimer::singleShot(10000, QCoreApplication::instance(), [] { endOwnerlessLine(); });
        } else {
            passTurnLater();
        }
    }
}

void QtSpeechEngine::endOwnerlessLine()
{
    SharedSpeech& speech = sharedSpeech();
    if (speech.ownerlessLine) {
        speech.ownerlessLine = false;
        passTurnLater();
    }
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
    m_locale = locale;
    co_return;
}

QCoro::Task<> QtSpeechEngine::setPitch(double pitch)
{
    m_pitch = qtPitchOf(pitch);
    co_return;
}

QCoro::Task<> QtSpeechEngine::setSpeechRate(double rate)
{
    m_rate = qtRateOf(rate);
    co_return;
}

QCoro::Task<> QtSpeechEngine::setVolume(double volume)
{
    m_volume = std::clamp(volume, 0.0, 1.0);
    co_return;
}

QCoro::Task<Json> QtSpeechEngine::voices()
{
    if (!m_tts) {
        co_return Json::array();
    }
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
    if (!m_tts) {
        throw std::runtime_error("the speech engine is gone");
    }
    const QString name = jsonString(voice, "name");
    const QLocale locale(jsonString(voice, "locale"));
    const QLocale before = m_tts->locale();
    if (locale != QLocale::c() && before != locale) {
        m_tts->setLocale(locale);
    }
    const QList<QVoice> voices = m_tts->availableVoices();
    if (m_tts->locale() != before) {
        m_tts->setLocale(before);
    }
    const auto it = std::find_if(voices.cbegin(), voices.cend(),
        [&name](const QVoice& candidate) { return candidate.name() == name; });
    if (it == voices.cend()) {
        throw std::invalid_argument("no such voice: " + name.toStdString());
    }
    if (locale != QLocale::c()) {
        m_locale = locale;
    }
    m_voice = *it;
    co_return;
}

QCoro::Task<int> QtSpeechEngine::speak(QString text)
{
    if (!m_tts || m_tts->engine().isEmpty()) {
        co_return 0;
    }
    m_waiting.append(text);
    if (!m_inFlight) {
        sayNext();
    }
    co_return 1;
}

QCoro::Task<> QtSpeechEngine::stop()
{
    m_waiting.clear();
    sharedSpeech().waiting.removeAll(QPointer<QtSpeechEngine>(this));
    // The line already out is not cut: Qt 6.4's flite engine, stopped while its thread writes a
    // line to a real sound server (a null sink is enough), frees that thread's audio output twice
    // and takes the controller down, or leaves its UI thread waiting on the broken heap for ever.
    // Lines are short; it ends by itself, unreported, and the next line waits for it.
    if (m_inFlight && holdsTurn()) {
        m_cutting = true;
    }
    co_return;
}

void QtSpeechEngine::setHandlers(SpeechHandlers handlers)
{
    m_handlers = std::move(handlers);
}

bool QtSpeechEngine::holdsTurn() const
{
    return sharedSpeech().holder == this;
}

void QtSpeechEngine::applySettings()
{
    if (m_locale && m_tts->locale() != *m_locale) {
        m_tts->setLocale(*m_locale);
    }
    if (m_voice && !(m_tts->voice() == *m_voice)) {
        m_tts->setVoice(*m_voice);
    }
    m_tts->setPitch(m_pitch);
    m_tts->setRate(m_rate);
    m_tts->setVolume(m_volume);
}

void QtSpeechEngine::sayNext()
{
    if (m_inFlight || m_waiting.isEmpty() || !m_tts) {
        return;
    }
    SharedSpeech& speech = sharedSpeech();
    if ((speech.holder != nullptr && speech.holder != this) || speech.ownerlessLine) {
        if (!speech.waiting.contains(this)) {
            speech.waiting.append(this);
        }
        return;
    }
    speech.holder = this;
    m_inFlight = true;
    // A line that the engine neither starts nor fails within this time is
    // given up (an engine with no sound server may stay silent).
    m_lineGuard.start(10000);
    applySettings();
    m_tts->say(m_waiting.takeFirst());
}

void QtSpeechEngine::finishLine()
{
    m_inFlight = false;
    m_cutting = false;
    m_lineGuard.stop();
    SharedSpeech& speech = sharedSpeech();
    if (speech.holder == this) {
        speech.holder = nullptr;
    }
    if (!m_waiting.isEmpty() && !speech.waiting.contains(this)) {
        speech.waiting.append(this);
    }
    passTurnLater();
}

void QtSpeechEngine::passTurnLater()
{
    // The synthesiser's thread may still be winding down the line that just
    // ended; the next one leaves from a later pass of the loop.
    QTimer::singleShot(50, QCoreApplication::instance(), [] {
        SharedSpeech& speech = sharedSpeech();
        while (speech.holder == nullptr && !speech.ownerlessLine && !speech.waiting.isEmpty()) {
            const QPointer<QtSpeechEngine> next = speech.waiting.takeFirst();
            if (next) {
                next->sayNext();
            }
        }
    });
}

void QtSpeechEngine::onStateChanged(QTextToSpeech::State state)
{
    if (state == QTextToSpeech::Speaking) {
        m_lineGuard.stop();
        if (!m_speaking) {
            m_speaking = true;
            if (m_handlers.onStart && !m_cutting) {
                m_handlers.onStart();
            }
        }
        return;
    }
    if (state == QTextToSpeech::Ready && m_speaking) {
        m_speaking = false;
        const bool cut = m_cutting;
        m_cutting = false;
        finishLine();
        if (!cut && m_handlers.onComplete) {
            m_handlers.onComplete();
        }
    }
}

void QtSpeechEngine::onError(const QString& message)
{
    m_speaking = false;
    m_cutting = false;
    if (m_inFlight) {
        finishLine();
    }
    if (m_handlers.onError) {
        m_handlers.onError(message);
    }
}

} // namespace tarvex::audio

#include "moc_qt_speech_engine.cpp"
