// pelmar_cmd: the command interpreter that ".bat" files are associated with on a Pelmar machine.
//
//   pelmar_cmd SCRIPT.bat [ARG]...     runs a batch file
//   pelmar_cmd /c COMMAND [ARG]...     runs one command given as separate arguments
//
// It understands the few commands the front end's batch files use: "@" before a line, "echo",
// "rem" and "::", "copy [/b] [/y] SOURCE DESTINATION" (into a folder when the destination is one; a
// destination ending in "\" must be an existing folder, see Copy),
// "md"/"mkdir" and "exit [/b] [CODE]". "%0" to "%9" are the arguments, "%~1" without surrounding
// quotes, "%~nx1" its file name, "%%" a percent sign; they are filled into the words of a line after
// it has been split, so an argument never becomes more than one word. Paths are Windows paths of
// the machine (mapped into the machine root). The exit code is the last command's error level (1
// for a command it does not know); 1 for a batch file that cannot be read (named, with the file it
// was looked for as); an option it does not know as the first argument, and "/c" with no command,
// end with 2.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/automation/codepage.h"
#include "platform/automation/ustring.h"
#include "platform/files/machine.h"

namespace {
namespace fs = std::filesystem;
using pelmar::FromUtf8;
using pelmar::ToUtf8;

struct Word {
  std::u16string text;
  bool quoted = false;
};

std::vector<Word> SplitLine(std::u16string_view line) {
  std::vector<Word> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == u' ' || line[i] == u'\t')) ++i;
    if (i >= line.size()) break;
    Word w;
    bool inQuotes = false;
    while (i < line.size() && (inQuotes || (line[i] != u' ' && line[i] != u'\t'))) {
      if (line[i] == u'"') {
        inQuotes = !inQuotes;
        w.quoted = true;
      }
      w.text.push_back(line[i++]);
    }
    words.push_back(std::move(w));
  }
  return words;
}

std::u16string Unquote(std::u16string_view text) {
  std::u16string out;
  for (char16_t c : text)
    if (c != u'"') out.push_back(c);
  return out;
}

std::u16string FileNamePart(std::u16string_view path) {
  const size_t cut = path.find_last_of(u"\\/");
  return std::u16string(cut == std::u16string_view::npos ? path : path.substr(cut + 1));
}

std::u16string Substitute(std::u16string_view text, const std::vector<std::u16string>& args) {
  auto arg = [&](char16_t digit) -> std::u16string {
    const size_t n = static_cast<size_t>(digit - u'0');
    return n < args.size() ? args[n] : std::u16string();
  };
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'%' || i + 1 >= text.size()) {
      out.push_back(text[i]);
      continue;
    }
    const char16_t next = text[i + 1];
    if (next == u'%') {
      out.push_back(u'%');
      ++i;
    } else if (next >= u'0' && next <= u'9') {
      out += arg(next);
      ++i;
    } else if (next == u'~') {
      if (i + 2 < text.size() && text[i + 2] >= u'0' && text[i + 2] <= u'9') {
        out += Unquote(arg(text[i + 2]));
        i += 2;
      } else if (i + 4 < text.size() && text.substr(i + 2, 2) == u"nx" && text[i + 4] >= u'0' && text[i + 4] <= u'9') {
        out += FileNamePart(Unquote(arg(text[i + 4])));
        i += 4;
      } else {
        out.push_back(u'%');
      }
    } else {
      out.push_back(u'%');
    }
  }
  return out;
}

std::u16string Lower(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return text;
}

struct Outcome {
  int level = 0;
  bool exit = false;
};

// As Windows' copy: a destination that is an existing folder takes the file under its own name; a
// destination written with a final "\" means a folder, and when there is no such folder nothing is
// copied ("The system cannot find the path specified."), as when the folder a destination file
// would go in is missing; any other destination is the file to write (replaced without asking, as in
// a batch file). Every failure copies nothing and sets error level 1.
Outcome Copy(const std::vector<std::u16string>& operands) {
  std::vector<std::u16string> paths;
  for (const auto& o : operands)
    if (o.empty() || o[0] != u'/') paths.push_back(o);
  if (paths.size() != 2) {
    std::cerr << "The syntax of the command is incorrect.\n";
    return {1};
  }
  const fs::path source = pelmar::files::ToLocalPath(paths[0]);
  fs::path target = pelmar::files::ToLocalPath(paths[1]);
  const bool meantAsFolder = !paths[1].empty() && (paths[1].back() == u'\\' || paths[1].back() == u'/');
  std::error_code ec;
  if (!fs::is_regular_file(source, ec)) {
    std::cerr << "The system cannot find the file specified.\n        0 file(s) copied.\n";
    return {1};
  }
  if (fs::is_directory(target, ec)) {
    target /= source.filename();
  } else if (meantAsFolder || !fs::is_directory(target.parent_path(), ec)) {
    std::cerr << "The system cannot find the path specified.\n        0 file(s) copied.\n";
    return {1};
  }
  fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    std::cerr << "Access is denied.\n        0 file(s) copied.\n";
    return {1};
  }
  std::cout << "        1 file(s) copied.\n";
  return {0};
}

