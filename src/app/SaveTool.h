#pragma once
// The save tool: prints a record stream as JSON and writes such JSON back as a stream (the
// JSON form is described in save/StreamJson.h).
//
//   dump FILE              prints FILE (or standard input for "-") as JSON on out
//   pack FILE.json OUT.dat writes the stream the JSON describes to OUT.dat (atomically)
//   --help                 prints the usage on out
#include <iosfwd>
#include <string>
#include <vector>

namespace Quarn::App {

// args are the words after "save" ({"dump", "FILE"}). Returns 0 on success, 1 when the input
// is not a valid stream or JSON, goes past a limit of the reader, or the output cannot be
// written (a message on err naming the cause; pack then leaves OUT.dat as it was), 2 for a
// usage error. When out is the process's standard output, dump flushes and closes it and
// reports a failure of either.
int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace Quarn::App
