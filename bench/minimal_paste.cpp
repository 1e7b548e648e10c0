#include "minimal_paste.h"

namespace bench {

namespace {

// One pass over each property's keys: key k's in side comes from the segment before it, its out
// side from the segment after it, whose far key's time and value are read once and carried to
// the next step. The first key's in side and the last key's out side are kept as they are, so
// only those are read from the keys; the ease counts come with them. Whether the property takes
// a type is asked once per type. A key whose sides end Bezier has temporal auto-Bezier turned off
// first, or a host that keeps computing such a key's eases would replace the pasted ones. Nothing
// is guarded: the benchmark's projects refuse nothing. It reads the curve record's fields
// (docs/clipboard-record.md) as any paste must: a field renamed makes it fail, and a new one that
// changes what a paste does shows when the benchmark checks that both leave the same project.
const char* const kScriptText = R"JS(
(function (record) {
  var segs = record.segs;
  function eases(src, n, avg) {
    var list = [];
    for (var i = 0; i < n; i++) {
      var e = src.length === n ? src[i] : src[0];
      var speed = e.n !== null ? e.n * avg : e.s;
      if (!isFinite(speed)) {
        speed = e.s;
      }
      list.push(new KeyframeEase(speed, Math.max(Math.min(e.f, 100), 0.1)));
    }
    return list;
  }
  function takes(p, verdicts, type) {
    for (var i = 0; i < verdicts.length; i++) {
      if (verdicts[i].type === type) {
        return verdicts[i].valid;
      }
    }
    var valid = p.isInterpolationTypeValid(type);
    verdicts.push({type: type, valid: valid});
    return valid;
  }
  var chosen = app.project.activeItem.selectedProperties;
  app.beginUndoGroup("Paste Ease");
  for (var c = 0; c < chosen.length; c++) {
    var p = chosen[c], n = p.numKeys, verdicts = [];
    if (n < 2 || p.selectedKeys.length !== n) {
      throw new Error("the minimal paste takes properties with all of two or more keys selected");
    }
    var inE = p.keyInTemporalEase(1), inT = p.keyInInterpolationType(1);
    var lastOut = p.keyOutTemporalEase(n), lastOutT = p.keyOutInterpolationType(n);
    var nIn = inE.length, nOut = lastOut.length;
    var t0 = p.keyTime(1), v0 = p.keyValue(1);
    for (var k = 1; k <= n; k++) {
      var outE = lastOut, outT = lastOutT, seg = null, avg = 0, t1 = 0, v1 = 0;
      if (k < n) {
        seg = segs[(k - 1) % segs.length];
        t1 = p.keyTime(k + 1);
        v1 = p.keyValue(k + 1);
        avg = (v1 - v0) / (t1 - t0);
        outE = eases(seg.outE, nOut, avg);
        outT = seg.outT;
      }
      if (inT === 6613 && outT === 6613) {
        p.setTemporalAutoBezierAtKey(k, false);
      }
      p.setTemporalEaseAtKey(k, inE, outE);
      if (takes(p, verdicts, inT) && takes(p, verdicts, outT)) {
        p.setInterpolationTypeAtKey(k, inT, outT);
      }
      if (seg !== null) {
        inE = eases(seg.inE, nIn, avg);
        inT = seg.inT;
        t0 = t1;
        v0 = v1;
      }
    }
  }
  writeLn("Ease pasted");
  app.endUndoGroup();
})
)JS";

}  // namespace

std::string MinimalPasteScript(const std::string& stored_record) {
  return std::string(kScriptText) + "(" + stored_record + ");\n";
}

}  // namespace bench
