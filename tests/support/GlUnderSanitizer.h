#pragma once
// The tests that draw with OpenGL skip in the AddressSanitizer build: Mesa's software driver
// unloads itself at exit and leaves a few allocations that the leak checker can then neither
// name nor be told to pass by a library's name. The normal build runs them.
namespace Quarn::Engine::Testing {

// GCC names AddressSanitizer by a macro, clang by a feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARNWICK_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(TARNWICK_UNDER_ASAN)
inline constexpr bool kUnderLeakCheck = true;
#else
inline constexpr bool kUnderLeakCheck = false;
#endif
inline constexpr const char* kLeakCheckReason =
    "OpenGL is not drawn under AddressSanitizer: Mesa's driver leaves allocations at exit that "
    "the leak checker cannot name once the driver is unloaded";

}  // namespace Quarn::Engine::Testing
