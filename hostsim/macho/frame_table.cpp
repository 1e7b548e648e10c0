/*
 * Writes function descriptions out as an in-memory .eh_frame table and registers it with the C++
 * runtime's unwinder for the lifetime of a RegisteredFrames object. PutEntry emits a CIE and an
 * FDE per function, both through PutRecord. Addresses are stored as absolute 8-byte values, so
 * they do not depend on where the table lies.
 */
#include "macho/frame_table.h"

#include <cstring>
#include <string>

#include "macho/byte_writer.h"

extern "C" void __register_frame(void* table);
extern "C" void __deregister_frame(void* table);

namespace hostsim {

namespace {

constexpr uint8_t kPointerAbsolute = 0x00;  // DW_EH_PE_absptr

// Appends a record: its length word, then body padded with no-op instructions to 8 bytes.
size_t PutRecord(std::vector<uint8_t>& table, std::vector<uint8_t> body) {
  while ((body.size() + 4) % 8 != 0) body.push_back(0);  // DW_CFA_nop
  // The length word leaves itself out but includes the padding: a 17-byte body is padded to 20,
  // and the record takes 24 bytes.
  const size_t start = table.size();
  Put32(table, static_cast<uint32_t>(body.size()));
  table.insert(table.end(), body.begin(), body.end());
  return start;
}

void PutEntry(std::vector<uint8_t>& table, const FrameDescription& function) {
  const bool personality = function.personality != 0;
  std::vector<uint8_t> cie;
  Put32(cie, 0);     // a CIE
  cie.push_back(1);  // version
  const std::string augmentation = personality ? "zPLR" : "zR";
  cie.insert(cie.end(), augmentation.begin(), augmentation.end());
  cie.push_back(0);
  PutUleb(cie, function.code_alignment);
  PutSleb(cie, function.data_alignment);
  cie.push_back(static_cast<uint8_t>(function.return_address_register));
  std::vector<uint8_t> data;
  if (personality) {
    // Follows the letters P, L, R in order: 11 bytes with a personality, otherwise the single byte
    // for R.
    data.push_back(kPointerAbsolute);
    Put64(data, function.personality);
    data.push_back(kPointerAbsolute);  // the LSDA's form
  }
  data.push_back(kPointerAbsolute);  // the FDEs' address form
  PutUleb(cie, data.size());
  cie.insert(cie.end(), data.begin(), data.end());
  cie.insert(cie.end(), function.initial_instructions.begin(), function.initial_instructions.end());
  const size_t cie_start = PutRecord(table, cie);

  // Built once the CIE is in the table, as table.size() is now where this record will start. After
  // a first CIE of 32 bytes the distance is 36.
  std::vector<uint8_t> fde;
  // The distance back from this word to the CIE.
  Put32(fde, static_cast<uint32_t>(table.size() + 4 - cie_start));
  Put64(fde, function.start);
  Put64(fde, function.end - function.start);
  // The z in the augmentation requires this length even when it is 0.
  PutUleb(fde, personality ? 8 : 0);
  if (personality) Put64(fde, function.lsda);
  fde.insert(fde.end(), function.instructions.begin(), function.instructions.end());
  PutRecord(table, fde);
}

}  // namespace

RegisteredFrames::RegisteredFrames(const std::vector<FrameDescription>& functions) {
  for (const FrameDescription& function : functions) PutEntry(table_, function);
  Put32(table_, 0);  // the end of the table
  if (functions.empty()) return;
  // The unwinder keeps using this memory, so the table must be complete by now and stay in place
  // until the destructor passes the same pointer back.
  __register_frame(table_.data());
  registered_ = true;
}

RegisteredFrames::~RegisteredFrames() {
  if (registered_) __deregister_frame(table_.data());
}

}  // namespace hostsim
