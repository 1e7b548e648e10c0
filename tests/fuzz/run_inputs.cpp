// The main of a fuzz target outside the fuzz build: it runs the target's entry once on each input
// file named, as libFuzzer first runs a seed corpus, so that the ordinary builds keep every target
// compiling and ctest holds its rules on the seeds. A broken rule aborts, as under libFuzzer; the
// file being run is named first, so the test's output shows which one it was.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Defined by the targets that set up once before their inputs (load the module, say); weak, so
// that it is null in the others.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s INPUT...\n", argv[0]);
    return 2;
  }
  const std::vector<std::string> inputs(argv + 1, argv + argc);
  if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
  for (const std::string& input : inputs) {
    std::ifstream in(input, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", input.c_str());
      return 1;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    std::printf("%s\n", input.c_str());
    std::fflush(stdout);
    const uint8_t none = 0;  // an empty input still points somewhere, as under libFuzzer
    LLVMFuzzerTestOneInput(bytes.empty() ? &none : bytes.data(), bytes.size());
  }
  std::printf("%zu inputs run, no rule broken\n", inputs.size());
  return 0;
}
