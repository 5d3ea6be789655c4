#include "app/Main.h"

int main(int argc, char** argv) {
    return Quarn::App::Main(argc, argv);
}
