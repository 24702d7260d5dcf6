// NV_ADDRESS_SANITIZER is 1 in a build with AddressSanitizer (make test-asan, make fuzz), else 0.
// GCC says so with __SANITIZE_ADDRESS__, clang only through __has_feature.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define NV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NV_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef NV_ADDRESS_SANITIZER
#define NV_ADDRESS_SANITIZER 0
#endif
