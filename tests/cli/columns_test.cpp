// A small CSV file through --field, --append and --header, as a user pipes
// one: every line keeps its columns and gains the answer for its field.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_cli.h"

namespace normcalc::cli_test {
namespace {

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(NORMCALC_CLI_FIXTURES) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(NormalCliColumns, ACsvFileGainsAColumnOfAnswersForItsSecondField) {
  const std::string csv = Fixture("scores.csv");
  ASSERT_FALSE(csv.empty());
  // The answers for the z column alone, from the same command on the texts.
  const CliRun answers = RunCli({"cdf", "1.2", "-0.4", "1.96", " 0.5 "});
  ASSERT_EQ(answers.exitStatus, 0);
  std::istringstream each(answers.out);
  std::vector<std::string> cdf;
  for (std::string line; std::getline(each, line);) cdf.push_back(line);
  ASSERT_EQ(cdf.size(), 4u);

  const CliRun run =
      RunCli({"cdf", "--strict", "--field", "2", "--delimiter", ",", "--append", "--header"}, csv);
  EXPECT_EQ(run.out,
            "student,z,note,cdf\n"
            "ann,1.2,first," +
                cdf[0] +
                "\n"
                "bob,-0.4,," +
                cdf[1] +
                "\n"
                "cy,n/a,absent,\n"
                "dee,1.96,," +
                cdf[2] +
                "\n"
                "eve, 0.5 ,padded," +
                cdf[3] + "\n");
  EXPECT_EQ(run.err, "normcalc-cli: line 4: \"n/a\": not a number (--strict)\n");
  EXPECT_EQ(run.exitStatus, 1);
  // The user guide's example: Phi(1.2) = 0.5 + x2p(1.2), Phi(-0.4) = 0.5 - x2p(0.4).
  EXPECT_EQ(cdf[0], "0.884929862606248");
  EXPECT_EQ(cdf[1], "0.344578725022253");

  // Without --strict the header and "n/a" are not numbers: NA, counted, exit 0.
  const CliRun lenient = RunCli({"cdf", "--field", "2", "--delimiter", ","}, csv);
  EXPECT_EQ(lenient.out,
            "NA\n" + cdf[0] + "\n" + cdf[1] + "\nNA\n" + cdf[2] + "\n" + cdf[3] + "\n");
  EXPECT_EQ(lenient.err,
            "normcalc-cli: 2 lines were not a number (or not a probability) and got \"NA\".\n");
  EXPECT_EQ(lenient.exitStatus, 0);

  // --field alone, with --header: the column of answers under its title.
  const CliRun column = RunCli({"x2p", "--field", "2", "--delimiter", ",", "--header"}, csv);
  EXPECT_EQ(column.out, "x2p\n0.384929862606248\n0\n0\n0.475001646084327\n0.191461995503053\n");
}

// A file from a German or French spreadsheet: commas in quoted fields, the
// comma as decimal mark, NA, an empty field, a header. The statistics
// commands read its quoted "1,2" as 1.2 and write the answer as the file
// would, quoted where it holds the delimiter, so that the file reads back.
TEST(NormalCliColumns, ACsvFileWithCommaDecimalsGainsAColumnAndReadsBack) {
  const std::string csv = Fixture("comma_decimals.csv");
  ASSERT_FALSE(csv.empty());
  const std::vector<std::string> cdf = {"--field", "2", "--delimiter", ",", "--decimal-mark", ","};
  std::vector<std::string> args = {"cdf", "--append", "--header"};
  args.insert(args.end(), cdf.begin(), cdf.end());
  const CliRun run = RunCli(args, csv);
  // cdf(1.2) = 0.5 + x2p(1.2), cdf(-0.4) = 0.5 - x2p(0.4), as the plain file
  // above gives them; "0.5" with its point still reads.
  EXPECT_EQ(run.out,
            "student,z,note,cdf\n"
            "ann,\"1,2\",first,\"0,884929862606248\"\n"
            "bob,\"-0,4\",,\"0,344578725022253\"\n"
            "cy,NA,absent,NA\n"
            "dee,,,NA\n"
            "\"eve, jr.\",\"1,96\",late,\"0,975001646084326\"\n"
            "fay,0.5,point,\"0,691461995503053\"\n");
  EXPECT_EQ(run.err,
            "normcalc-cli: 2 lines were not a number (or not a probability) and got \"NA\".\n");
  EXPECT_EQ(run.exitStatus, 0);

  // The new column read back by ppf gives the z column again, to the
  // table's digits; under --header it is a table of one column, whose
  // answers are quoted where they hold the delimiter.
  const CliRun back = RunCli({"ppf", "--field", "4", "--delimiter", ",", "--decimal-mark", ",",
                              "--header", "--digits", "3"},
                             run.out);
  EXPECT_EQ(back.out, "ppf\n\"1,2\"\n\"-0,4\"\nNA\nNA\n\"1,96\"\n\"0,5\"\n");
  EXPECT_EQ(back.exitStatus, 0);

  // The calculator's commands take the bytes between delimiters as they are:
  // the quoted "1,2" is two fields, the first of which reads as 0.
  const CliRun x2p = RunCli({"x2p", "--field", "2", "--delimiter", ",", "--header"}, csv);
  EXPECT_EQ(x2p.out, "x2p\n0\n0\n0\n0\n0\n0.191461995503053\n");
}

// A line longer than --field and --append hold ends the run: its answer
// could not be written beside it.
TEST(NormalCliColumns, ALineBeyondWhatIsHeldEndsTheRunWithAReason) {
  const std::string input = "1\n" + std::string((1 << 20) + 1, '2') + "\n1\n";
  const CliRun run = RunCli({"x2p", "--append"}, input);
  EXPECT_EQ(run.out, "1\t0.341344279839592\n");
  EXPECT_EQ(run.err,
            "normcalc-cli: line 2 is longer than 1048576 bytes, the most that --field, "
            "--append and between hold\n");
  EXPECT_EQ(run.exitStatus, 1);
}

}  // namespace
}  // namespace normcalc::cli_test
