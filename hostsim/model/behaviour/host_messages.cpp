/*
 * Rewords the object model's English error messages into German by running a fixed list of
 * patterns over the text. Each pattern works on what the ones before it left, so their order
 * matters, and words that no pattern covers stay English.
 */
#include "model/behaviour/host_messages.h"

#include <regex>

namespace hostsim::model {
namespace {

// The parentheses in english capture names and numbers, which $1 and $2 in german put back.
struct Rewording {
  std::regex english;
  const char* german;
};

// The object model's sentences, most particular first.
const std::vector<Rewording>& GermanWords() {
  // With the shorter "because" pattern ahead of the "because of parameter" one, a message ending
  // in "because of parameter 2" would become "denn of parameter 2", and the fuller pattern would
  // no longer match.
  static const std::vector<Rewording> words = {
      {std::regex(R"(Value array does not have (\d+) elements)"),
       "Das Werte-Array enthält nicht $1 Elemente"},
      {std::regex(R"(Unable to call \"([^\"]*)\" because of parameter (\d+))"),
       "„$1“ kann wegen Parameter $2 nicht aufgerufen werden"},
      {std::regex(R"(Unable to call \"([^\"]*)\" because)"),
       "„$1“ kann nicht aufgerufen werden, denn"},
      {std::regex(R"(Unable to call \"([^\"]*)\")"), "„$1“ kann nicht aufgerufen werden"},
      {std::regex(R"(Unable to set \"([^\"]*)\" because)"), "„$1“ kann nicht gesetzt werden, denn"},
      {std::regex(R"(After Effects error: \"([^\"]*)\" failed\.)"),
       "After Effects-Fehler: „$1“ ist fehlgeschlagen."},
      {std::regex(
           R"(Can not set temporal ease\. BEZIER interpolation required for ease, but not permitted for this property\.)"),
       "Zeitliche Geschwindigkeit kann nicht gesetzt werden. Sie erfordert BEZIER-Interpolation, "
       "die für diese Eigenschaft nicht zulässig ist."},
      {std::regex(R"(Object is invalid)"), "Objekt ist ungültig"},
  };
  return words;
}

}  // namespace

std::string InHostLanguage(MessageLanguage language, const std::string& english) {
  if (language == MessageLanguage::kEnglish) return english;
  std::string message = english;
  for (const Rewording& rewording : GermanWords()) {
    message = std::regex_replace(message, rewording.english, rewording.german);
  }
  return message;
}

}  // namespace hostsim::model
