#include "fuzz_entries.h"
#include "input_text.h"
#include "property_violation.h"

#include "shell/player_preference_blobs.h"

namespace tarvex::fuzz
{

namespace
{

// A stored column read, written back, read and written again: the second
// write must equal the first, or every save would lose or change something.
template <typename Codec> void roundTrip(const Codec& codec, const QString& stored)
{
    const auto first = shell::decodePrefBlob(codec, stored);
    const QString written = shell::encodePrefBlob(codec, first);
    const auto second = shell::decodePrefBlob(codec, written);
    promise(shell::encodePrefBlob(codec, second) == written, "a preference blob changes when written back");
    promise(second == first, "a preference blob reads back different after it was written");
}

} // namespace

void prefBlob(QByteArrayView input)
{
    // A text column holds valid UTF-8.
    const std::optional<QString> stored = strictUtf8(input);
    if (!stored) {
        return;
    }
    roundTrip(shell::trainingPreferencesBlobCodec(), *stored);
    roundTrip(shell::announcementPreferencesBlobCodec(), *stored);
}

} // namespace tarvex::fuzz
