// normcalc-cli as a library: the whole tool as a function of its words and
// streams. The program's main is a few lines over this; tests and fuzz targets
// link the library and run the tool in-process, thousands of times a second.
#pragma once

#include <memory>
#include <span>

namespace normcalc::cli {

// The file descriptors the tool reads and writes: the process's standard
// streams, or others when a test or fuzzer runs the tool in-process.
struct Streams {
  int in;
  int out;
  int err;
};

// Runs the tool on the words after the program's name, reading and writing
// streams, and returns its exit status: 0 when everything converted, 1 when a
// text failed or a stream could not be read or written, 2 for a command line
// the tool cannot run. Every failure is reported on streams.err.
int RunTool(std::span<const char* const> words, Streams streams);

class OptionsParser;

// The tool for a caller that runs it many times: it keeps the option parser
// and the reader of standard input with its buffer, which a single run makes
// and which are most of the cost of a short one. Each run behaves as RunTool.
class Tool {
 public:
  Tool();
  ~Tool();
  Tool(const Tool&) = delete;
  Tool& operator=(const Tool&) = delete;

  int Run(std::span<const char* const> words, Streams streams);

  // The parser the runs share, for a check that it parses as a new one does.
  OptionsParser& Parser();

 private:
  struct Kept;
  std::unique_ptr<Kept> kept_;
};

// Makes the process's standard streams carry bytes unchanged, on a platform
// that would otherwise translate line ends; main calls it before RunTool.
void UseBinaryStandardStreams();

}  // namespace normcalc::cli