Outcome RunCommand(const std::vector<std::u16string>& words) {
  if (words.empty()) return {0};
  const std::u16string verb = Lower(words[0]);
  const std::vector<std::u16string> operands(words.begin() + 1, words.end());
  if (verb == u"rem" || verb.rfind(u"::", 0) == 0) return {0};
  if (verb == u"echo" || verb == u"echo.") {
    const std::u16string first = operands.empty() ? u"" : Lower(operands[0]);
    if (operands.size() == 1 && (first == u"off" || first == u"on")) return {0};
    std::u16string text;
    for (const auto& o : operands) text += (text.empty() ? u"" : u" ") + o;
    std::cout << ToUtf8(text) << "\n";
    return {0};
  }
  if (verb == u"copy") return Copy(operands);
  if (verb == u"md" || verb == u"mkdir") {
    if (operands.empty()) return {1};
    std::error_code ec;
    const fs::path dir = pelmar::files::ToLocalPath(operands[0]);
    if (fs::exists(dir, ec)) {
      std::cerr << "A subdirectory or file " << ToUtf8(operands[0]) << " already exists.\n";
      return {1};
    }
    fs::create_directories(dir, ec);
    return {ec ? 1 : 0};
  }
  if (verb == u"exit") {
    int code = 0;
    for (const auto& o : operands)
      if (Lower(o) != u"/b") code = std::atoi(ToUtf8(o).c_str());
    return {code, true};
  }
  std::cerr << "'" << ToUtf8(words[0]) << "' is not recognized as an internal or external command,\n"
            << "operable program or batch file.\n";
  return {1};
}

std::vector<std::u16string> WordsOf(std::u16string_view line, const std::vector<std::u16string>& args) {
  std::vector<std::u16string> words;
  for (const Word& w : SplitLine(line)) words.push_back(Unquote(Substitute(w.text, args)));
  return words;
}

int RunScript(const std::vector<std::u16string>& args) {
  fs::path script = pelmar::files::ToLocalPath(args[0]);
  std::ifstream in(script, std::ios::binary);
  if (!in) {
    std::cerr << "The system cannot find the batch file \"" << ToUtf8(args[0]) << "\" (" << script.string() << ").\n";
    return 1;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::u16string text = pelmar::FromAnsi(bytes);
  int level = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(u'\n', start);
    std::u16string line = text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    size_t first = line.find_first_not_of(u" \t");
    if (first != std::u16string::npos && line[first] == u'@') line.erase(first, 1);
    const auto words = WordsOf(line, args);
    const Outcome outcome = RunCommand(words);
    if (!words.empty()) level = outcome.level;
    if (outcome.exit) return level;
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
  return level;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) args.push_back(FromUtf8(argv[i]));
  constexpr const char* kUsage =
      "usage: pelmar_cmd SCRIPT.bat [ARG]...     runs a batch file\n"
      "       pelmar_cmd /c COMMAND [ARG]...     runs one command\n"
      "Paths are Windows paths of the machine of PELMAR_ROOT.\n";
  if (args.empty()) {
    std::cerr << kUsage;
    return 1;
  }
  if (args[0] == u"--help" || args[0] == u"-h" || args[0] == u"/?") {
    std::cout << kUsage;
    return 0;
  }
  // An option it does not know (only the first argument is the program's; the rest are the batch
  // file's or the command's) is a usage error: 2, as in every program of the project.
  if (args[0][0] == u'-') {
    std::cerr << kUsage;
    return 2;
  }
  if (Lower(args[0]) == u"/c" && args.size() == 1) {
    std::cerr << "pelmar_cmd: /c takes the command to run; none was given\n" << kUsage;
    return 2;
  }
  if (Lower(args[0]) == u"/c") return RunCommand(std::vector<std::u16string>(args.begin() + 1, args.end())).level;
  return RunScript(args);
}
