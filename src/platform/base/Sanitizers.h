#pragma once

// Which sanitizers the build runs under, for the few places that must behave otherwise there:
// PLATFORM_ADDRESS_SANITIZER (with its leak checker), PLATFORM_THREAD_SANITIZER, and
// PLATFORM_SANITIZED for any of the address, thread or memory sanitizers. GCC names them with
// its own macros, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define PLATFORM_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLATFORM_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define PLATFORM_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PLATFORM_THREAD_SANITIZER 1
#endif
#endif

#if defined(PLATFORM_ADDRESS_SANITIZER) || defined(PLATFORM_THREAD_SANITIZER)
#define PLATFORM_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define PLATFORM_SANITIZED 1
#endif
#endif
