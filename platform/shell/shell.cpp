/*
 * Starts programs with posix_spawn from argument vectors, and turns registry associations into
 * such vectors. A document's extension or an address's scheme is looked up under ClassesRoot; its
 * open command is split by SplitCommandLine, filled by ExpandCommandTemplate and handed to Start,
 * which resolves the program with FindProgram. A Process owns one child pid until it is waited for
 * or detached. Detaching moves the pid into a process-wide set, and a thread for each child
 * removes it once that child is reaped. WaitForStartedProcesses blocks until that set is empty.
 */
#include "platform/shell/shell.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

#include "platform/automation/error.h"
#include "platform/files/machine.h"
#include "platform/registry/store.h"

extern char** environ;

namespace pelmar::shell {
namespace fs = std::filesystem;

namespace {

constexpr HRESULT kNoAssociation = static_cast<HRESULT>(0x80070483);  // ERROR_NO_ASSOCIATION

// The processes started and let go of, each waited for by a thread of its own. The threads may
// still run while the program exits, so what they touch is never destroyed.
struct DetachedProcesses {
  std::mutex mutex;
  std::condition_variable changed;
  std::set<pid_t> pids;
};
DetachedProcesses& Detached() {
  // The object is allocated once and never deleted, so a reaper thread still running while the
  // program exits never touches a destroyed mutex or set; a function-local static also makes its
  // first creation thread-safe.
  static DetachedProcesses* const detached = new DetachedProcesses;
  return *detached;
}

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child ended by signal 9 gives 137, as shells report it; any other status gives -1.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

int WaitFor(pid_t pid) {
  int status = 0;
  // Retries when a signal interrupts the wait; any other failure gives -1 without an exit status.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return ExitCodeOf(status);
}

bool IsExecutable(const fs::path& file) {
  std::error_code ec;
  // Both checks must hold, because a directory with the execute bit passes access(X_OK) but cannot
  // be run; errors from is_regular_file become false through ec.
  return fs::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0;
}

fs::path RunningProgramFolder() {
  std::error_code ec;
  // On error the path is empty, which FindProgram skips.
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path();
}

std::u16string ToLowerAscii(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return out;
}

}  // namespace

std::vector<std::u16string> SplitCommandLine(std::u16string_view line) {
  std::vector<std::u16string> args;
  size_t i = 0;
  const size_t n = line.size();
  while (true) {
    while (i < n && (line[i] == u' ' || line[i] == u'\t')) ++i;
    // An all-blank or empty line ends here with no arguments.
    if (i >= n) break;
    std::u16string arg;
    bool quoted = false;
    while (i < n) {
      const char16_t c = line[i];
      // An unquoted blank ends the argument; inside quotes, blanks are kept.
      if (!quoted && (c == u' ' || c == u'\t')) break;
      if (c == u'\\') {
        size_t slashes = 0;
        while (i < n && line[i] == u'\\') ++slashes, ++i;
        // The backslashes are consumed here. With three backslashes before a quote, one backslash
        // and a literal quote are added and the quote is consumed. With two, one backslash is
        // added and the quote is left for the toggle below.
        if (i < n && line[i] == u'"') {
          arg.append(slashes / 2, u'\\');
          if (slashes % 2 == 1) {
            arg.push_back(u'"');
            ++i;
          }
        } else {
          // Backslashes not followed by a quote are literal, so "C:\dir\" keeps its trailing
          // backslash.
          arg.append(slashes, u'\\');
        }
        continue;
      }
      if (c == u'"') {
        // While quoted, two quotes in a row give one literal quote and quoting stays on.
        if (quoted && i + 1 < n && line[i + 1] == u'"') {
          arg.push_back(u'"');
          i += 2;
          continue;
        }
        quoted = !quoted;
        ++i;
        continue;
      }
      arg.push_back(c);
      ++i;
    }
    // Pushed whenever a non-blank started the argument, so a bare pair of quotes yields one empty
    // argument.
    args.push_back(std::move(arg));
  }
  return args;
}

std::optional<fs::path> FindProgram(std::u16string_view name) {
  if (name.empty()) return std::nullopt;
  const fs::path given(ToUtf8(name));
  // A name with any folder part, relative or absolute, is checked as given and is never searched
  // for.
  if (given.has_parent_path()) {
    if (IsExecutable(given)) return given;
    return std::nullopt;
  }
  // The running program's own folder is searched before PATH.
  if (fs::path own = RunningProgramFolder(); !own.empty() && IsExecutable(own / given)) return own / given;
  if (const char* path = std::getenv("PATH")) {
    std::string_view rest(path);
    while (true) {
      const size_t colon = rest.find(':');
      const std::string_view dir = rest.substr(0, colon);
      // Empty PATH entries, from "a::b" or a leading or trailing colon, are skipped rather than
      // standing for the current directory.
      if (!dir.empty() && IsExecutable(fs::path(dir) / given)) return fs::path(dir) / given;
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  return std::nullopt;
}

Process& Process::operator=(Process&& other) noexcept {
  if (this != &other) {
    // A child already owned is detached rather than waited for, so assigning over a running
    // Process never blocks and the child is still reaped in the background.
    if (pid_ > 0) Detach();
    pid_ = other.pid_;
    // Leaves other empty, so its destructor does nothing.
    other.pid_ = 0;
  }
  return *this;
}

Process::~Process() {
  if (pid_ > 0) Detach();
}

int Process::Wait() {
  if (pid_ <= 0) return -1;
  const int code = WaitFor(pid_);
  // Cleared after reaping, so a second Wait returns -1 and the destructor has nothing to detach.
  pid_ = 0;
  return code;
}

std::optional<int> Process::WaitAtMost(std::chrono::milliseconds limit) {
  // An empty Process gives -1, not nullopt, so "nothing to wait for" stays distinct from "still
  // running".
  if (pid_ <= 0) return -1;
  const auto until = std::chrono::steady_clock::now() + limit;
  auto pause = std::chrono::milliseconds(1);
  while (true) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      pid_ = 0;
      return ExitCodeOf(status);
    }
    // While the child runs, waitpid returns 0; on a hard error the pid is dropped because it can
    // no longer be waited on.
    if (done < 0 && errno != EINTR) {
      pid_ = 0;
      return -1;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= until) break;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, until - now));
    // The sleeps grow 1, 2, 4 … ms up to 50 ms, and never reach past the deadline.
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
  // Still running at the deadline, so the child goes to a reaper thread and Id() reads 0
  // afterwards.
  Detach();
  return std::nullopt;
}

