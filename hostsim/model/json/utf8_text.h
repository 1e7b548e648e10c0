// Texts that echo outside input (a file's bytes quoted in an error) made fit to print.
#ifndef QUENVARLITH_HOSTSIM_MODEL_JSON_UTF8_TEXT_H
#define QUENVARLITH_HOSTSIM_MODEL_JSON_UTF8_TEXT_H

#include <string>

namespace hostsim::model {

// The text as valid UTF-8: each well-formed character kept, each other byte (a stray
// continuation, a cut or overlong sequence, a surrogate, past U+10FFFF) shown as \xHH.
std::string ValidUtf8(const std::string& text);

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_JSON_UTF8_TEXT_H
