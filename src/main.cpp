/*
 * Sets the game's identity before Main runs, then returns Main's result as the exit code.
 */
#include "app/Main.h"

int main(int argc, char** argv) {
    Quarn::Engine::Application::SetIdentity(Quarn::App::GameIdentity());
    return Quarn::App::Main(argc, argv);
}
