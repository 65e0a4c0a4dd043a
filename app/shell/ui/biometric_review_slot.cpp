/*
 * Holds the shared builder in a function-local static, empty until assigned.
 */
#include "shell/ui/biometric_review_slot.h"

namespace tarvex::shell
{

BiometricReviewBuilder& biometricReviewScreen()
{
    static BiometricReviewBuilder builder;
    return builder;
}

} // namespace tarvex::shell