void Process::Detach() {
  if (pid_ <= 0) return;
  const pid_t pid = pid_;
  pid_ = 0;
  DetachedProcesses& detached = Detached();
  {
    std::lock_guard lock(detached.mutex);
    // Inserted before the thread starts, so a WaitForStartedProcesses call right after Detach
    // cannot find the set empty too early.
    detached.pids.insert(pid);
  }
  std::thread([pid, &detached] {
    WaitFor(pid);
    std::lock_guard lock(detached.mutex);
    detached.pids.erase(pid);
    detached.changed.notify_all();
  }).detach();
}

Process Start(std::u16string_view program, const std::vector<std::u16string>& arguments, WindowStyle style) {
  const auto file = FindProgram(program);
  // A name that cannot be resolved fails before anything is spawned.
  if (!file) ThrowHr(E_FAIL, u"The system cannot find the file specified.", std::u16string(program));
  std::vector<std::string> texts;
  texts.reserve(arguments.size() + 1);
  // argv[0] is the resolved path, not the name as given.
  texts.push_back(file->string());
  for (const auto& a : arguments) texts.push_back(ToUtf8(a));
  std::vector<char*> argv;
  // The pointers stay valid because texts is not resized after this.
  for (auto& t : texts) argv.push_back(t.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  if (style == WindowStyle::Hidden) {
    // Hidden replaces descriptors 0 to 2 with /dev/null, and SETSID puts the child in a new
    // session with no controlling terminal; other styles inherit the caller's streams and session.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  }
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, file->c_str(), &actions, &attributes, argv.data(), environ);
  // Both are destroyed whether or not the spawn succeeded.
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) ThrowHr(E_FAIL, u"The program could not be started.", std::u16string(program));
  return Process(pid);
}

int Run(std::u16string_view program, const std::vector<std::u16string>& arguments) {
  return Start(program, arguments).Wait();
}

