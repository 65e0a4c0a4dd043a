#include "shell/boot_gate.h"

namespace tarvex::shell {

QCoro::Task<MigrationBootResult> evaluateBoot(const BootDependencies& deps)
{
    Q_UNUSED(deps);
    co_return MigrationBootResult{};
}

}  // namespace tarvex::shell
