#pragma once
// HERD_ADDRESS_SANITIZER is 1 in a build with AddressSanitizer, from either compiler: g++ says so with
// __SANITIZE_ADDRESS__, clang only through __has_feature.

#if defined(__SANITIZE_ADDRESS__)
#define HERD_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HERD_ADDRESS_SANITIZER 1
#endif
#endif

#ifndef HERD_ADDRESS_SANITIZER
#define HERD_ADDRESS_SANITIZER 0
#endif
