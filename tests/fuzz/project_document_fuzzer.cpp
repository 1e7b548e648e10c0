// Fuzzes the project document reader: any text either reads or is refused with a DocumentError
// (any other exception, a crash or a sanitizer report is a fault), and a document that reads
// writes a text that reads back to the same document and writes the same text again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/documents/project_document.h"

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& text) {
  std::fprintf(stderr, "project document fuzz: %s\ndocument: %s\n", what.c_str(), text.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  hostsim::model::ProjectDocument document;
  try {
    document = hostsim::model::ReadProjectDocument(text);
  } catch (const hostsim::model::DocumentError&) {
    return 0;
  }
  const std::string written = hostsim::model::WriteProjectDocument(document);
  hostsim::model::ProjectDocument again;
  try {
    again = hostsim::model::ReadProjectDocument(written);
  } catch (const hostsim::model::DocumentError& error) {
    Fail(std::string("the written document does not read: ") + error.what(), written);
  }
  if (!(again.project == document.project)) Fail("the written document reads otherwise", text);
  if (hostsim::model::WriteProjectDocument(again) != written) {
    Fail("the document writes otherwise the second time", text);
  }
  return 0;
}
