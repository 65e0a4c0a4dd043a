#pragma once

// TARVEX_MEMORY_IS_SANITIZED is defined when AddressSanitizer's allocator stands in for the C library's:
// then neither the resident size nor the C library's heap figures say what the code under test holds.
#if defined(__SANITIZE_ADDRESS__)
#define TARVEX_MEMORY_IS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVEX_MEMORY_IS_SANITIZED 1
#endif
#endif
