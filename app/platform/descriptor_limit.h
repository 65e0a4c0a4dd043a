#pragma once

namespace tarvex
{

// Every lane tablet, TV and target holds a socket, and a flood of connections holds more until they
// are closed: the usual soft limit of 1,024 descriptors is far below what the system allows. Raises
// the soft limit to the hard one and returns the soft limit in force afterwards (-1 when it cannot be
// read).
long raiseDescriptorLimit();
// The soft limit in force (-1 when it cannot be read or there is none).
long descriptorLimit();

} // namespace tarvex
