// The host engine is ECMAScript 3: this reduces a fresh Duktape heap's built-ins to what such an
// engine offers, so that a script which leans on a later edition fails here as it would there.
#ifndef QUENVARLITH_HOSTSIM_ENGINE_ES3_SURFACE_H
#define QUENVARLITH_HOSTSIM_ENGINE_ES3_SURFACE_H

#include "duktape.h"

namespace hostsim {

// Deletes every own property of the global object and of the standard built-ins (constructors
// and prototypes) that ECMAScript 3 does not define. Throws a Duktape error on failure; call it
// inside a protected call.
void ReduceToEs3Surface(duk_context* ctx);

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_ENGINE_ES3_SURFACE_H
