// One line of a table read as a CSV reader reads a record (RFC 4180): fields
// apart by the delimiter, a field in double quotes holding anything, "" for a
// quote inside it. Strict, so that a line that only a lenient reader would
// take counts against the writer: a quote inside an unquoted field, bytes
// after a closing quote, a quote left open, or a CR or LF outside quotes make
// the line no record.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace normcalc::test {

inline std::optional<std::vector<std::string>> CsvRecord(std::string_view line, char delimiter) {
  constexpr char kQuote = '"';
  std::vector<std::string> fields;
  std::size_t at = 0;
  while (true) {
    std::string field;
    if (at < line.size() && line[at] == kQuote) {
      ++at;
      while (true) {
        if (at == line.size()) return std::nullopt;  // left open
        if (line[at] == kQuote) {
          if (at + 1 < line.size() && line[at + 1] == kQuote) {
            field += kQuote;
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        field += line[at++];
      }
      if (at < line.size() && line[at] != delimiter) return std::nullopt;
    } else {
      while (at < line.size() && line[at] != delimiter) {
        const char c = line[at++];
        if (c == kQuote || c == '\r' || c == '\n') return std::nullopt;
        field += c;
      }
    }
    fields.push_back(std::move(field));
    if (at == line.size()) return fields;
    ++at;  // the delimiter
  }
}

}  // namespace normcalc::test
