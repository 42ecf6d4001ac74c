// Yanitor Bilgi Tabanı's commands, run without Tk (no display needed), on the
// knowledge base in the working directory, as the window uses it:
//
//   yanitor-bilgi ice-aktar DOSYA [--deneme]   adds the pairs of a CSV, TSV or JSON file
//   yanitor-bilgi disa-aktar DOSYA             writes the knowledge base as CSV, TSV or JSON
//
// Exit status 0 when done, 1 with a Turkish message on stderr when not (and
// then nothing changed), 2 for a command it does not know.
#pragma once

namespace yanitor {

int komut_satirini_calistir(int argc, char** argv);

}  // namespace yanitor
