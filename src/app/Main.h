#pragma once
#include "engine/platform/Application.h"

namespace Quarn::App {
// The game's identity as the engine keeps it: where its files are stored, which environment
// variable moves them and what keys the device id. These values place the players' files, so
// they never change.
Engine::AppIdentity GameIdentity();

// The tarnwick command line: runs the game or one of its tools; returns the exit code.
int Main(int argc, char** argv);
}  // namespace Quarn::App
