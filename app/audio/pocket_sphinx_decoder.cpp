/*
 * Wraps a PocketSphinx decoder behind a small state machine. open() finds the model files and
 * loads them, and startUtterance(), process() and endUtterance() then frame the audio of one
 * utterance. Calls made before a successful open() do nothing or return empty values. The
 * in-utterance flag is shared by these methods and decides whether samples reach the library.
 */
#include "audio/pocket_sphinx_decoder.h"

#include <QDir>
#include <QFileInfo>

#include <pocketsphinx.h>

namespace tarvex::audio
{

// Owns both library objects, so an open() that fails halfway releases the configuration through
// this destructor.
struct PocketSphinxDecoder::Handles {
    cmd_ln_t* config = nullptr;
    ps_decoder_t* decoder = nullptr;

    ~Handles()
    {
        if (decoder) {
            ps_free(decoder);
        }
        if (config) {
            cmd_ln_free_r(config);
        }
    }
};

PocketSphinxDecoder::PocketSphinxDecoder() = default;

// The body runs before m_handles is destroyed, so the utterance ends on a live decoder.
PocketSphinxDecoder::~PocketSphinxDecoder()
{
    if (m_inUtterance) {
        endUtterance();
    }
}

QString PocketSphinxDecoder::modelDirectory()
{
    const QString folder = QStringLiteral(TARVEX_POCKETSPHINX_MODEL_DIR) + QStringLiteral("/en-us");
    // One missing file makes the whole folder count as absent, so open() fails before it calls the
    // library.
    const bool complete = QFileInfo(folder + QStringLiteral("/en-us/mdef")).isFile()
        && QFileInfo(folder + QStringLiteral("/en-us.lm.bin")).isFile()
        && QFileInfo(folder + QStringLiteral("/cmudict-en-us.dict")).isFile();
    return complete ? folder : QString();
}

bool PocketSphinxDecoder::open()
{
    if (isOpen()) {
        return true;
    }
    const QString folder = modelDirectory();
    if (folder.isEmpty()) {
        return false;
    }
    // These arrays must stay alive through cmd_ln_init(), which receives pointers into them.
    const QByteArray hmm = QDir(folder).filePath(QStringLiteral("en-us")).toLocal8Bit();
    const QByteArray lm = QDir(folder).filePath(QStringLiteral("en-us.lm.bin")).toLocal8Bit();
    const QByteArray dict = QDir(folder).filePath(QStringLiteral("cmudict-en-us.dict")).toLocal8Bit();
    auto handles = std::make_unique<Handles>();
    // The arguments are name and value pairs closed by nullptr; TRUE makes parsing strict about
    // unknown names.
    handles->config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-lm", lm.constData(),
        "-dict", dict.constData(), "-logfn", "/dev/null", nullptr);
    if (!handles->config) {
        return false;
    }
    handles->decoder = ps_init(handles->config);
    if (!handles->decoder) {
        return false;
    }
    // Stored once both parts exist; after an earlier failure m_handles stays null and open() can
    // be tried again.
    m_handles = std::move(handles);
    return true;
}

bool PocketSphinxDecoder::isOpen() const
{
    return m_handles && m_handles->decoder;
}

void PocketSphinxDecoder::startUtterance()
{
    if (!isOpen()) {
        return;
    }
    if (m_inUtterance) {
        endUtterance();
    }
    // Zero means success. After a failure the flag stays false and process() ignores its samples.
    m_inUtterance = ps_start_utt(m_handles->decoder) == 0;
}

void PocketSphinxDecoder::process(const std::int16_t* samples, std::size_t count)
{
    if (isOpen() && m_inUtterance && count > 0) {
        // The two FALSE values ask for the search to run now and say that this block is not the
        // whole utterance.
        ps_process_raw(m_handles->decoder, samples, count, FALSE, FALSE);
    }
}

bool PocketSphinxDecoder::inSpeech() const
{
    return isOpen() && m_inUtterance && ps_get_in_speech(m_handles->decoder) != 0;
}

QString PocketSphinxDecoder::hypothesis() const
{
    // Does not ask for a running utterance, so the text can still be read after endUtterance().
    if (!isOpen()) {
        return {};
    }
    int32 score = 0;
    const char* text = ps_get_hyp(m_handles->decoder, &score);
    return text ? QString::fromUtf8(text).toLower() : QString();
}

void PocketSphinxDecoder::endUtterance()
{
    if (isOpen() && m_inUtterance) {
        ps_end_utt(m_handles->decoder);
    }
    m_inUtterance = false;
}

} // namespace tarvex::audio
