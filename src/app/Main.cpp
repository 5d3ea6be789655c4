#include "app/Main.h"

namespace Quarn::App {
int Main(int, char**) { return 0; }
}
