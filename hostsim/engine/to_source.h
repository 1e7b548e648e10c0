// toSource(): the host engine's source text for a value, here made deterministic so that tests
// can compare it and a record written with it reads back equal.
#ifndef QUENVARLITH_HOSTSIM_ENGINE_TO_SOURCE_H
#define QUENVARLITH_HOSTSIM_ENGINE_TO_SOURCE_H

#include "duktape.h"

namespace hostsim {

// Defines toSource on Object.prototype: not enumerable, not writable, not deletable. It holds on
// to the built-ins it uses, so call it before any script can replace them (and after the
// reduction to the host's surface, which would take it away again). Throws a Duktape
// error on failure; call it inside a protected call.
void InstallToSource(duk_context* ctx);

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_ENGINE_TO_SOURCE_H
