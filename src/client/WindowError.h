#pragma once
#include <stdexcept>

namespace Quarn::Client {

// No window can be drawn in here (no display, no OpenGL 3.3, a shader the driver refuses);
// what names the cause.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Quarn::Client
