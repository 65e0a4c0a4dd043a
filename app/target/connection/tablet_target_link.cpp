#include "target/connection/tablet_target_link.h"

// The interface has no code of its own; its meta-object is compiled here, beside the module's
// other sources, rather than alone in the module's moc aggregate.
#include "moc_tablet_target_link.cpp"
