// The loop of normcalc-cli: one result line per text, failures reported and
// passed over.
#pragma once

#include "line_reader.h"
#include "normcalc/cli.h"
#include "options.h"

namespace normcalc::cli {

// Sets the decimal mark, converts each text of options (or each line of
// streams.in, read with reader once it is reset for it, when there is none),
// writes one line per text to streams.out and a message for each failed one to
// streams.err. Returns the exit status: 0 when every text converted, 1 when
// any failed. A fuzzer asks for a small reader buffer, to reach long lines
// cheaply.
int RunConversions(const Options& options, Streams streams, LineReader& reader,
                   std::size_t readerBufferSize = LineReader::kDefaultBufferSize);

}  // namespace normcalc::cli
