#pragma once

// VEMO_ADDRESS_SANITIZER is defined where AddressSanitizer is on: GCC and
// clang tell it differently.
#if defined(__SANITIZE_ADDRESS__)
#define VEMO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEMO_ADDRESS_SANITIZER 1
#endif
#endif
