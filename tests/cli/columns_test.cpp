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
  // The user guide's example, the true values: R's pnorm(1.2) = 0.8849303297782918,
  // pnorm(-0.4) = 0.3445782583896758.
  EXPECT_EQ(cdf[0], "0.884930329778292");
  EXPECT_EQ(cdf[1], "0.344578258389676");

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
  // R's pnorm(1.2), pnorm(-0.4), pnorm(1.96) = 0.9750021048517795 and
  // pnorm(0.5) = 0.6914624612740131; "0.5" with its point still reads.
  EXPECT_EQ(run.out,
            "student,z,note,cdf\n"
            "ann,\"1,2\",first,\"0,884930329778292\"\n"
            "bob,\"-0,4\",,\"0,344578258389676\"\n"
            "cy,NA,absent,NA\n"
            "dee,,,NA\n"
            "\"eve, jr.\",\"1,96\",late,\"0,97500210485178\"\n"
            "fay,0.5,point,\"0,691462461274013\"\n");
  EXPECT_EQ(run.err,
            "normcalc-cli: 2 lines were not a number (or not a probability) and got \"NA\".\n");
  EXPECT_EQ(run.exitStatus, 0);

  // The new column read back by ppf gives the z column again.
  const CliRun back = RunCli({"ppf", "--field", "4", "--delimiter", ",", "--decimal-mark", ",",
                              "--header", "--digits", "3"},
                             run.out);
  EXPECT_EQ(back.out, "ppf\n1,2\n-0,4\nNA\nNA\n1,96\n0,5\n");
  EXPECT_EQ(back.exitStatus, 0);

  // The calculator's commands take the bytes between delimiters as they are:
  // the quoted "1,2" is two fields, the first of which reads as 0.
  const CliRun x2p = RunCli({"x2p", "--field", "2", "--delimiter", ",", "--header"}, csv);
  EXPECT_EQ(x2p.out, "x2p\n0\n0\n0\n0\n0\n0.191461995503053\n");
}

// Each line its own normal distribution: the mean and sd from fields beside
// the score. R: pnorm(130, 100, 15) = 0.9772498680518208, pnorm(85, 100, 15)
// = 0.15865525393145707, pnorm(-1.96) = 0.024997895148220435.
TEST(NormalCliColumns, EachLineTakesItsMeanAndSdFromItsFields) {
  const std::string csv = Fixture("per_line_parameters.csv");
  ASSERT_FALSE(csv.empty());
  const CliRun run = RunCli({"cdf", "--field", "2", "--mean-field", "3", "--sd-field", "4",
                             "--delimiter", ",", "--header", "--append"},
                            csv);
  EXPECT_EQ(run.out,
            "name,score,mean,sd,cdf\n"
            "ann,130,100,15,0.977249868051821\n"
            "bob,85,100,15,0.158655253931457\n"
            "cy,7,5,0,NA\n"
            "dee,12,10,n/a,NA\n"
            "eve,-1.96,0,1,0.0249978951482204\n"
            "fay,2,\n");
  EXPECT_EQ(run.err,
            "normcalc-cli: line 7: \"fay,2\": has no field 3.\n"
            "normcalc-cli: 2 lines were not a number (or not a probability) and got \"NA\".\n");
  EXPECT_EQ(run.exitStatus, 1);
  // ppf gives each line's M + S z: 100 + 15 qnorm(0.975) = 129.39945976810081.
  const CliRun ppf =
      RunCli({"ppf", "--field", "1", "--mean-field", "2", "--sd-field", "3", "--delimiter", ","},
             "0.975,100,15\n");
  EXPECT_EQ(ppf.out, "129.399459768101\n");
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
