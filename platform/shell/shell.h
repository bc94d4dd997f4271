#pragma once
// Starting programs, as the Windows shell did for the system: a program with an argument vector
// (never a command string for a shell to read), a document through the file associations of the
// registry, with or without waiting for its exit code.
//
//  - Programs: an absolute or relative local path is taken as it is; a bare name ("pelmar_cmd") is
//    looked for first in the folder of the running program, then along PATH.
//  - Documents: the association of the extension (HKEY_CLASSES_ROOT ".bat" = "batfile", then
//    "batfile\shell\open\command") is a command line in the Windows form ("pelmar_cmd "%1" %*"). It is
//    split into arguments with the Windows rules first; then "%1" (or "%L") in an argument becomes the
//    document's path and "%*" the caller's parameters, each one argument. Nothing is ever re-read by a
//    shell, so a name with blanks, quotes or ";" stays one argument.
//  - Addresses: "http://…" opens through the association of its scheme (HKEY_CLASSES_ROOT
//    "http\shell\open\command"), filled the same way with the address as "%1".
//  - A program started hidden has no terminal: its standard input and output are /dev/null and it
//    runs in a session of its own.
//  - A process not waited for is reaped in the background; WaitForStartedProcesses() waits for all
//    of them (tests and orderly shut-down).
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/ustring.h"

namespace pelmar::shell {

// How the started program's window shows. There are no windows here; Hidden also detaches the
// program from the caller's terminal (see above).
enum class WindowStyle { Normal, Minimized, MinimizedNoFocus, Hidden };

// The Windows rules of CommandLineToArgvW: blanks separate arguments outside double quotes; 2n
// backslashes before a quote give n backslashes and the quote toggles quoting, 2n+1 give n and a
// literal quote; "" inside quotes is a literal quote.
std::vector<std::u16string> SplitCommandLine(std::u16string_view commandLine);

// The program file a name stands for (see above); nothing when it is not found or not executable.
std::optional<std::filesystem::path> FindProgram(std::u16string_view name);

// A started program.
class Process {
 public:
  Process() = default;
  explicit Process(pid_t pid) : pid_(pid) {}
  Process(Process&& other) noexcept : pid_(other.pid_) { other.pid_ = 0; }
  Process& operator=(Process&& other) noexcept;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  // A process neither waited for nor detached is detached.
  ~Process();

  pid_t Id() const { return pid_; }
  // Waits for the program to end; its exit code (128 + signal number when a signal ended it).
  int Wait();
  // Waits at most the limit: its exit code, or nothing when it still runs then; it is then let run
  // on and reaped in the background (Detach), never left behind unreaped.
  std::optional<int> WaitAtMost(std::chrono::milliseconds limit);
  // Lets it run on; it is reaped in the background.
  void Detach();

 private:
  pid_t pid_ = 0;
};

// Starts the program with the arguments (argv[0] is the program's path). Raises ComError E_FAIL
// with the program's name when it is not found or cannot be started.
Process Start(std::u16string_view program, const std::vector<std::u16string>& arguments,
              WindowStyle style = WindowStyle::Normal);
// Starts the program and waits: its exit code.
int Run(std::u16string_view program, const std::vector<std::u16string>& arguments);

// The command that opens a document (a Windows path, mapped into the machine root to find its
// extension): the program and its arguments, from the association of the document's extension.
// Raises ComError (ERROR_NO_ASSOCIATION as HRESULT 0x80070483) when the extension has none.
std::vector<std::u16string> CommandForDocument(std::u16string_view document,
                                               const std::vector<std::u16string>& parameters);
// Fills a command line template (Windows form, "%1" the file, "%*" the parameters) into an
// argument vector as described above.
std::vector<std::u16string> ExpandCommandTemplate(std::u16string_view commandTemplate, std::u16string_view file,
                                                  const std::vector<std::u16string>& parameters);

// Opens a document through its association (ShellExecute "open"), without waiting.
Process OpenDocument(std::u16string_view document, const std::vector<std::u16string>& parameters,
                     WindowStyle style = WindowStyle::Normal);

// The command that opens an address ("http://host/page?x=1"): the program and its arguments, from
// the association of the address's scheme (letters, digits, "+", "-", "." before the first ":", at
// least two characters, so "C:\x" has none). Raises ComError (ERROR_NO_ASSOCIATION as HRESULT
// 0x80070483) when the address has no scheme or the scheme has no association.
std::vector<std::u16string> CommandForAddress(std::u16string_view address);

// Opens an address through its scheme's association (ShellExecute "open" of a URL), without
// waiting.
Process OpenAddress(std::u16string_view address, WindowStyle style = WindowStyle::Normal);

// Waits for every process started and detached by this process so far.
void WaitForStartedProcesses();

}  // namespace pelmar::shell
