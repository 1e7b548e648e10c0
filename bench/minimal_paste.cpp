#include "minimal_paste.h"

namespace bench {

namespace {

// One pass over each property's keys: key k's in side comes from the segment before it, its out
// side from the segment after it, whose far key's time and value (and on a position its tangents)
// are read once and carried to the next step. The first key's in side and the last key's out side
// are kept as they are, so only those are read from the keys; the ease counts come with them. One
// list of host eases per side and property is rewritten for every key. Whether the property takes
// a type is asked once per type. A key whose sides end Bezier has temporal auto-Bezier turned off
// first, or a host that keeps computing such a key's eases would replace the pasted ones. With the
// guards, it also makes the calls the plug-in makes for the hosts that need them: an inner key that
// takes two speeds is made not continuous first, and a position's inner keys are asked whether they
// rove (and made ordinary) before anything is measured. A position is measured along its motion
// path with the same quadrature as the plug-in, so both leave the same project. Nothing is guarded
// otherwise: the benchmark's projects refuse nothing. It reads the curve record's fields
// (docs/clipboard-record.md) as any paste must: a field renamed makes it fail, and a new one that
// changes what a paste does shows when the benchmark checks that both leave the same project.
const char* const kScriptText = R"JS(
(function (record, guards) {
  var segs = record.segs, BEZIER = KeyframeInterpolationType.BEZIER;
  function fresh(n) {
    var list = [];
    for (var i = 0; i < n; i++) {
      list.push(new KeyframeEase(0, 50));
    }
    return list;
  }
  function eases(list, src, avg) {
    for (var i = 0; i < list.length; i++) {
      var e = src.length === list.length ? src[i] : src[0];
      var speed = e.n !== null ? e.n * avg : e.s;
      list[i].speed = isFinite(speed) ? speed : e.s;
      list[i].influence = Math.max(Math.min(e.f, 100), 0.1);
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
  function gauss(c, u0, u1) {
    var c0 = c[0], c1 = c[1], c2 = c[2], c3 = c[3], c4 = c[4], sqrt = Math.sqrt;
    var h = (u1 - u0) / 2, m = (u0 + u1) / 2, sum = 0, u, q;
    for (var k = 0; k < 2; k++) {
      var side = k === 0 ? -h : h;
      u = m + side * 0.1834346424956498;
      q = c0 + u * (c1 + u * (c2 + u * (c3 + u * c4)));
      sum += q > 0 ? 0.3626837833783620 * sqrt(q) : 0;
      u = m + side * 0.5255324099163290;
      q = c0 + u * (c1 + u * (c2 + u * (c3 + u * c4)));
      sum += q > 0 ? 0.3137066458778873 * sqrt(q) : 0;
      u = m + side * 0.7966664774136267;
      q = c0 + u * (c1 + u * (c2 + u * (c3 + u * c4)));
      sum += q > 0 ? 0.2223810344533745 * sqrt(q) : 0;
      u = m + side * 0.9602898564975363;
      q = c0 + u * (c1 + u * (c2 + u * (c3 + u * c4)));
      sum += q > 0 ? 0.1012285362903763 * sqrt(q) : 0;
    }
    return sum * h;
  }
  function halves(c, u0, u1, whole, tolerance, depth) {
    var middle = (u0 + u1) / 2, left = gauss(c, u0, middle), right = gauss(c, middle, u1);
    if (depth >= 30 || Math.abs(left + right - whole) <= tolerance) {
      return left + right;
    }
    return halves(c, u0, middle, left, tolerance, depth + 1) +
        halves(c, middle, u1, right, tolerance, depth + 1);
  }
  function length(a, outTan, inTan, b) {
    var aa = 0, ab = 0, bb = 0, ac = 0, bc = 0, cc = 0, polygon = 0;
    for (var i = 0; i < a.length; i++) {
      var p0 = a[i], p3 = b[i], p1 = p0 + outTan[i], p2 = p3 + inTan[i];
      var e0 = p1 - p0, e1 = p2 - p1, e2 = p3 - p2;
      var A = e0, B = 2 * (e1 - e0), C = e0 - 2 * e1 + e2;
      aa += A * A;
      ab += A * B;
      bb += B * B;
      ac += A * C;
      bc += B * C;
      cc += C * C;
      polygon += Math.abs(e0) + Math.abs(e1) + Math.abs(e2);
    }
    var c = [9 * aa, 18 * ab, 9 * (bb + 2 * ac), 18 * bc, 9 * cc], whole = gauss(c, 0, 1);
    return halves(c, 0, 1, whole, Math.max(whole * 1e-10, polygon * 1e-12), 0);
  }
  function differ(a, b) {
    return Math.abs(a - b) > 1e-9 * Math.max(Math.abs(a), Math.abs(b));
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
    var t0 = p.keyTime(1), v0 = p.keyValue(1), spatial = false, outTan = null;
    if (v0 instanceof Array) {
      var type = p.propertyValueType;
      spatial = type === PropertyValueType.TwoD_SPATIAL || type === PropertyValueType.ThreeD_SPATIAL;
    }
    for (var r = 2; guards && spatial && r < n; r++) {
      if (p.keyRoving(r)) {
        p.setRovingAtKey(r, false);
      }
    }
    if (spatial) {
      outTan = p.keyOutSpatialTangent(1);
    }
    var easeIn = fresh(inE.length), easeOut = fresh(lastOut.length);
    for (var k = 1; k <= n; k++) {
      var outE = lastOut, outT = lastOutT, seg = null, avg = 0, t1 = 0, v1 = 0;
      if (k < n) {
        seg = segs[(k - 1) % segs.length];
        t1 = p.keyTime(k + 1);
        v1 = p.keyValue(k + 1);
        if (spatial) {
          avg = length(v0, outTan, p.keyInSpatialTangent(k + 1), v1) / (t1 - t0);
          outTan = k + 1 < n ? p.keyOutSpatialTangent(k + 1) : null;
        } else {
          avg = (v1 - v0) / (t1 - t0);
        }
        outE = eases(easeOut, seg.outE, avg);
        outT = seg.outT;
      }
      if (inT === BEZIER && outT === BEZIER) {
        p.setTemporalAutoBezierAtKey(k, false);
      }
      if (guards && k > 1 && k < n && differ(inE[0].speed, outE[0].speed)) {
        p.setTemporalContinuousAtKey(k, false);
      }
      p.setTemporalEaseAtKey(k, inE, outE);
      if (takes(p, verdicts, inT) && takes(p, verdicts, outT)) {
        p.setInterpolationTypeAtKey(k, inT, outT);
      }
      if (seg !== null) {
        inE = eases(easeIn, seg.inE, avg);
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

std::string MinimalPasteScript(const std::string& stored_record, bool guards) {
  return std::string(kScriptText) + "(" + stored_record + ", " + (guards ? "true" : "false") +
         ");\n";
}

}  // namespace bench
