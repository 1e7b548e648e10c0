// The host's error messages in the language it runs in. The host ships in about a dozen
// languages, and a script's errors may come in any of them: the stand-in words its messages in
// English and, under the host switch "messageLanguage", gives them in German, so that a script
// that reads a message's words fails there.
#ifndef QUENVARLITH_HOSTSIM_MODEL_BEHAVIOUR_HOST_MESSAGES_H
#define QUENVARLITH_HOSTSIM_MODEL_BEHAVIOUR_HOST_MESSAGES_H

#include <string>

#include "model/behaviour/host_behaviour.h"

namespace hostsim::model {

// An English message of the object model as the host gives it in language: its sentences
// reworded, the names and numbers in them kept.
std::string InHostLanguage(MessageLanguage language, const std::string& english);

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_BEHAVIOUR_HOST_MESSAGES_H
