#include "host/time_zone_once.h"

#include <QtGlobal>

namespace tarvex::host
{

namespace
{

// The file glibc reads when TZ is unset; Qt takes this very value of TZ for the system's zone too.
constexpr char kSystemZone[] = ":/etc/localtime";

} // namespace

// Qt has the C library look at the time zone again (tzset) before every conversion of a local date
// and time. With TZ unset, glibc then checks /etc/localtime with a stat() each time, so a conversion
// there and back cost 4.6 us against 0.2 us with TZ naming that same file, and tzset was 5 % of a
// range controller's profile at 256 lanes, where each shot's time is converted several times. The
// zone is the same; a change of the system's zone while the process runs shows at its next start. A
// TZ of the user's own, an empty one (UTC) included, stands.
void readSystemTimeZoneOnce()
{
    if (!qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", kSystemZone);
    }
}

} // namespace tarvex::host
