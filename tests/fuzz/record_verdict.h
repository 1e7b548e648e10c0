// The fuzz target's own judgement of a stored clipboard text, written from the record's grammar
// and shapes (docs/clipboard-record.md) independently of the script's reader: is it a record
// that Paste Ease must paste, something it must refuse, or a text on which the two may differ
// without a fault? It keeps its own definition of the record on purpose: taken from the script,
// it would agree with the reader by construction and find nothing.
#ifndef QUENVARLITH_TESTS_FUZZ_RECORD_VERDICT_H
#define QUENVARLITH_TESTS_FUZZ_RECORD_VERDICT_H

#include <string>

namespace fuzz {

enum class Verdict {
  kRecord,     // a data literal of one of the two record shapes
  kNotRecord,  // unreadable, or a literal of another shape
  kUnsure,     // not valid UTF-8, or nested deeper than any record is
};

Verdict JudgeRecordText(const std::string& text);

}  // namespace fuzz

#endif  // QUENVARLITH_TESTS_FUZZ_RECORD_VERDICT_H
