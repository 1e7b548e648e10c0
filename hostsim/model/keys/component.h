// How the host reads one component of an array value or a spatial tangent: a component the array
// lacks, or one that is NaN, counts as 0, as the keyframe script reads them too. The speeds of a
// key's sides and the motion paths between keys read their components so.
#ifndef QUENVARLITH_HOSTSIM_MODEL_KEYS_COMPONENT_H
#define QUENVARLITH_HOSTSIM_MODEL_KEYS_COMPONENT_H

#include <cmath>
#include <cstddef>
#include <vector>

namespace hostsim::model {

inline double Component(const std::vector<double>& value, size_t i) {
  return i < value.size() && !std::isnan(value[i]) ? value[i] : 0;
}

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_KEYS_COMPONENT_H
