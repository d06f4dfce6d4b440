// Text in lines for a terminal: the help's paragraphs, the table's limits in
// a command's help, the note under the z-table's title.
#pragma once

#include <cstddef>
#include <string>

namespace normcalc::cli {

// text with its line feeds as blanks, broken at blanks into lines of at most
// width columns (a longer word stands alone on its line), without a final
// line feed.
std::string Wrapped(std::string text, std::size_t width);

}  // namespace normcalc::cli
