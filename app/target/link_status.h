#pragma once

namespace tarvex::target
{

// The link state the screens follow, published shortly after a status change.
struct LinkStatus {
    bool linkUp = false;
    bool versionKnown = false;

    bool operator==(const LinkStatus&) const = default;
};

} // namespace tarvex::target
