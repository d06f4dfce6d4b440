/*
 * Spawns the built tool with posix_spawn in an environment that has every LC_ variable and LANG
 * removed and LC_ALL=C added, with its standard streams wired by spawn file actions. The one-shot
 * runs put the input and the tool's output in files under a fresh temporary directory, wait for
 * the tool to exit, then read the files back. The slow-pipe run instead drains a non-blocking pipe
 * a chunk at a time, with pauses between reads. CliSession keeps pipes to a running tool: Send
 * writes to it, ReceiveLine buffers its output up to a line feed, and Finish closes its input and
 * reaps it, which the destructor also does if the test has not.
 */
#include "run_cli.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

// Declared here because ChildEnvironment copies the parent's variables from it.
extern char** environ;

namespace normcalc::cli_test {

namespace {

// Files rather than pipes: the child can read megabytes of input and write
// megabytes of output without either side waiting on the other.
class TempDir {
 public:
  TempDir() {
    const char* base = std::getenv("TMPDIR");
    // mkdtemp rewrites the trailing XXXXXX in place, which is why it gets the string's writable
    // buffer.
    path_ = std::string(base != nullptr ? base : "/tmp") + "/normcalc-cli-test-XXXXXX";
    if (::mkdtemp(path_.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  }
  ~TempDir() {
    // Only these three names are removed, and rmdir fails on a directory that is not empty.
    for (const char* name : {"in", "out", "err"}) std::remove(File(name).c_str());
    ::rmdir(path_.c_str());
  }
  std::string File(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream failed, so this one check covers both the open and the
  // write.
  if (!file) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  // A missing or empty file yields an empty string rather than an error.
  bytes << file.rdbuf();
  return bytes.str();
}

// argv and envp for a spawn, pointing into strings that the caller keeps.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  // The pointers are valid only while `strings` lives unchanged, and the trailing null ends the
  // array as spawn requires.
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view variable = *entry;
    // A variable such as "LC_NUMERIC=..." or "LANG=..." is dropped, so the LC_ALL=C added below
    // alone sets the tool's locale.
    if (variable.starts_with("LC_") || variable.starts_with("LANG=")) continue;
    env.emplace_back(variable);
  }
  env.emplace_back("LC_ALL=C");
  return env;
}

std::vector<std::string> Arguments(const std::vector<std::string>& args) {
  // argv[0] is the tool's build-time path, the same path that posix_spawn runs without any PATH
  // search.
  std::vector<std::string> all{NORMCALC_CLI_PATH};
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

// Starts the tool with `args` in the tests' environment, where each of
// `extraEnvironment` ("NAME=value") replaces the variable of its name, with
// the standard streams that `actions` set up. Returns posix_spawn's error
// number, 0 when the tool started as `pid`.
int SpawnCli(const std::vector<std::string>& args, const std::vector<std::string>& extraEnvironment,
             const posix_spawn_file_actions_t& actions, pid_t& pid) {
  std::vector<std::string> argStrings = Arguments(args);
  std::vector<std::string> envStrings = ChildEnvironment();
  for (const std::string& extra : extraEnvironment) {
    // The name keeps its '=', so "LC_ALL=POSIX" removes only the entry that starts with "LC_ALL=".
    // An entry without '=' gives npos + 1 = 0, an empty name, and every variable is erased.
    const std::string name = extra.substr(0, extra.find('=') + 1);
    std::erase_if(envStrings, [&](const std::string& e) { return e.starts_with(name); });
    envStrings.push_back(extra);
  }
  const std::vector<char*> argv = Pointers(argStrings);
  const std::vector<char*> envp = Pointers(envStrings);
  return posix_spawn(&pid, NORMCALC_CLI_PATH, &actions, nullptr, argv.data(), envp.data());
}

int WaitForExit(pid_t pid) {
  int status = 0;
  // A wait interrupted by a signal is retried, and any other failure throws.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  // A tool ended by a signal gives -1, the same value as CliRun's default.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

namespace {

// The tool with its standard streams on files, or standard error where
// errorStream says.
CliRun RunOnFiles(const std::vector<std::string>& args, const std::string& input,
                  const std::vector<std::string>& extraEnvironment,
                  std::optional<ErrorStream> errorStream) {
  // The directory and its files go away when this returns, after their contents have been copied
  // into `run`.
  const TempDir dir;
  WriteFile(dir.File("in"), input);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, dir.File("in").c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, dir.File("out").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (!errorStream) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, dir.File("err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
  } else if (*errorStream == ErrorStream::kClosed) {
    // With descriptor 2 closed the tool's writes to standard error fail; with /dev/full they fail
    // as if the disk were full.
    posix_spawn_file_actions_addclose(&actions, STDERR_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/full", O_WRONLY, 0);
  }

  pid_t pid = 0;
  const int spawnError = SpawnCli(args, extraEnvironment, actions, pid);
  // The actions are destroyed whether or not the spawn succeeded.
  posix_spawn_file_actions_destroy(&actions);
  if (spawnError != 0) throw std::runtime_error(std::string("spawn: ") + std::strerror(spawnError));

  CliRun run;
  run.exitStatus = WaitForExit(pid);
  run.out = ReadFile(dir.File("out"));
  // err is read only when standard error went to the file; otherwise it stays empty.
  if (!errorStream) run.err = ReadFile(dir.File("err"));
  return run;
}

}  // namespace

CliRun RunCli(const std::vector<std::string>& args, const std::string& input,
              const std::vector<std::string>& extraEnvironment) {
  return RunOnFiles(args, input, extraEnvironment, std::nullopt);
}

CliRun RunCliWithoutErrorStream(const std::vector<std::string>& args, const std::string& input,
                                ErrorStream errorStream) {
  return RunOnFiles(args, input, {}, errorStream);
}

CliRun RunCliIntoSlowNonBlockingPipe(const std::vector<std::string>& args,
                                     const std::string& input) {
  const TempDir dir;
  WriteFile(dir.File("in"), input);
  int output[2];
  // O_CLOEXEC keeps the parent's pipe ends out of the tool, while dup2 gives the tool a standard
  // output that does not carry the flag.
  if (::pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  // The flag belongs to the pipe's write end as an open file, which the tool
  // inherits: its writes then fail with EAGAIN rather than wait.
  ::fcntl(output[1], F_SETFL, ::fcntl(output[1], F_GETFL) | O_NONBLOCK);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, dir.File("in").c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, dir.File("err").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int spawnError = SpawnCli(args, {}, actions, pid);
  // The parent then closes its own write end, so the read loop sees end of file once the tool's
  // copy closes.
  posix_spawn_file_actions_destroy(&actions);
  ::close(output[1]);
  if (spawnError != 0) {
    ::close(output[0]);
    throw std::runtime_error(std::string("spawn: ") + std::strerror(spawnError));
  }
  CliRun run;
  char chunk[4096];
  for (;;) {
    // Each pass takes at most 4096 bytes and sleeps 500 microseconds, so the tool's output
    // outpaces the reader. The loop ends at end of file or on any error other than EINTR.
    const ssize_t got = ::read(output[0], chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    run.out.append(chunk, static_cast<std::size_t>(got));
    ::usleep(500);
  }
  ::close(output[0]);
  run.exitStatus = WaitForExit(pid);
  run.err = ReadFile(dir.File("err"));
  return run;
}

CliSession::CliSession(const std::vector<std::string>& args) {
  // A write to a tool that has died must fail the test, not kill it.
  std::signal(SIGPIPE, SIG_IGN);
  int input[2];
  int output[2];
  if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  // Standard error goes to /dev/null so that only standard output comes through the pipe.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawnError = SpawnCli(args, {}, actions, pid);
  posix_spawn_file_actions_destroy(&actions);
  ::close(input[0]);
  ::close(output[1]);
  toChild_ = input[1];
  fromChild_ = output[0];
  if (spawnError != 0) throw std::runtime_error(std::string("spawn: ") + std::strerror(spawnError));
  // pid_ is set only after a successful spawn, so the destructor never waits on a tool that did
  // not start.
  pid_ = pid;
}

CliSession::~CliSession() {
  // Finish closes the tool's input first, so the tool can see end of input and exit before the
  // wait.
  if (pid_ > 0) Finish();
  if (fromChild_ >= 0) ::close(fromChild_);
}

void CliSession::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(toChild_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("write to the tool: ") + std::strerror(errno));
    }
    // Partial writes are resumed from where they stopped. Because SIGPIPE is ignored, a tool that
    // has died gives EPIPE, and the write throws.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::string CliSession::ReceiveLine() {
  for (;;) {
    // received_ keeps the bytes read past the last line returned. With "a\nb" buffered, this call
    // returns "a" without reading and keeps "b".
    const std::size_t lf = received_.find('\n');
    if (lf != std::string::npos) {
      std::string line = received_.substr(0, lf);
      received_.erase(0, lf + 1);
      return line;
    }
    char chunk[4096];
    const ssize_t got = ::read(fromChild_, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    // End of output before a line feed throws, so a final line without LF is never returned.
    if (got <= 0) throw std::runtime_error("the tool's output ended before a line did");
    received_.append(chunk, static_cast<std::size_t>(got));
  }
}

long CliSession::PeakResidentKiB() const {
  // This reads Linux's /proc and only works before Finish, which resets pid_ to -1. It scans
  // tokens until "VmHWM:" and takes the number that follows.
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string field;
  while (status >> field) {
    if (field == "VmHWM:") {
      long kib = 0;
      status >> kib;
      return kib;
    }
  }
  throw std::runtime_error("no VmHWM in /proc/PID/status");
}

int CliSession::Finish() {
  if (toChild_ >= 0) ::close(toChild_);
  toChild_ = -1;
  const int status = WaitForExit(pid_);
  // The pid is cleared so the destructor does not wait a second time.
  pid_ = -1;
  return status;
}

}  // namespace normcalc::cli_test
