// The main program of a fuzz target outside libFuzzer: runs LLVMFuzzerTestOneInput once over every
// file named on the command line (folders: every regular file below them, in name order). A fault
// the sanitizers catch, or an exception that escapes, ends the program with a failure. The inputs
// run in a fresh temporary machine root, so nothing touches the user's data.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  std::string root = (fs::temp_directory_path() / "pelmar-fuzz-XXXXXX").string();
  if (!mkdtemp(root.data())) {
    std::perror("mkdtemp");
    return 2;
  }
  setenv("PELMAR_ROOT", root.c_str(), 1);
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);

  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const fs::path p(argv[i]);
    if (fs::is_directory(p)) {
      for (const auto& entry : fs::recursive_directory_iterator(p))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    } else if (fs::is_regular_file(p)) {
      inputs.push_back(p);
    } else {
      std::fprintf(stderr, "no such input: %s\n", argv[i]);
      return 2;
    }
  }
  std::sort(inputs.begin(), inputs.end());
  if (inputs.empty()) {
    std::fprintf(stderr, "no inputs to replay\n");
    return 2;
  }
  for (const fs::path& p : inputs) {
    std::ifstream in(p, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "%s (%zu bytes)\n", p.c_str(), bytes.size());
    // A copy of its own, so reading past the input is caught.
    std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    std::uint8_t* at = data.empty() ? nullptr : data.data();
    LLVMFuzzerTestOneInput(at, data.size());
  }
  std::printf("replayed %zu inputs\n", inputs.size());
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return 0;
}
