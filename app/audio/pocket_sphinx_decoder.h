#pragma once

#include <QString>

#include <cstdint>
#include <memory>

namespace tarvex::audio
{

// PocketSphinx with the US English model: 16 kHz, mono, 16-bit samples in,
// the best hypothesis of the current utterance out.
class PocketSphinxDecoder
{
public:
    static constexpr int sampleRate = 16000;

    PocketSphinxDecoder();
    ~PocketSphinxDecoder();
    PocketSphinxDecoder(const PocketSphinxDecoder&) = delete;
    PocketSphinxDecoder& operator=(const PocketSphinxDecoder&) = delete;

    // The model folder; empty when the English model is not installed.
    static QString modelDirectory();

    // Loads the model; false when it is missing or will not load.
    bool open();
    bool isOpen() const;

    void startUtterance();
    void process(const std::int16_t* samples, std::size_t count);
    // Whether the current utterance holds speech now.
    bool inSpeech() const;
    // The hypothesis so far, lower case; empty when there is none.
    QString hypothesis() const;
    void endUtterance();
    bool inUtterance() const { return m_inUtterance; }

private:
    struct Handles;
    std::unique_ptr<Handles> m_handles;
    bool m_inUtterance = false;
};

} // namespace tarvex::audio
