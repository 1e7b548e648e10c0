// Fuzzes the keyframe script's record reader alone, fast: readRecord, found in the script text
// (exactly the code the module carries), is compiled once in the stand-in's engine, and each text
// is read by it there. The reader must take exactly the texts the target's own judgement calls
// records, read each alike on its quick and its general path, and never run a text: the global
// probe() would write a setting. The whole paste is clipboard_paste_fuzzer's; this one reaches
// millions of texts in minutes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "record_reader.h"
#include "record_verdict.h"
#include "same_value.h"
#include "stand_in.h"

namespace {

const char kProbe[] =
    "function probe() { app.settings.saveSetting(\"fuzz\", \"probe\", \"run\"); return 0; }";

// The reader takes the layout Copy Ease writes on a quick path and every other text on its
// general one; a space before the text (which the grammar allows) sends it down the general one.
// Both must give the same value, to the sign of zero and the order of members, or both refuse.
const char kBothPaths[] = R"JS(
  var fuzzReadBoth = function (text) {
    var quick, general, quickError, generalError;
    try { quick = fuzzReadRecord(text); } catch (e) { quickError = String(e); }
    try { general = fuzzReadRecord(" " + text); } catch (e) { generalError = String(e); }
    if (quickError !== generalError || !same(quick, general)) throw "PATHS DIFFER";
    if (quickError !== undefined) throw quickError;
  };
)JS";

hostsim::StandIn* stand_in = nullptr;

[[noreturn]] void Fail(const std::string& what, const std::string& text) {
  std::fprintf(stderr, "record reader fuzz: %s\ntext (%zu bytes): %s\n", what.c_str(), text.size(),
               text.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  stand_in = new hostsim::StandIn("", "");
  if (!stand_in->Start().empty()) Fail("the engine does not start", "");
  const std::string reader = test_support::RecordReaderSource();
  const hostsim::ScriptOutcome installed = stand_in->RunScript(
      std::string(kProbe) + "\nvar fuzzReadRecord = (function () {\n" + reader +
      "\nreturn readRecord;\n})();\n" + test_support::kSameValueScript + kBothPaths);
  if (installed.error) Fail("the reader does not install: " + *installed.error, "");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const fuzz::Verdict verdict = fuzz::JudgeRecordText(text);
  duk_context* ctx = stand_in->engine().context();
  // Text that is not UTF-8 reads as the engine makes of its bytes, which a space before it may
  // change: only the one reading is held to anything there.
  duk_get_global_string(ctx, verdict == fuzz::Verdict::kUnsure ? "fuzzReadRecord" : "fuzzReadBoth");
  duk_push_lstring(ctx, text.data(), text.size());
  const bool read = duk_pcall(ctx, 1) == DUK_EXEC_SUCCESS;
  if (!read && std::string(duk_safe_to_string(ctx, -1)) == "PATHS DIFFER") {
    Fail("the quick and the general reading differ", text);
  }
  duk_pop(ctx);
  if (!stand_in->host().settings().sections().empty()) Fail("the text was run", text);
  if (read && verdict == fuzz::Verdict::kNotRecord) Fail("read, but not a record", text);
  if (!read && verdict == fuzz::Verdict::kRecord) Fail("a record, but not read", text);
  return 0;
}
