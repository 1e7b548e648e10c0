/*
 * Times the parsing and writing of generated project texts at two sizes a factor of ten apart, so
 * linear cost shows as rows growing about tenfold. One pair of texts puts its bulk in a single
 * key's object, the other spreads it over many keys. Each text is built before the clock starts,
 * and each write works on the document that the read before it filled. Last, the larger keyed
 * project is opened in the host, where the copy must precede the paste that uses its ease.
 */
#include "document_timing.h"

#include <chrono>
#include <iomanip>
#include <string>

#include "model/documents/project_document.h"

namespace bench {

namespace {

template <typename Work>
double Seconds(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A document whose one text key holds an object of this many members.
std::string ObjectDocument(int members) {
  std::string value;
  for (int i = 0; i < members; ++i) {
    // Numbering the names keeps the members distinct, so the object really holds as many as asked:
    // "m0": 0, "m1": 1 and so on.
    value += (i == 0 ? "\"m" : ", \"m") + std::to_string(i) + "\": " + std::to_string(i);
  }
  return R"({"items": [{"type": "comp", "name": "C", "layers": [{"name": "L", "properties": [)"
         R"({"name": "T", "kind": "text", "keys": [{"time": 0, "value": {)" +
         value + R"(}}]}]}]}], "activeItem": "C"})";
}

void Row(std::ostream& out, const std::string& what, double read, double write) {
  out << "  " << std::left << std::setw(34) << what << std::right << std::fixed
      << std::setprecision(2) << std::setw(9) << read << " s" << std::setw(9) << write << " s\n";
}

}  // namespace

void ReportDocumentTiming(BenchHost& host, std::ostream& out) {
  out << "Project documents (read, write)\n";
  for (int members : {100000, 1000000}) {
    const std::string text = ObjectDocument(members);
    hostsim::model::ProjectDocument document;
    const double read = Seconds([&] { document = hostsim::model::ReadProjectDocument(text); });
    const double write = Seconds([&] { hostsim::model::WriteProjectDocument(document); });
    Row(out, "an object of " + std::to_string(members) + " members", read, write);
  }

  // Ten properties of a tenth of the keys each: one of a million would pass the host's latest time.
  for (int keys : {100000, 1000000}) {
    // For a million keys each property gets 100000, spaced 0.1 s apart, so its last key sits at
    // 9999.9 s.
    const std::string text = ProjectText({10, keys / 10, "one-d", Selection::kFirstTwo});
    hostsim::model::ProjectDocument document;
    const double read = Seconds([&] { document = hostsim::model::ReadProjectDocument(text); });
    const double write = Seconds([&] { hostsim::model::WriteProjectDocument(document); });
    Row(out, "a project of " + std::to_string(keys) + " keys", read, write);
  }

  const ProjectShape million = {10, 100000, "one-d", Selection::kFirstTwo};
  host.Open(million);
  const CommandRun copy = host.Command("Copy Ease", "Ease copied: 1 curve(s)");
  const CommandRun paste = host.Command("Paste Ease", "Ease pasted");
  // Row has left std::fixed set on the stream, so the precision here means two decimals, not two
  // significant digits.
  out << "  on it, keys 1 and 2 of each selected: Copy Ease " << std::setprecision(2)
      << copy.seconds << " s, Paste Ease " << paste.seconds << " s\n\n";
}

}  // namespace bench
