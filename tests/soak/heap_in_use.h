// The bytes the process's heap holds in use now: the sanitizer's allocator in a sanitized build,
// glibc's otherwise.
#ifndef QUENVARLITH_TESTS_SOAK_HEAP_IN_USE_H
#define QUENVARLITH_TESTS_SOAK_HEAP_IN_USE_H

#include <cstddef>

namespace quenvarlith_soak {

size_t HeapInUse();

}  // namespace quenvarlith_soak

#endif  // QUENVARLITH_TESTS_SOAK_HEAP_IN_USE_H
