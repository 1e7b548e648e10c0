// A script function, same(a, b), that the record tests use to hold two readings of one text to
// each other: equal primitives (0 told from -0), or objects and lists with the same members in
// the same order, each alike in turn.
#ifndef QUENVARLITH_TESTS_SUPPORT_SAME_VALUE_H
#define QUENVARLITH_TESTS_SUPPORT_SAME_VALUE_H

namespace test_support {

inline constexpr char kSameValueScript[] = R"JS(
  function same(a, b) {
    if (a === null || b === null || typeof a !== "object" || typeof b !== "object") {
      return a === b ? (a !== 0 || 1 / a === 1 / b) : false;
    }
    if ((a instanceof Array) !== (b instanceof Array)) return false;
    var keysA = [], keysB = [], k;
    for (k in a) if (Object.prototype.hasOwnProperty.call(a, k)) keysA.push(k);
    for (k in b) if (Object.prototype.hasOwnProperty.call(b, k)) keysB.push(k);
    if (keysA.join(",") !== keysB.join(",")) return false;
    for (var i = 0; i < keysA.length; i++) {
      if (!same(a[keysA[i]], b[keysA[i]])) return false;
    }
    return true;
  }
)JS";

}  // namespace test_support

#endif  // QUENVARLITH_TESTS_SUPPORT_SAME_VALUE_H
