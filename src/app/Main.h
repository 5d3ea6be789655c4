#pragma once

namespace Quarn::App {
// The tarnwick command line: runs the game or one of its tools; returns the exit code.
int Main(int argc, char** argv);
}  // namespace Quarn::App
