/*
 * Runs a lane display's speech through a recording engine, so a test can count the lines spoken. A
 * repeating timer ends each utterance, standing in for the end of playback.
 */
#pragma once

#include "audio/solo_announcer.h"
#include "audio/tts_gateway.h"
#include "lane_display/display_state_service.h"
#include "recording_speech_engine.h"
#include "tests/support/event_loop.h"

#include <QTimer>

#include <memory>

namespace tarvex::test
{

// What a lane display says: it speaks through a recording engine, its voice switched on, and each
// line ends at once.
struct LaneSpeech {
    // Borrowed from the gateway's factory, which sets it when it makes an engine; null until then.
    audio::test::RecordingSpeechEngine* engine = nullptr;
    std::unique_ptr<audio::SoloAnnouncer> announcer;
    QTimer speechClock;

    bool listen(lane_display::DisplayStateService& lane)
    {
        announcer = std::make_unique<audio::SoloAnnouncer>(std::make_unique<audio::TtsGateway>([this] {
            auto made = std::make_unique<audio::test::RecordingSpeechEngine>();
            engine = made.get();
            return made;
        }));
        if (!waitUntil([&] { return announcer->initialised(); }, 5000)) {
            return false;
        }
        // The lane gets a bare pointer while ownership stays here, so this struct must outlive the
        // lane's use of it.
        lane.setAnnouncer(announcer.get());
        lane_display::DisplayOptions options = lane.state().options;
        options.voiceOn = true;
        lane.setOptions(options);
        QObject::connect(&speechClock, &QTimer::timeout, &speechClock, [this] {
            if (engine != nullptr && engine->speaking) {
                engine->finishSpeaking();
            }
        });
        // Every 5 ms a line still being spoken is finished.
        speechClock.start(5);
        return true;
    }

    qsizetype spokenCount(const QString& line) const
    {
        return engine != nullptr ? engine->spoken.count(line) : 0;
    }
};

} // namespace tarvex::test
