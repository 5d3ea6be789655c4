#pragma once
// The tests that draw with OpenGL skip in the AddressSanitizer build: Mesa's software driver
// unloads itself at exit and leaves a few allocations that the leak checker can then neither
// name nor be told to pass by a library's name. The normal build runs them.
namespace Quarn::Engine::Testing {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderLeakCheck = true;
#else
inline constexpr bool kUnderLeakCheck = false;
#endif
inline constexpr const char* kLeakCheckReason =
    "OpenGL is not drawn under AddressSanitizer: Mesa's driver leaves allocations at exit that "
    "the leak checker cannot name once the driver is unloaded";

}  // namespace Quarn::Engine::Testing
