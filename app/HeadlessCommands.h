#pragma once

#include <iosfwd>

namespace engine {
class KeyValueStore;
}

// The headless command loop: one command per input line, one JSON object per reply
// line. Until the screens exist it serves the save store:
//   get KEY            {"ok":true,"key":KEY,"type":"int","value":30}
//   set KEY VALUE      typed by the game's save-key table; VALUE is the rest of the line
//   delete KEY
//   flush
//   quit               (end of input quits too)
// Blank lines and lines starting with '#' are skipped. A bad command answers
// {"ok":false,"error":"..."} and the loop goes on. Returns the process exit code.
int runHeadlessCommands(std::istream& in, std::ostream& out, engine::KeyValueStore& store);
