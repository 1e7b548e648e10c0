// Checks, before the platform loader maps a Linux module, that the file holds everything its
// program headers ask to be mapped. The loader maps those ranges without comparing them with the
// file's size, and a page past the end of a truncated file faults (SIGBUS) on first touch, taking
// the whole host down instead of refusing the module.
#ifndef QUENVARLITH_HOSTSIM_HOST_ELF_FILE_CHECK_H
#define QUENVARLITH_HOSTSIM_HOST_ELF_FILE_CHECK_H

#include <string>

namespace hostsim {

// An empty text when the file is a 64-bit ELF file whose program header table and every segment
// the loader reads lie inside it; otherwise what is wrong, for the user.
std::string CheckElfFile(const std::string& path);

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_HOST_ELF_FILE_CHECK_H
