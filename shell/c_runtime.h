// The few C runtime functions the module needs. The macOS build has no SDK headers, so there they
// are declared here; they are the C library's own and reach the module through libSystem.
#ifndef QUENVARLITH_SHELL_C_RUNTIME_H
#define QUENVARLITH_SHELL_C_RUNTIME_H

#include <stddef.h>

#if defined(__APPLE__)
extern "C" {
void* memcpy(void* destination, const void* source, size_t count);
size_t strlen(const char* text);
}
#else
#include <string.h>
#endif

#endif  // QUENVARLITH_SHELL_C_RUNTIME_H
