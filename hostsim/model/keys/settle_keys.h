// What the host works out for itself once a property's keys change: the eases of temporal
// auto-Bezier keys (key_sides.h) and the times of roving keys. Both depend only on the keys near
// a change, so a change to a few keys costs the same on a property of ten keys or of a million.
#ifndef QUENVARLITH_HOSTSIM_MODEL_KEYS_SETTLE_KEYS_H
#define QUENVARLITH_HOSTSIM_MODEL_KEYS_SETTLE_KEYS_H

#include "model/project/project.h"

namespace hostsim::model {

// Every key of the property, as the host does when it opens a project.
void SettleKeys(PropertyNode& property);
// After a change to keys first_key to last_key (from 1, as every key index here): the keys whose
// eases or times that change may move, and no others. An end past the keys is taken as the
// nearest key, in both functions.
void SettleKeys(PropertyNode& property, int first_key, int last_key);

// Places the roving keys of a spatial property in every run (the roving keys between two
// ordinary keys) that a change to keys first_key to last_key may move: each where the run's
// travel along its path, eased by the run's outer sides, reaches it, so the speed along the path
// runs evenly through it. Where the run is held or a stretch of it has no length, they are spread
// evenly in time between the two ordinary keys.
void PlaceRovingKeys(PropertyNode& property, int first_key, int last_key);

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_KEYS_SETTLE_KEYS_H