std::vector<std::u16string> ExpandCommandTemplate(std::u16string_view commandTemplate, std::u16string_view file,
                                                  const std::vector<std::u16string>& parameters) {
  std::vector<std::u16string> out;
  for (const auto& arg : SplitCommandLine(commandTemplate)) {
    // "%*" is recognised only as a whole argument; it becomes zero or more arguments, each
    // parameter kept intact.
    if (arg == u"%*") {
      out.insert(out.end(), parameters.begin(), parameters.end());
      continue;
    }
    std::u16string filled;
    for (size_t i = 0; i < arg.size(); ++i) {
      // "%1", "%L" and "%l" are replaced anywhere inside an argument, after splitting, so blanks
      // or quotes in the file never split it. For example, "/f:%1" with the file "C:\a b" gives
      // "/f:C:\a b"; other "%x" stay literal.
      if (arg[i] == u'%' && i + 1 < arg.size() && (arg[i + 1] == u'1' || arg[i + 1] == u'L' || arg[i + 1] == u'l')) {
        filled += file;
        ++i;
      } else {
        filled.push_back(arg[i]);
      }
    }
    out.push_back(std::move(filled));
  }
  return out;
}

std::vector<std::u16string> CommandForDocument(std::u16string_view document,
                                               const std::vector<std::u16string>& parameters) {
  // The extension keeps its dot and is lowered, so "C:\Pel Mar\Print.BAT" gives ".bat", matching
  // the key name.
  const std::u16string extension = ToLowerAscii(FromUtf8(files::ToLocalPath(document).extension().string()));
  auto& store = registry::Current();
  std::u16string type, command;
  if (extension.empty() ||
      store.GetString(registry::Root::ClassesRoot, extension, u"", &type) != registry::Status::Ok || type.empty() ||
      store.GetString(registry::Root::ClassesRoot, type + u"\\shell\\open\\command", u"", &command) !=
          registry::Status::Ok ||
      command.empty()) {
    ThrowHr(kNoAssociation, u"No application is associated with the specified file for this operation.",
            std::u16string(document));
  }
  auto argv = ExpandCommandTemplate(command, document, parameters);
  // A template made only of blanks yields no arguments.
  if (argv.empty())
    ThrowHr(kNoAssociation, u"No application is associated with the specified file for this operation.",
            std::u16string(document));
  return argv;
}

Process OpenDocument(std::u16string_view document, const std::vector<std::u16string>& parameters,
                     WindowStyle style) {
  auto argv = CommandForDocument(document, parameters);
  // Copied before the erase; the list is never empty here.
  const std::u16string program = argv.front();
  argv.erase(argv.begin());
  return Start(program, argv, style);
}

std::vector<std::u16string> CommandForAddress(std::u16string_view address) {
  const auto noAssociation = [&] {
    ThrowHr(kNoAssociation, u"No application is associated with the specified file for this operation.",
            std::u16string(address));
  };
  const size_t colon = address.find(u':');
  // A colon at index 0 or 1 is rejected, so a drive path such as "C:\x" has no scheme.
  if (colon == std::u16string_view::npos || colon < 2) noAssociation();
  const std::u16string scheme = ToLowerAscii(address.substr(0, colon));
  const auto isAlpha = [](char16_t c) { return c >= u'a' && c <= u'z'; };
  if (!isAlpha(scheme.front())) noAssociation();
  for (char16_t c : scheme)
    if (!isAlpha(c) && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-' && c != u'.') noAssociation();
  std::u16string command;
  if (registry::Current().GetString(registry::Root::ClassesRoot, scheme + u"\\shell\\open\\command", u"",
                                    &command) != registry::Status::Ok ||
      command.empty())
    noAssociation();
  // The whole address fills "%1"; with no parameters, "%*" vanishes.
  auto argv = ExpandCommandTemplate(command, address, {});
  if (argv.empty()) noAssociation();
  return argv;
}

Process OpenAddress(std::u16string_view address, WindowStyle style) {
  auto argv = CommandForAddress(address);
  const std::u16string program = argv.front();
  argv.erase(argv.begin());
  return Start(program, argv, style);
}

void WaitForStartedProcesses() {
  DetachedProcesses& detached = Detached();
  std::unique_lock lock(detached.mutex);
  // Returns at once when nothing is detached; children detached during the wait also keep it
  // waiting.
  detached.changed.wait(lock, [&detached] { return detached.pids.empty(); });
}

}  // namespace pelmar::shell
