
/** @param {string} mode */
function Quenvarlith_Run(mode) {
  // KEY: the settings key, and so the version, of the record Copy Ease writes; an earlier
  // version's key that paste still reads follows it as KEY_V<n>.
  var TITLE = "Brunavelkin v1.4", SECTION = "Quenvarlith", KEY = "ease_v2";
  var LINEAR = KeyframeInterpolationType.LINEAR, BEZIER = KeyframeInterpolationType.BEZIER;
  var SPATIAL_2D = PropertyValueType.TwoD_SPATIAL, SPATIAL_3D = PropertyValueType.ThreeD_SPATIAL;
  var COLOR = PropertyValueType.COLOR;

  /**
   * One stored ease: speed relative to its segment's average (or null), raw speed, influence.
   * @typedef {{n: (number|null), s: number, f: number}} EaseEntry
   * A segment's average speed per ease dimension; null where it has none (no time between its
   * keys, values not numbers), false where the host refused a read it needs.
   * @typedef {number[] | null | false} AverageList
   * The first and last key times found, and whether the host gave nothing for a slot.
   * @typedef {{min: (number|null), max: (number|null), gaps: boolean}} KeyRange
   * @typedef {{prop: Property, numKeys: number, selectedKeys: number[],
   *     times: (number|null)[], values: any[], inTangents: any[], outTangents: any[],
   *     inEases: number, outEases: number, valueType: any, valueTypeRead: boolean,
   *     verdicts: {type: any, valid: boolean, refused: boolean}[],
   *     setterCount: number, setterCountKnown: boolean, setterCountsTried: boolean,
   *     refusal: string, refusalError: any}} PropertyReads
   */

  // What the command has changed, so that an unexpected error (mostly a refused host call) tells
  // the user which command failed, why, and whether one Edit > Undo takes it back (the script's
  // own failures throw the words to show). touched: the host took a set that may have left things
  // as they were (an ease, a type), which alone makes no undo step; undoRefusal: why After
  // Effects refused to close the undo group.
  /** @type {{changed: boolean, touched: boolean, undoRefusal: string}} */
  var progress = { changed: false, touched: false, undoRefusal: "" };
  // Whether this host leaves a Linear side Linear when a key's ease is set (some turn it Bezier),
  // learnt from the first key that shows it; if so, a key ending Linear needs neither its types
  // set again nor auto-Bezier turned off.
  /** @type {boolean | undefined} */
  var linearStays;
  try {
    command();
  } catch (e) {
    throw typeof e === "string" ? e : unexpected(e);
  }

  // A host's or the engine's reason for an error, as one sentence.
  /** @param {any} e */
  function reasonOf(e) {
    var plain = e !== null && typeof e === "object" && e.name === "Error" &&
        typeof e.message === "string";
    var text = plain ? e.message : String(e);
    return /[.!?]$/.test(text) ? text : text + ".";
  }

  // The words for an error nothing expected, the command named as in the menu (the module's
  // tests hold the names to it).
  /** @param {any} e @returns {string} */
  function unexpected(e) {
    var name = commandName(), changed = progress.changed || progress.touched;
    var unclosed = progress.undoRefusal === "" ? "" :
        " After Effects could not close its undo step either: " + progress.undoRefusal;
    var undo = progress.changed ? " Choose Edit > Undo once to take back what it changed." :
        " If Edit > Undo offers " + name + ", choose it once to take back what it changed.";
    if (changed) {
      return name + " stopped part way: " + reasonOf(e) + unclosed +
          (unclosed === "" ? undo : " Edit > Undo may not take back what it changed in one step.");
    }
    return name + " could not be done: " + reasonOf(e) + " Nothing was changed." + unclosed;
  }

  // The command as the menu names it.
  function commandName() {
    /** @type {Object<string, string>} */
    var names = {
      copy: "Copy Ease", paste: "Paste Ease", pastePT: "Paste Ease Pass-through",
      trimBoth: "Trim In + Out to Keyframes", trimIn: "Trim In to Keyframes",
      trimOut: "Trim Out to Keyframes"
    };
    return names.hasOwnProperty(mode) ? names[mode] : "The command";
  }

  // Closes the undo group. A refusal is kept, not thrown: a throw from a finally clause would
  // hide why the command stopped; undoClosed tells it after the command's own words.
  function endUndo() {
    try {
      app.endUndoGroup();
    } catch (e) {
      progress.undoRefusal = reasonOf(e);
    }
  }

  // After a command's own words: where its undo group could not be closed, says so, and why.
  function undoClosed() {
    if (progress.undoRefusal !== "") {
      throw commandName() + " ended, but After Effects could not close its undo step: " +
          progress.undoRefusal + " Edit > Undo may not take back what it changed in one step.";
    }
  }

  function command() {
    // Checked first: every command needs the open composition.
    var comp = app.project.activeItem;
    if (!(comp instanceof CompItem)) {
      alert("Open a composition first.", TITLE);
      return;
    }
    if (mode.indexOf("trim") === 0) {
      trimLayers(comp);
      return;
    }
    // The targets: selected leaf properties with selected keys, in selection order.
    var targets = [];
    var chosen = comp.selectedProperties;
    for (var ci = 0; ci < chosen.length; ci++) {
      var candidate = /** @type {Property} */ (chosen[ci]);
      if (candidate.propertyType !== PropertyType.PROPERTY) {
        continue;
      }
      var keyCount = candidate.numKeys;
      if (!(keyCount > 0)) {
        continue;
      }
      var selected = candidate.selectedKeys;
      if (selected.length > 0) {
        targets.push(propertyReads(candidate, keyCount, selected));
      }
    }
    if (targets.length === 0) {
      alert("Select at least one keyframe.", TITLE);
      return;
    }
    if (mode === "copy") {
      copyEase(targets);
    } else {
      pasteEase(targets);
    }
  }

  // What a trim's Info line tells: layers trimmed (some only within their source) and layers
  // left as they were, with why, a lone layer by name. leftMoved: whether the last placeEdges()
  // left a layer moved part way.
  /**
   * @typedef {{trimmed: number, within: number, fit: number, locked: number, bare: number,
   *     refused: number, unread: number, stuck: number, withinName: string, refusedName: string,
   *     unreadName: string, unreadReason: string, stuckName: string, leftMoved: boolean}} Told
   */

  // Trim In + Out, Trim In, Trim Out: the selected layers' in and out points follow their keys.
  /** @param {CompItem} comp */
  function trimLayers(comp) {
    var layers = comp.selectedLayers;
    if (layers.length === 0) {
      alert("Select at least one layer.", TITLE);
      return;
    }
    var fd = comp.frameDuration;
    /** @type {Told} */
    var told = { trimmed: 0, within: 0, fit: 0, locked: 0, bare: 0, refused: 0, unread: 0,
      stuck: 0, withinName: "", refusedName: "", unreadName: "", unreadReason: "", stuckName: "",
      leftMoved: false };
    app.beginUndoGroup("Trim to Keyframes");
    try {
      for (var li = 0; li < layers.length; li++) {
        trimLayer(layers[li], fd, told);
      }
    } finally {
      endUndo();
    }
    writeLn(trimLine(told));
    undoClosed();
  }

  // Counts a layer under what, naming the first (and why).
  /** @param {Told} told @param {string} what @param {Layer} layer @param {string} [reason] */
  function tell(told, what, layer, reason) {
    var byName = /** @type {Object<string, any>} */ (told);
    if (byName[what]++ === 0) {
      byName[what + "Name"] = layerName(layer);
      if (reason) {
        told.unreadReason = reason;
      }
    }
  }

  /** @param {Layer} layer */
  function layerName(layer) {
    try {
      return "\"" + layer.name + "\"";
    } catch (e) {
      return "1 layer";
    }
  }

  // Trims a layer to its keys, to fd (the frame duration) past the last.
  /** @param {Layer} layer @param {number} fd @param {Told} told */
  function trimLayer(layer, fd, told) {
    if (layer.locked) {
      told.locked++;
      return;
    }
    /** @type {KeyRange} */
    var range = { min: null, max: null, gaps: false };
    try {
      scanKeys(layer, range);
    } catch (e) {
      tell(told, "unread", layer, reasonOf(e));  // left as it is, the user told why
      return;
    }
    if (range.min === null && range.gaps) {
      // Every key may lie behind a slot the host gave nothing for: not a layer without keys.
      tell(told, "unread", layer, "After Effects gave no property for one of its places.");
      return;
    }
    if (range.min === null) {
      told.bare++;
      return;
    }
    /** @type {Points} */
    var was;
    try {
      was = layerEdges(layer).points;
    } catch (e) {
      tell(told, "refused", layer);  // a layer whose points cannot be read is left as it is
      return;
    }
    /** @type {Points} */
    var asked = {
      start: mode === "trimOut" ? was.start : range.min,
      end: mode === "trimIn" ? was.end : /** @type {number} */ (range.max) + fd
    };
    if (asked.end <= asked.start) {
      asked.end = asked.start + fd;
    }
    told.leftMoved = false;
    var done = placeEdges(layer, asked, was, told);
    // A host that refuses a point past the layer's source is asked once more within it.
    var bound = done ? null : sourceSpan(layer);
    if (bound) {
      var lo = bound.start, hi = bound.end;
      var inside = function (/** @type {number} */ t) {
        return t < lo ? lo : (t > hi ? hi : t);
      };
      var within = { start: inside(asked.start), end: inside(asked.end) };
      if (!samePoints(within, asked)) {
        done = placeEdges(layer, within, was, told);
      }
    }
    var now = was;
    if (done) {
      try {
        now = layerEdges(layer).points;
      } catch (e) {
        now = asked;  // the points cannot be read back: taken as set
      }
      // A point set where it already stood is no change for Edit > Undo to take back.
      progress.changed = progress.changed || !samePoints(now, was);
    }
    if (done && samePoints(now, asked) && samePoints(now, was)) {
      told.fit++;
    } else if (done && samePoints(now, asked)) {
      told.trimmed++;
    } else if (done && !samePoints(now, was)) {
      // A host that stops a point at the layer's source, or the second try within it.
      told.trimmed++;
      tell(told, "within", layer);
    } else {
      tell(told, told.leftMoved ? "stuck" : "refused", layer);
    }
  }

  // The Info line of a trim.
  /** @param {Told} told */
  function trimLine(told) {
    var left = [];
    if (told.fit) {
      left.push(told.fit + " already at " + (told.fit === 1 ? "its" : "their") + " keyframes");
    }
    if (told.locked) {
      left.push(told.locked + " locked");
    }
    if (told.bare) {
      left.push(told.bare + " without keyframes");
    }
    var line = told.trimmed
      ? "Trimmed " + told.trimmed + (told.trimmed === 1 ? " layer" : " layers")
      : "No layer trimmed";
    if (told.within) {
      line += ", " + (told.within === 1 ? told.withinName + " within its source"
        : told.within + " within their sources");
    }
    var parts = [];
    if (left.length) {
      parts.push((told.trimmed ? "left " : "") + left.join(", "));
    }
    if (told.refused) {
      parts.push("After Effects refused the new in or out point of " +
        (told.refused === 1 ? told.refusedName : told.refused + " layers"));
    }
    if (told.stuck) {
      parts.push((told.stuck === 1 ? told.stuckName : told.stuck + " layers") + " left part way: " +
        "After Effects refused a point and then to put back the one moved before it");
    }
    if (told.unread) {
      parts.push("After Effects refused to read the keyframes of " +
        (told.unread === 1 ? told.unreadName : told.unread + " layers") + " (" +
        told.unreadReason.replace(/\.$/, "") + ")");
    }
    return line + (parts.length ? (told.trimmed ? "; " : ": ") + parts.join("; ") : "") + ".";
  }

  // Widens r to the first and last key times of the keyframed leaves below group, markers
  // aside. An empty slot is passed over; a refused read ends the scan with its error, since the
  // keys found without it could be the wrong ones.
  /** @param {PropertyGroup} group @param {KeyRange} r */
  function scanKeys(group, r) {
    var count = group.numProperties;
    for (var i = 1; i <= count; i++) {
      var child = group.property(i);
      if (!child) {
        r.gaps = true;
        continue;
      }
      if (child.propertyType === PropertyType.PROPERTY) {
        var leaf = /** @type {Property} */ (child);
        if (leaf.matchName === "ADBE Marker" || leaf.numKeys < 1) {
          continue;
        }
        // A time-reversed layer's key times fall as the index rises: both ends are taken.
        var a = leaf.keyTime(1), b = leaf.keyTime(leaf.numKeys);
        var first = a < b ? a : b, last = a < b ? b : a;
        if (r.min === null || first < r.min) {
          r.min = first;
        }
        if (r.max === null || last > r.max) {
          r.max = last;
        }
      } else {
        scanKeys(/** @type {PropertyGroup} */ (child), r);
      }
    }
  }

  // A layer's earlier and later edge in composition time: its in and out points, swapped on a
  // time-reversed layer (which reports its in point after its out point). startIsIn: which
  // attribute holds the earlier edge.
  /** @typedef {{start: number, end: number}} Points */
  /** @typedef {{startIsIn: boolean}} Holders */

  /** @param {Layer} layer @returns {{points: Points, holders: Holders}} */
  function layerEdges(layer) {
    var a = layer.inPoint, b = layer.outPoint;
    return a > b ? { points: { start: b, end: a }, holders: { startIsIn: false } }
      : { points: { start: a, end: b }, holders: { startIsIn: true } };
  }

  function edgeAt(/** @type {Points} */ points, /** @type {boolean} */ start) {
    return start ? points.start : points.end;
  }

  // Sets one edge, the earlier (start) or the later, through the attribute that holds it.
  /** @param {Layer} layer @param {Holders} holders @param {boolean} start @param {number} t */
  function setEdge(layer, holders, start, t) {
    if (start === holders.startIsIn) {
      layer.inPoint = t;
    } else {
      layer.outPoint = t;
    }
  }

  // Moves one edge. On a reversed layer hosts differ in what an assignment sets: the point the
  // attribute reads, or the edge its name gives in composition time (inPoint the earlier). Where
  // it moved the other edge, or was refused, that edge is put back and the other attribute
  // tried, which then holds the edge for the rest of the layer.
  /**
   * @param {Layer} layer @param {Holders} holders @param {boolean} start @param {number} t
   * @param {boolean} backwards whether the layer reported its in point after its out point
   */
  function moveEdge(layer, holders, start, t, backwards) {
    var before = layerEdges(layer).points, refusal = null;
    try {
      setEdge(layer, holders, start, t);
    } catch (e) {
      refusal = e;
    }
    if (refusal !== null && !backwards) {
      throw refusal;
    }
    if (refusal === null) {
      var after = layerEdges(layer).points;
      // Taken where the edge went there, or where the other edge stayed (a host may stop the
      // edge at the layer's source: the read-back after the trim tells).
      if (Math.abs(edgeAt(after, start) - t) < 1e-6 ||
          Math.abs(edgeAt(after, !start) - edgeAt(before, !start)) < 1e-6) {
        return;
      }
      setEdge(layer, holders, start, edgeAt(before, !start));  // it moved the other edge: put back
    }
    holders.startIsIn = !holders.startIsIn;
    setEdge(layer, holders, start, t);
  }

  // Sets a layer's edges, the earlier first where it lies before the current later edge (the
  // host refuses a layer that would end at or before its start); tells whether the host took
  // both. Where it refuses the second, the first is put back: a layer is trimmed as asked or
  // left as it was (from), never half way. An edge the host moved while the other was set (some
  // hosts move a solid's out point with its in point) is set once more.
  /**
   * @param {Layer} layer @param {Points} p @param {Points} from @param {Told} told
   * @returns {boolean}
   */
  function placeEdges(layer, p, from, told) {
    var holders = layerEdges(layer).holders, startFirst = p.start < from.end, moved = false;
    var backwards = !holders.startIsIn;
    try {
      moveEdge(layer, holders, startFirst, edgeAt(p, startFirst), backwards);
      moved = edgeAt(p, startFirst) !== edgeAt(from, startFirst);
      var first = edgeAt(layerEdges(layer).points, startFirst);
      moveEdge(layer, holders, !startFirst, edgeAt(p, !startFirst), backwards);
      if (Math.abs(edgeAt(layerEdges(layer).points, startFirst) - first) >= 1e-6) {
        setEdge(layer, holders, startFirst, edgeAt(p, startFirst));
      }
      // Whether the points moved is known once they are read back (a host may stop a point
      // at the layer's source, where it stood already): the caller tells progress.
      return true;
    } catch (e) {
      if (moved) {
        try {
          setEdge(layer, holders, startFirst, edgeAt(from, startFirst));
        } catch (e2) {
          // refused as well: the layer stays moved, and the user is told so
        }
      }
      // The points are read back to tell whether the layer was left moved (where that read is
      // refused too: moved if a point was taken).
      try {
        told.leftMoved = !samePoints(layerEdges(layer).points, from);
      } catch (e3) {
        told.leftMoved = moved;
      }
      progress.changed = progress.changed || told.leftMoved;
      return false;
    }
  }

  // The span a layer's points cannot leave, where the host sets one: a footage or
  // precomposition layer covers its source's duration at its stretch from its start time
  // (backwards from it at a negative stretch). Null for a layer that may begin and end anywhere
  // (no source, a still, solid or null, whose source lasts 0, or time-remapped) or whose span
  // cannot be read.
  /** @param {Layer} layer @returns {Points | null} */
  function sourceSpan(layer) {
    try {
      var av = /** @type {AVLayer} */ (layer), source = av.source;
      if (!source || !(source.duration > 0) || av.timeRemapEnabled) {
        return null;
      }
      // A reversed layer lies a further |stretch| / 100 / 3000 s before its start time. The
      // stretch is made a factor first: a duration near the largest double times a percentage
      // would overflow where the span itself does not.
      var stretch = av.stretch, shift = stretch < 0 ? -stretch / 100 / 3000 : 0;
      var a = av.startTime - shift, b = a + source.duration * (stretch / 100);
      return { start: Math.min(a, b), end: Math.max(a, b) };
    } catch (e) {
      return null;
    }
  }

  // A point read back may differ from the one set by the rounding of the host's time units.
  function samePoints(/** @type {Points} */ a, /** @type {Points} */ b) {
    return Math.abs(a.start - b.start) < 1e-6 && Math.abs(a.end - b.end) < 1e-6;
  }

  // What copy and paste read of one property, each fact asked once a run: every object-model
  // call crosses into the application, and nothing these commands change alters the answers
  // (key times and values, key count, eases per side, types taken). A refusal stays for the run.
  /**
   * @param {Property} p @param {number} numKeys @param {number[]} selectedKeys as read when chosen
   * @returns {PropertyReads}
   */
  function propertyReads(p, numKeys, selectedKeys) {
    return {
      prop: p,
      numKeys: numKeys,
      selectedKeys: selectedKeys,
      // By key index, filled by segAvg; a value the host refused is null.
      times: [],
      values: [],
      // A spatial property's tangents, likewise.
      inTangents: [],
      outTangents: [],
      // Eases on a key's in and out side, the same for every key; -1 until asked (easeCount).
      inEases: -1,
      outEases: -1,
      // The PropertyValueType once asked (valueTypeOf); false where the host refused.
      valueType: null,
      valueTypeRead: false,
      // What the host said of each type asked (verdict).
      verdicts: [],
      // Eases per side the setter takes where a refused set found another count than the
      // getters' (see easesSet); 0 until then. Known once a set is taken; the other counts are
      // tried on one refused set only.
      setterCount: 0,
      setterCountKnown: false,
      setterCountsTried: false,
      // The reason and error of the property's first refused read.
      refusal: "",
      refusalError: null
    };
  }

  // Eases on a key's out side (out) or in side, asked once per property.
  /** @param {PropertyReads} reads @param {number} k @param {boolean} out @returns {number} */
  function easeCount(reads, k, out) {
    if (out && reads.outEases < 0) {
      reads.outEases = reads.prop.keyOutTemporalEase(k).length;
    } else if (!out && reads.inEases < 0) {
      reads.inEases = reads.prop.keyInTemporalEase(k).length;
    }
    return out ? reads.outEases : reads.inEases;
  }

  // The PropertyValueType, asked only where values are arrays with one ease per side: a
  // position is measured along its path, a colour in the host's units. False where refused.
  /** @param {PropertyReads} reads @returns {any} */
  function valueTypeOf(reads) {
    if (!reads.valueTypeRead) {
      reads.valueTypeRead = true;
      try {
        reads.valueType = reads.prop.propertyValueType;
      } catch (e) {
        reads.valueType = false;
        noteRefusal(reads, e);
      }
    }
    return reads.valueType;
  }

  // What the host says of a type for the property, asked once: valid, or refused (not taken).
  /**
   * @param {PropertyReads} reads @param {any} type
   * @returns {{type: any, valid: boolean, refused: boolean}}
   */
  function verdict(reads, type) {
    var verdicts = reads.verdicts;
    for (var i = 0; i < verdicts.length; i++) {
      if (verdicts[i].type === type) {
        return verdicts[i];
      }
    }
    var found = { type: type, valid: false, refused: false };
    try {
      found.valid = reads.prop.isInterpolationTypeValid(type);
    } catch (e) {
      found.refused = true;
    }
    verdicts.push(found);
    return found;
  }

  // Keeps the reason of the property's first refused read.
  /** @param {PropertyReads} reads @param {any} e */
  function noteRefusal(reads, e) {
    if (reads.refusal === "") {
      reads.refusal = reasonOf(e);
      reads.refusalError = e;
    }
  }

  // A property's selected keys, ascending (the host lists them in no set order). They are
  // distinct whole numbers up to the key count: marking them costs a step per key, where a sort
  // calls its comparison many times per key. The marks are laid out in order first: the engine
  // keeps a list written at scattered indices as a slower table.
  /** @param {PropertyReads} reads @returns {number[]} */
  function sortedKeys(reads) {
    var picked = reads.selectedKeys, count = reads.numKeys, keys = [], i, k;
    if (picked.length * 4 >= count) {
      /** @type {boolean[]} */
      var marks = [];
      for (k = 0; k <= count; k++) {
        marks[k] = false;
      }
      for (i = 0; i < picked.length; i++) {
        k = picked[i];
        if (typeof k !== "number" || !(k >= 1 && k <= count && k % 1 === 0) || marks[k] === true) {
          break;  // not a key index, or one listed twice: left to the comparison below
        }
        marks[k] = true;
      }
      if (i === picked.length) {
        var n = 0;
        for (k = 1; k <= count; k++) {
          if (marks[k] === true) {
            keys[n++] = k;
          }
        }
        return keys;
      }
    }
    for (i = 0; i < picked.length; i++) {
      keys.push(picked[i]);
    }
    keys.sort(function (a, b) {
      return a - b;
    });
    return keys;
  }

  // A key's value, or null where the host refuses it.
  /** @param {PropertyReads} reads @param {number} k @returns {any} */
  function keyValue(reads, k) {
    try {
      return reads.prop.keyValue(k);
    } catch (e) {
      noteRefusal(reads, e);
      return null;
    }
  }

  // A key's spatial tangent on its out or in side, read once; null where the host refuses it.
  /** @param {PropertyReads} reads @param {number} k @param {boolean} out @returns {any} */
  function tangent(reads, k, out) {
    var list = out ? reads.outTangents : reads.inTangents, t;
    if (k < list.length) {
      t = list[k];
    }
    if (typeof t === "undefined") {
      try {
        t = out ? reads.prop.keyOutSpatialTangent(k) : reads.prop.keyInSpatialTangent(k);
      } catch (e) {
        t = null;
        noteRefusal(reads, e);
      }
      list[k] = t;
    }
    return t;
  }

  // The length of the cubic Bezier from a through a + outTan and b + inTan to b: its speed, the
  // root of a degree-4 polynomial, integrated on halves of halves until they agree with the
  // whole to 1e-10, so the length holds to 1e-9 (below what a speed shows, above how closely
  // the host's own lengths agree with the exact ones); the halves are bounded, so no path takes
  // long. Coordinates beyond 1e30 or below 1e-30 are measured in a power of two near the largest
  // (no digit changes), so that no square overflows or underflows.
  /**
   * @param {number[]} a @param {number[]} outTan @param {number[]} inTan @param {number[]} b
   * @returns {number}
   */
  function pathLength(a, outTan, inTan, b) {
    // The derivative is 3 (A + B u + C u^2), one A, B and C per dimension; its square's
    // coefficients are summed over the dimensions.
    var aa = 0, ab = 0, bb = 0, ac = 0, bc = 0, cc = 0, chord = 0, polygon = 0, straight = true;
    var largest = 0, i, x;
    for (i = 0; i < a.length; i++) {
      x = component(a, i);
      largest = x > largest ? x : (-x > largest ? -x : largest);
      x = component(b, i);
      largest = x > largest ? x : (-x > largest ? -x : largest);
      x = component(outTan, i);
      largest = x > largest ? x : (-x > largest ? -x : largest);
      x = component(inTan, i);
      largest = x > largest ? x : (-x > largest ? -x : largest);
    }
    var scale = (largest > 1e-30 && largest < 1e30) || largest === 0 ? 1 :
        Math.pow(2, Math.min(1023, Math.ceil(Math.log(largest) / Math.LN2)));
    for (i = 0; i < a.length; i++) {
      var p0 = component(a, i) / scale, p3 = component(b, i) / scale;
      var p1 = p0 + component(outTan, i) / scale, p2 = p3 + component(inTan, i) / scale;
      var e0 = p1 - p0, e1 = p2 - p1, e2 = p3 - p2;
      var A = e0, B = 2 * (e1 - e0), C = e0 - 2 * e1 + e2;
      aa += A * A;
      ab += A * B;
      bb += B * B;
      ac += A * C;
      bc += B * C;
      cc += C * C;
      polygon += (e0 < 0 ? -e0 : e0) + (e1 < 0 ? -e1 : e1) + (e2 < 0 ? -e2 : e2);
      chord += (p3 - p0) * (p3 - p0);
      straight = straight && p1 === p0 && p2 === p3;
    }
    if (straight) {
      return Math.sqrt(chord) * scale;
    }
    // c[5]: the halves still allowed. A cusp or sharp bend is halved along one narrow run, two
    // halves a level, so only a path the rule cannot follow anywhere uses them up.
    var c = [9 * aa, 18 * ab, 9 * (bb + 2 * ac), 18 * bc, 9 * cc, 256], whole = gauss(c, 0, 1);
    return halves(c, 0, 1, whole, Math.max(whole * 1e-10, polygon * 1e-12), 0) * scale;
  }

  /**
   * @param {number[]} c the polynomial, lowest coefficient first @param {number} u0
   * @param {number} u1 @param {number} whole the integral from u0 to u1 by one rule
   * @param {number} tolerance @param {number} depth @returns {number}
   */
  function halves(c, u0, u1, whole, tolerance, depth) {
    var middle = (u0 + u1) / 2, left = gauss(c, u0, middle), right = gauss(c, middle, u1);
    var off = left + right - whole;
    if (--c[5] <= 0 || depth >= 30 || !((off < 0 ? -off : off) > tolerance)) {
      return left + right;
    }
    var front = halves(c, u0, middle, left, tolerance, depth + 1);
    return front + halves(c, middle, u1, right, tolerance, depth + 1);
  }

  // Gauss-Legendre quadrature of the root of c on u0 to u1, its nodes written out on locals once
  // a side of the middle: a call or an outer name costs the engine more than the arithmetic. At
  // a cusp rounding may leave the square below 0: the speed there is 0.
  /** @param {number[]} c @param {number} u0 @param {number} u1 */
  function gauss(c, u0, u1) {
    var c0 = c[0], c1 = c[1], c2 = c[2], c3 = c[3], c4 = c[4], sqrt = Math.sqrt;
    var h = (u1 - u0) / 2, m = (u0 + u1) / 2, sum = 0, u, q;
    for (var side = -h; ; side = h) {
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
      if (side === h) {
        return sum * h;  // both sides taken (or, on no width at all, one: the integral is 0)
      }
    }
  }

  // A value's component i; a missing or NaN one counts as 0.
  /** @param {any[]} v @param {number} i */
  function component(v, i) {
    var x = v[i];
    return (typeof x === "number" && x === x) ? x : 0;
  }

  // Average speed of the segment k1 -> k2 for a side with n eases, in the host's units: per
  // dimension for several eases or a number; for an array with one ease, along the motion path
  // for a position, 255 per unit for a colour (components run 0 to 1), straight otherwise. Null
  // where there is no average; false where the host refused a read (reads.refusal says why): a
  // failure to tell, not a segment to ease at raw speeds.
  /**
   * @param {PropertyReads} reads @param {number} k1 @param {number} k2 @param {number} n
   * @returns {AverageList}
   */
  function segAvg(reads, k1, k2, n) {
    if (k1 < 1 || k2 > reads.numKeys) {
      return null;
    }
    // Each time and value is asked once, a refusal kept as null; written out (a call costs the
    // engine more), the length tested first: past it the engine searches the prototypes.
    var times = reads.times, values = reads.values, t1, t2, a, b;
    if (k2 < times.length) {
      t2 = times[k2];
    }
    if (typeof t2 === "undefined") {
      try {
        t2 = reads.prop.keyTime(k2);
      } catch (e) {
        t2 = null;
        noteRefusal(reads, e);
      }
      times[k2] = t2;
    }
    if (k1 < times.length) {
      t1 = times[k1];
    }
    if (typeof t1 === "undefined") {
      try {
        t1 = reads.prop.keyTime(k1);
      } catch (e) {
        t1 = null;
        noteRefusal(reads, e);
      }
      times[k1] = t1;
    }
    if (t1 === null || t2 === null) {
      return false;
    }
    // Key times fall as the index rises on a time-reversed layer; a segment still runs from its
    // first key to its second.
    var dt = t2 > t1 ? t2 - t1 : t1 - t2;
    if (!(dt > 0)) {
      return null;
    }
    if (k1 < values.length) {
      a = values[k1];
    }
    if (typeof a === "undefined") {
      try {
        a = reads.prop.keyValue(k1);
      } catch (e) {
        a = null;
        noteRefusal(reads, e);
      }
      values[k1] = a;
    }
    if (a === null) {
      return false;
    }
    if (k2 < values.length) {
      b = values[k2];
    }
    if (typeof b === "undefined") {
      try {
        b = reads.prop.keyValue(k2);
      } catch (e) {
        b = null;
        noteRefusal(reads, e);
      }
      values[k2] = b;
    }
    if (b === null) {
      return false;
    }
    if (typeof a === "number" && typeof b === "number") {
      return [(b - a) / dt];
    }
    return a instanceof Array && b instanceof Array ? arrayAverage(reads, k1, k2, n, a, b, dt) :
        null;
  }

  // segAvg's measure between array values, dt apart.
  /**
   * @param {PropertyReads} reads @param {number} k1 @param {number} k2 @param {number} n
   * @param {any[]} a @param {any[]} b @param {number} dt @returns {AverageList}
   */
  function arrayAverage(reads, k1, k2, n, a, b, dt) {
    var i, avg = [];
    if (n > 1) {
      for (i = 0; i < n; i++) {
        avg.push((component(b, i) - component(a, i)) / dt);
      }
      return avg;
    }
    var type = valueTypeOf(reads);
    if (type === false) {
      return false;
    }
    if (type === SPATIAL_2D || type === SPATIAL_3D) {
      var outTan = tangent(reads, k1, true), inTan = tangent(reads, k2, false);
      if (outTan === null || inTan === null) {
        return false;
      }
      if (!(outTan instanceof Array) || !(inTan instanceof Array)) {
        return null;
      }
      return [pathLength(a, outTan, inTan, b) / dt];
    }
    var sum = 0;
    for (i = 0; i < a.length; i++) {
      var d = component(b, i) - component(a, i);
      sum += d * d;
    }
    return [Math.sqrt(sum) * (type === COLOR ? 255 : 1) / dt];
  }

  // A host key side's eases as stored entries (see EaseEntry).
  /** @param {KeyframeEase[]} arr @param {AverageList} avg @returns {EaseEntry[]} */
  function pack(arr, avg) {
    var entries = [];
    for (var i = 0; i < arr.length; i++) {
      var av = avg ? avg[Math.min(i, avg.length - 1)] : 0;
      var speed = arr[i].speed, influence = arr[i].influence;
      entries.push({ n: (Math.abs(av) > 1e-9) ? speed / av : null, s: speed, f: influence });
    }
    return entries;
  }

  // The n host eases of a stored side, made once per property (each new ease and each influence
  // set is a call into the host), influences kept to what the host takes; speeds() rewrites the
  // speeds per key. One entry per ease serves as it stands; any other count uses the first.
  /** @param {EaseEntry[]} src @param {number} n @returns {KeyframeEase[]} */
  function hostEases(src, n) {
    var eases = [], each = src.length === n;
    for (var i = 0; i < n; i++) {
      var f = (each ? src[i] : src[0]).f;
      eases[i] = new KeyframeEase(0, f > 100 ? 100 : (f < 0.1 ? 0.1 : f));
    }
    return eases;
  }

  // The stored side's speeds rescaled onto its host eases for one key's segment.
  /**
   * @param {KeyframeEase[]} eases @param {EaseEntry[]} src @param {AverageList} avg
   * @returns {KeyframeEase[]}
   */
  function speeds(eases, src, avg) {
    var n = eases.length, last = avg ? avg.length - 1 : 0, each = src.length === n;
    for (var i = 0; i < n; i++) {
      var e = each ? src[i] : src[0], speed = e.s;
      if (e.n !== null && avg) {
        speed = e.n * avg[i < last ? i : last];
        if (speed - speed !== 0) {
          speed = e.s;  // a ratio too large for this average: no speed the host could set
        }
      }
      eases[i].speed = speed;
    }
    return eases;
  }

  // Sets both types of a key; tells whether the host took them (a refusal leaves them).
  /**
   * @param {Property} p @param {number} key @param {any} inType @param {any} outType
   * @returns {boolean}
   */
  function typesSet(p, key, inType, outType) {
    try {
      p.setInterpolationTypeAtKey(key, inType, outType);
      progress.touched = true;
      return true;
    } catch (e) {
      return false;
    }
  }

  // Whether a key is continuous; null where the host refuses to tell.
  /** @param {Property} p @param {number} key @returns {boolean | null} */
  function continuity(p, key) {
    try {
      return p.keyTemporalContinuous(key);
    } catch (e) {
      return null;
    }
  }
  // Whether a key is still auto-Bezier after the call to end it was refused; a refused read
  // counts as yes (nothing shows the pasted ease lasts).
  /** @param {Property} p @param {number} key @returns {boolean} */
  function stillAutoBezier(p, key) {
    try {
      return p.keyTemporalAutoBezier(key);
    } catch (e) {
      return true;
    }
  }

  // Whether a key's eases read back as set (the setter may take more or fewer than the getters
  // give: compared entry by entry, the last repeated); a refused read counts as no.
  /**
   * @param {Property} p @param {number} key @param {KeyframeEase[]} easeIn
   * @param {KeyframeEase[]} easeOut @returns {boolean}
   */
  function easesHeld(p, key, easeIn, easeOut) {
    try {
      return !unequal(easeIn, p.keyInTemporalEase(key)) &&
          !unequal(easeOut, p.keyOutTemporalEase(key));
    } catch (e) {
      return false;
    }
  }

  // A side's host eases at n entries, the last repeated or the list cut; the same objects serve
  // again, since each new host ease is a call into the host.
  /** @param {KeyframeEase[]} eases @param {number} n @returns {any} 1 to 3 for the setter */
  function fitted(eases, n) {
    var list = [], last = eases.length - 1;
    for (var i = 0; i < n; i++) {
      list[i] = eases[i < last ? i : last];
    }
    return list;
  }

  // Sets both sides' eases of a key; tells whether the host took them. Some hosts' setter wants
  // another count of eases than their getters give (3 on a two-number Position or Scale): until
  // the property has taken a set, a refused one is given again at each other count the host may
  // want (the value's dimensions, 1, 3), and the count taken serves its later keys. The refusal's
  // words are not read: the host words them in the user's language.
  /**
   * @param {PropertyReads} reads @param {number} key @param {any} easeIn @param {any} easeOut
   * @returns {boolean}
   */
  function easesSet(reads, key, easeIn, easeOut) {
    var p = reads.prop, n = reads.setterCount;
    if (n > 0) {
      easeIn = fitted(easeIn, n);
      easeOut = fitted(easeOut, n);
    }
    try {
      p.setTemporalEaseAtKey(key, easeIn, easeOut);
      reads.setterCountKnown = true;
      progress.touched = true;
      return true;
    } catch (e) {
      if (reads.setterCountKnown || reads.setterCountsTried) {
        return false;  // refused for another reason (a property that takes no Bezier, say)
      }
    }
    reads.setterCountsTried = true;
    var value = storedValue(reads, key);
    var counts = [value instanceof Array ? value.length : 1, 1, 3], tried = [easeIn.length];
    for (var i = 0; i < counts.length; i++) {
      var c = counts[i], again = c >= 1 && c <= 3;
      for (var j = 0; j < tried.length; j++) {
        again = again && tried[j] !== c;
      }
      if (!again) {
        continue;
      }
      tried.push(c);
      try {
        p.setTemporalEaseAtKey(key, fitted(easeIn, c), fitted(easeOut, c));
        reads.setterCount = c;
        reads.setterCountKnown = true;
        progress.touched = true;
        return true;
      } catch (e) {
        // not this count either
      }
    }
    return false;
  }

  // A key's value through the property's reads (segAvg fills them too).
  /** @param {PropertyReads} reads @param {number} k @returns {any} */
  function storedValue(reads, k) {
    var v = k < reads.values.length ? reads.values[k] : undefined;
    if (typeof v === "undefined") {
      v = reads.values[k] = keyValue(reads, k);
    }
    return v;
  }

  // Makes the roving keys a paste sets ordinary where they stand, before the property is
  // measured: a roving key's ease does not hold, and the host moves it in time with its
  // neighbours. Only a position's inner keys rove. Gives, by position, the keys left roving
  // (their ease cannot land); a key whose roving the host would not tell is marked in unread.
  /**
   * @param {PropertyReads} reads @param {number[]} keys
   * @param {boolean} curves whether only the keys of adjacent pairs are set
   * @param {boolean[]} unread @returns {boolean[]}
   */
  function stopRoving(reads, keys, curves, unread) {
    /** @type {boolean[]} */
    var left = [];
    var p = reads.prop, last = reads.numKeys;
    if (last < 3 || easeCount(reads, keys[0], true) !== 1 ||
        !(storedValue(reads, keys[0]) instanceof Array)) {
      return left;
    }
    var type = valueTypeOf(reads);
    if (type !== SPATIAL_2D && type !== SPATIAL_3D) {
      return left;
    }
    for (var i = 0; i < keys.length; i++) {
      var k = keys[i];
      var set = !curves || keys[i + 1] === k + 1 || (i > 0 && keys[i - 1] === k - 1);
      if (!set || k <= 1 || k >= last) {
        continue;
      }
      var roving = false;
      try {
        roving = p.keyRoving(k);
      } catch (e) {
        unread[i] = true;
        noteRefusal(reads, e);
      }
      if (roving) {
        try {
          p.setRovingAtKey(k, false);
          progress.changed = true;
        } catch (e) {
          left[i] = true;
        }
      }
    }
    return left;
  }

  // A side's eases as the host reported them, an influence the setter does not take brought
  // within 0.1 to 100 at the same speed; a list needing no change is given back as it is.
  /** @param {KeyframeEase[]} eases @returns {KeyframeEase[]} */
  function heldEases(eases) {
    var held = eases;
    for (var i = 0; i < eases.length; i++) {
      var f = eases[i].influence;
      if (!(f >= 0.1 && f <= 100)) {
        if (held === eases) {
          held = eases.slice(0);
        }
        held[i] = new KeyframeEase(eases[i].speed, f > 100 ? 100 : 0.1);
      }
    }
    return held;
  }

  // Whether a key's eases give it two speeds in any dimension, beyond what rounding makes of one.
  /** @param {KeyframeEase[]} easeIn @param {KeyframeEase[]} easeOut @returns {boolean} */
  function unequal(easeIn, easeOut) {
    var lastIn = easeIn.length - 1, lastOut = easeOut.length - 1;
    for (var i = 0; i <= lastIn || i <= lastOut; i++) {
      var si = easeIn[i < lastIn ? i : lastIn].speed, so = easeOut[i < lastOut ? i : lastOut].speed;
      var d = si - so, m = si < 0 ? -si : si, mo = so < 0 ? -so : so;
      if ((d < 0 ? -d : d) > 1e-9 * (m > mo ? m : mo)) {
        return true;
      }
    }
    return false;
  }

  // A stored curve or key as a paste sets it on a property: its entries and types, and the host
  // eases of each side it sets (made by withEases; only their speeds change per key).
  /**
   * @typedef {{inE: EaseEntry[], outE: EaseEntry[], inT: any, outT: any, easeIn: KeyframeEase[],
   *     easeOut: KeyframeEase[], inUsed: boolean, outUsed: boolean}} PlannedSides
   */
  /** @param {any} src @returns {PlannedSides} */
  function plannedSides(src) {
    return { inE: src.inE, outE: src.outE, inT: src.inT, outT: src.outT, easeIn: [],
      easeOut: [], inUsed: false, outUsed: false };
  }

  // What a paste sets on a target's keys, by position in its sorted keys: each side's stored
  // sides and segment average (undefined where the key keeps it); the stored sides used; the
  // keys whose measuring the host refused; what the host said of the last pair of types.
  /**
   * @typedef {{inS: PlannedSides[], inAvg: AverageList[], outS: PlannedSides[],
   *     outAvg: AverageList[], sides: PlannedSides[], unread: boolean[], lastIn: any,
   *     lastOut: any, typesTaken: boolean, typesUntold: boolean}} PastePlan
   */
  /** @param {boolean[]} unread @returns {PastePlan} */
  function newPlan(unread) {
    return { inS: [], inAvg: [], outS: [], outAvg: [], sides: [], unread: unread, lastIn: {},
      lastOut: {}, typesTaken: false, typesUntold: false };
  }

  // The host eases of the sides a plan sets.
  /** @param {PastePlan} plan @param {number} nIn @param {number} nOut @returns {PastePlan} */
  function withEases(plan, nIn, nOut) {
    for (var i = 0; i < plan.sides.length; i++) {
      var sides = plan.sides[i];
      sides.easeIn = sides.inUsed ? hostEases(sides.inE, nIn) : [];
      sides.easeOut = sides.outUsed ? hostEases(sides.outE, nOut) : [];
    }
    return plan;
  }

  // The curve path: the copied curves in turn over the adjacent pairs, repeated as needed.
  /**
   * @param {PropertyReads} target @param {number[]} keys
   * @param {number} first the position of the first pair's first key
   * @param {any[]} segs @param {boolean[]} unread @returns {PastePlan}
   */
  function curvePlan(target, keys, first, segs, unread) {
    var nO = easeCount(target, keys[first], true), nI = easeCount(target, keys[first] + 1, false);
    var plan = newPlan(unread), outS = plan.outS, outAvg = plan.outAvg, inS = plan.inS;
    var inAvg = plan.inAvg, sides = plan.sides;
    for (var i = first, j = 0; i + 1 < keys.length; i++) {
      var a = keys[i];
      if (keys[i + 1] !== a + 1) {
        continue;
      }
      var s = j++ % segs.length, seg = s < sides.length ? sides[s] : plannedSides(segs[s]);
      sides[s] = seg;
      var avgO = segAvg(target, a, a + 1, nO);
      var avgI = nI === nO ? avgO : segAvg(target, a, a + 1, nI);
      if (avgO === false || avgI === false) {
        unread[i] = unread[i + 1] = true;
        continue;
      }
      seg.outUsed = seg.inUsed = true;
      outS[i] = seg;
      outAvg[i] = avgO;
      inS[i + 1] = seg;
      inAvg[i + 1] = avgI;
    }
    return withEases(plan, nI, nO);
  }

  // The single-key path: each selected key takes both stored sides, measured on its neighbours.
  /**
   * @param {PropertyReads} target @param {number[]} keys @param {any} src
   * @param {boolean[]} unread @returns {PastePlan}
   */
  function keyPlan(target, keys, src, unread) {
    var nIn = easeCount(target, keys[0], false), nOut = easeCount(target, keys[0], true);
    var plan = newPlan(unread), sides = plannedSides(src);
    plan.sides.push(sides);
    for (var i = 0; i < keys.length; i++) {
      var k = keys[i];
      var avgIn = k > 1 ? segAvg(target, k - 1, k, nIn) : null;
      var avgOut = k < target.numKeys ? segAvg(target, k, k + 1, nOut) : null;
      if (avgIn === false || avgOut === false) {
        unread[i] = true;
        continue;
      }
      if (k > 1) {
        sides.inUsed = true;
        plan.inS[i] = sides;
        plan.inAvg[i] = avgIn;
      }
      if (k < target.numKeys) {
        sides.outUsed = true;
        plan.outS[i] = sides;
        plan.outAvg[i] = avgOut;
      }
    }
    return withEases(plan, nIn, nOut);
  }

  // Pastes the record onto one target's selected keys, counting in told the keys not landed
  // whole. A key whose measuring the host refused is left as it is (its relative ease cannot be
  // known), the reason kept. So is a key that takes neither side: setting back what the getters
  // give would lose the ease a Linear or Hold side holds, which they do not show.
  /**
   * @param {PropertyReads} target @param {any} record @param {boolean} passThrough
   * @param {{notPasted: number, unreadReason: string}} told
   */
  function pasteOnto(target, record, passThrough, told) {
    var keys = sortedKeys(target), count = keys.length, first = 0;
    while (first + 1 < count && keys[first + 1] !== keys[first] + 1) {
      first++;
    }
    var curves = record.mode === "segs" && first + 1 < count;
    /** @type {boolean[]} */
    var unread = [];
    var stillRoving = stopRoving(target, keys, curves, unread);
    var plan = curves ? curvePlan(target, keys, first, record.segs, unread) :
        keyPlan(target, keys, record.mode === "key" ? record : record.segs[0], unread);
    // bezierPair: the host has said the property takes Bezier on both sides (pasteKey asks it of
    // each new pair of types). Lists are read within their lengths, as in segAvg.
    var inS = plan.inS, outS = plan.outS, bezierPair = false;
    for (var i = 0; i < count; i++) {
      if (bezierPair) {
        i = bezierRun(target, plan, i, keys, stillRoving, told);
        if (i === count) {
          break;
        }
      }
      if (i < unread.length && unread[i] === true) {
        told.notPasted++;
        told.unreadReason = told.unreadReason || target.refusal;
      } else if ((i < inS.length && inS[i]) || (i < outS.length && outS[i])) {
        if (!pasteKey(target, plan, i, keys[i], i < stillRoving.length && stillRoving[i] === true,
            passThrough)) {
          told.notPasted++;
        }
        bezierPair = !passThrough && plan.lastIn === BEZIER && plan.lastOut === BEZIER &&
            plan.typesTaken;
      }
    }
  }

  // Pastes the run of usual keys from position i on (both sides Bezier on a property that takes
  // the pair, not passed through) with pasteKey's calls for such keys, written out on locals:
  // the run holds nearly every key, and a call costs the engine more than the work. Counts in
  // told the keys not landed whole; gives the position after the run.
  /**
   * @param {PropertyReads} target @param {PastePlan} plan @param {number} i
   * @param {number[]} keys @param {boolean[]} roving the keys the host left roving, by position
   * @param {{notPasted: number, unreadReason: string}} told @returns {number}
   */
  function bezierRun(target, plan, i, keys, roving, told) {
    var p = target.prop, inS = plan.inS, outS = plan.outS, inAvg = plan.inAvg;
    var outAvg = plan.outAvg, unread = plan.unread, bezier = BEZIER;
    for (var inner = target.numKeys; i < keys.length; i++) {
      var sIn = i < inS.length ? inS[i] : null, sOut = i < outS.length ? outS[i] : null;
      if ((i < unread.length && unread[i] === true) || !(sIn && sOut && sIn.inT === bezier &&
          sOut.outT === bezier)) {
        return i;
      }
      var key = keys[i], landed = !(i < roving.length && roving[i] === true), touched = false;
      var autoBezierRefused = false, asideRefused = false;
      /** @type {any} */
      var easeIn = speeds(sIn.easeIn, sIn.inE, inAvg[i]);
      /** @type {any} */
      var easeOut = speeds(sOut.easeOut, sOut.outE, outAvg[i]);
      try {
        p.setTemporalAutoBezierAtKey(key, false);
        touched = true;
      } catch (e) {
        autoBezierRefused = true;
      }
      if (key > 1 && key < inner && unequal(easeIn, easeOut)) {
        try {
          p.setTemporalContinuousAtKey(key, false);
          touched = true;
        } catch (e) {
          asideRefused = true;
        }
      }
      try {
        p.setInterpolationTypeAtKey(key, bezier, bezier);
        touched = true;
      } catch (e) {
        landed = false;
      }
      progress.touched = progress.touched || touched;
      if (target.setterCount === 0 && target.setterCountKnown) {
        try {
          p.setTemporalEaseAtKey(key, easeIn, easeOut);
          progress.touched = true;
        } catch (e) {
          landed = false;  // refused for another reason than the count, as easesSet tells
        }
      } else {
        landed = easesSet(target, key, easeIn, easeOut) && landed;
      }
      if (asideRefused) {
        landed = landed && continuity(p, key) === false;
      }
      if (autoBezierRefused) {
        landed = landed && !stillAutoBezier(p, key) && easesHeld(p, key, easeIn, easeOut);
      }
      if (!landed) {
        told.notPasted++;
      }
    }
    return i;
  }

  // Pass-through: one speed through a key in every dimension (0 where the motion reverses).
  /** @param {KeyframeEase[]} easeIn @param {KeyframeEase[]} easeOut @returns {boolean} */
  function evened(easeIn, easeOut) {
    for (var i = 0; i < easeIn.length; i++) {
      var sIn = easeIn[i].speed, sOut = easeOut[i].speed;
      easeIn[i].speed = easeOut[i].speed = sIn * sOut > 0 ? (sIn + sOut) / 2 : 0;
    }
    return true;
  }

  // Pastes a key's planned sides; tells whether all landed. What the key keeps is read first.
  /**
   * @param {PropertyReads} target @param {PastePlan} plan
   * @param {number} i the key's position in the sorted keys @param {number} key
   * @param {boolean} roving whether the host left it roving: its ease cannot land
   * @param {boolean} passThrough @returns {boolean}
   */
  function pasteKey(target, plan, i, key, roving, passThrough) {
    var p = target.prop, sIn = plan.inS[i], sOut = plan.outS[i], pastedIn = !!sIn;
    var pastedOut = !!sOut;
    var inType = sIn ? sIn.inT : p.keyInInterpolationType(key);
    var outType = sOut ? sOut.outT : p.keyOutInterpolationType(key);
    var easeIn = sIn ? speeds(sIn.easeIn, sIn.inE, plan.inAvg[i]) :
        p.keyInTemporalEase(key);
    var easeOut = sOut ? speeds(sOut.easeOut, sOut.outE, plan.outAvg[i]) :
        p.keyOutTemporalEase(key);
    var through = passThrough && pastedIn && pastedOut && easeIn.length === easeOut.length &&
        evened(easeIn, easeOut);
    // Types are asked of the host when the pair changes; types it refused to judge did not land.
    if (inType !== plan.lastIn || outType !== plan.lastOut) {
      plan.lastIn = inType;
      plan.lastOut = outType;
      plan.typesTaken = verdict(target, inType).valid && verdict(target, outType).valid;
      plan.typesUntold = verdict(target, inType).refused ||
          (verdict(target, inType).valid && verdict(target, outType).refused);
    }
    // The types it ends with: the paste's where both are taken, else its own (read again, since
    // setting an ease may change them).
    var typesTaken = plan.typesTaken;
    if (!typesTaken) {
      inType = pastedIn ? p.keyInInterpolationType(key) : inType;
      outType = pastedOut ? p.keyOutInterpolationType(key) : outType;
    }
    var bothBezier = inType === BEZIER && outType === BEZIER;
    var endsBezier = inType === BEZIER || outType === BEZIER;
    // Setting the ease may turn a side that ends Linear Bezier, until its type is set again.
    var mayTurnBezier = (inType === LINEAR || outType === LINEAR) && linearStays !== true;
    // A kept side that is not Bezier holds an ease the getters do not show (a Linear side gives
    // the segment's speed at 16.67 %): it is read with the side turned Bezier for a moment, so
    // that handing it back keeps it. Where the other side is Bezier, the key ends Bezier on both.
    var revealIn = !pastedIn && inType !== BEZIER && verdict(target, BEZIER).valid;
    var revealOut = !pastedOut && outType !== BEZIER && verdict(target, BEZIER).valid;
    var revealBoth = (revealIn && (revealOut || outType === BEZIER)) ||
        (revealOut && inType === BEZIER);
    // Some hosts go on computing an auto-Bezier key's eases after one is set, while both sides
    // are Bezier (a Linear side counts while it may turn Bezier).
    var autoBezierRefused = (bothBezier || (endsBezier && mayTurnBezier) || revealBoth) &&
        !autoBezierOff(p, key);
    var revealed = (revealIn || revealOut) &&
        typesSet(p, key, revealIn ? BEZIER : inType, revealOut ? BEZIER : outType);
    if (revealed) {
      easeIn = revealIn ? p.keyInTemporalEase(key) : easeIn;
      easeOut = revealOut ? p.keyOutTemporalEase(key) : easeOut;
    }
    // What the host reports of a kept side may lie outside what its setter takes (0 on a side a
    // script turned Bezier, 104.626 in a real project): handed back within 0.1 to 100.
    easeIn = pastedIn ? easeIn : heldEases(easeIn);
    easeOut = pastedOut ? easeOut : heldEases(easeOut);
    var aside = endsBezier && key > 1 && key < target.numKeys && unequal(easeIn, easeOut) ?
        continuityAside(p, key, bothBezier, mayTurnBezier || (revealed && revealBoth)) : false;
    // Whether a side's type is known to be Linear as the ease is set, save by the types set first:
    // the key's own, or set so by the reveal, unless the reveal turned it Bezier.
    var inSure = !(revealed && revealIn) && (revealed || !typesTaken || !pastedIn);
    var outSure = !(revealed && revealOut) && (revealed || !typesTaken || !pastedOut);
    var landed = setSides(target, key, easeIn, easeOut, inType, outType, mayTurnBezier, inSure,
        outSure, typesTaken, revealed, !roving && !plan.typesUntold, aside === null);
    if (aside === true && !continuous(p, key)) {
      landed = false;  // refused by the host: the key ends not continuous, as it was not
    }
    // Where auto-Bezier could not be turned off, the host may still compute the key's eases in
    // place of the pasted ones, or have evened them as it took them.
    if (autoBezierRefused) {
      landed = landed && !(bothBezier && stillAutoBezier(p, key)) &&
          easesHeld(p, key, easeIn, easeOut);
    }
    if (through && !continuous(p, key)) {
      landed = landed && continuity(p, key) === true;  // refused: continuous only if it was
    }
    return landed;
  }

  // Turns a key's temporal auto-Bezier off; tells whether the host did.
  /** @param {Property} p @param {number} key @returns {boolean} */
  function autoBezierOff(p, key) {
    try {
      p.setTemporalAutoBezierAtKey(key, false);
      progress.touched = true;
      return true;
    } catch (e) {
      return false;  // the ease set next turns it off where the host does that
    }
  }

  // A continuous key passes one speed, and what a host makes of two is its own: a key to take
  // two on two Bezier sides is made not continuous first. One ending Linear is Bezier on both
  // for a moment where the ease set turns Linear sides Bezier: its continuity is set aside, to
  // be given back (true) once its types are, unless the host refused to tell. Null: the host
  // refused; what the ease set makes of the continuity shows after it.
  /**
   * @param {Property} p @param {number} key @param {boolean} bothBezier
   * @param {boolean} mayTurnBezier @returns {boolean | null}
   */
  function continuityAside(p, key, bothBezier, mayTurnBezier) {
    var was = bothBezier ? false : (mayTurnBezier ? continuity(p, key) : false);
    if (!bothBezier && was === false) {
      return false;
    }
    try {
      p.setTemporalContinuousAtKey(key, false);
      progress.touched = true;
      return was === true;
    } catch (e) {
      return null;
    }
  }

  // Makes a key continuous; tells whether the host did (a refusal leaves it as it is).
  /** @param {Property} p @param {number} key @returns {boolean} */
  function continuous(p, key) {
    try {
      p.setTemporalContinuousAtKey(key, true);
      progress.touched = true;
      return true;
    } catch (e) {
      return false;
    }
  }

  // Sets a key's types and eases; tells whether the host took all. A side the types turn Bezier
  // may take the host's automatic ease, replacing one set before, so the types go first where a
  // side ends Bezier; after the ease where both end Linear or Hold, or the ease may have turned a
  // Linear side Bezier.
  /**
   * @param {PropertyReads} target @param {number} key @param {KeyframeEase[]} easeIn
   * @param {KeyframeEase[]} easeOut @param {any} inType @param {any} outType
   * @param {boolean} mayTurnBezier
   * @param {boolean} inSure the in type is as the ease is set, save by the types set first
   * @param {boolean} outSure
   * @param {boolean} typesTaken the property takes the paste's types
   * @param {boolean} revealed a kept side was turned Bezier to read its ease, set back after it
   * @param {boolean} landed all before landed
   * @param {boolean} asideRefused the host refused to set the continuity aside
   * @returns {boolean}
   */
  function setSides(target, key, easeIn, easeOut, inType, outType, mayTurnBezier, inSure,
      outSure, typesTaken, revealed, landed, asideRefused) {
    var p = target.prop, endsBezier = inType === BEZIER || outType === BEZIER;
    var typesFirst = !revealed && typesTaken && endsBezier && typesSet(p, key, inType, outType);
    landed = landed && (!(typesTaken && endsBezier) || typesFirst || revealed);
    var pasted = easesSet(target, key, easeIn, easeOut);
    landed = landed && pasted;
    // A key still continuous keeps one speed through it, or two where it shows one: not the
    // paste's (a host that ends the continuity as it takes two speeds leaves them as pasted).
    if (asideRefused) {
      landed = landed && continuity(p, key) === false;
    }
    // The first key known to have a Linear side as its ease is set shows what this host does
    // with it: one question a run. The side was Linear if the paste set it so, or it is the key's.
    if (pasted && mayTurnBezier && typeof linearStays === "undefined") {
      var inWas = inType === LINEAR && (typesFirst || inSure);
      var outWas = outType === LINEAR && (typesFirst || outSure);
      if (inWas || outWas) {
        linearStays = (inWas ? p.keyInInterpolationType(key) :
            p.keyOutInterpolationType(key)) === LINEAR;
        mayTurnBezier = !linearStays;
      }
    }
    if ((typesTaken && !endsBezier) || (pasted && mayTurnBezier) || revealed) {
      landed = typesSet(p, key, inType, outType) && landed;
    }
    return landed;
  }

  // A global pattern ending in an empty alternative: exec from lastIndex (ES3's, missing from
  // the declarations) matches there and nowhere further on, giving "" where the rest fails.
  /** @typedef {{lastIndex: number, exec: (text: string) => RegExpExecArray}} Anchored */
  /** @typedef {{text: string, pos: number, number: Anchored}} Cursor */

  // Reads the stored clipboard text as a data literal, never running it (any script can write
  // that setting), and checks it has a shape Copy Ease writes; anything else throws the words to
  // show. Copy Ease's own layout takes a quick path; the general reader scans on locals with few
  // calls, since a call costs the engine more than a character's test.
  /** @param {string} text @returns {any} */
  function readRecord(text) {
    var record = readCopied(text);
    if (record) {
      return record;
    }
    var number = /** @type {any} */ (/-?(?:\d+(?:\.\d+)?|\.\d+)(?:[eE][+-]?\d+)?|/g);
    /** @type {Cursor} */
    var at = { text: text, pos: 0, number: number };
    record = readValue(at);
    if (skipSpace(text, at.pos) < text.length || !isClipboardRecord(record)) {
      damaged();
    }
    return record;
  }

  // The record in the very layout Copy Ease writes, one match a curve; null for any other text,
  // which the general reader then reads from the start, so that values and refusals are its
  // own. Members are added in the order it adds them; +text is Number(text).
  /** @param {string} text @returns {any} */
  function readCopied(text) {
    var key = text.lastIndexOf("({mode:\"key\", ", 0) === 0, from = key ? 14 : 21, segs = [];
    var names = key ? ["inE", "outE", "inT", "outT"] : ["outE", "inE", "outT", "inT"];
    // Every list has the first's count of entries (the eases of the copied property, 1 to 3).
    var count = text.substring(from, text.indexOf("]", from)).split("{n:").length - 1;
    // A text that differs at its end would be matched nearly whole before it fails.
    if ((!key && text.lastIndexOf("({mode:\"segs\", segs:[", 0) !== 0) || !count || count > 3 ||
        text.substring(text.length - 2) !== "})") {
      return null;
    }
    // A number's pattern that backtracks little where the match fails.
    var num = "(-?(?:\\d+(?:\\.\\d+)?|\\.\\d+)(?:[eE][+-]?\\d+)?)";
    var entry = "\\{n:(null|" + num.substring(1) + ", s:" + num + ", f:" + num + "\\}";
    var list = ":\\[" + entry;
    for (var i = 1; i < count; i++) {
      list += ", " + entry;
    }
    list += "\\], ";
    /** @type {Anchored} */
    var curve = /** @type {any} */ (new RegExp((key ? "" : "\\{") + names[0] + list + names[1] +
        list + names[2] + ":" + num + ", " + names[3] + ":" + num +
        (key ? "\\}\\)$|" : "\\}(, |\\]\\}\\)$)|"), "g"));
    curve.lastIndex = from;
    var last = 6 * count + 1;  // the types' match, after both lists' entries
    try {
      do {
        var m = curve.exec(text);
        /** @type {any[][]} */
        var lists = [[], []];
        if (!m[0]) {
          return null;
        }
        for (i = 1; i < last; i += 3) {
          var n = m[i] === "null" ? null : +m[i], s = +m[i + 1], f = +m[i + 2];
          // x - x is NaN for an infinite x, which the general reader refuses.
          if ((n !== null && n - n !== 0) || s - s !== 0 || f - f !== 0) {
            return null;
          }
          lists[i < last / 2 ? 0 : 1].push({ n: n, s: s, f: f });
        }
        /** @type {Object<string, any>} */
        var side = key ? { mode: "key" } : {};
        side[names[0]] = lists[0];
        side[names[1]] = lists[1];
        side[names[2]] = +m[last];
        side[names[3]] = +m[last + 1];
        if (key) {
          return side;
        }
        segs.push(side);
      } while (m[last + 2] === ", ");
    } catch (e) {
      return null;  // an exponent past the engine's bound: the general reader refuses it
    }
    return { mode: "segs", segs: segs };
  }

  /** @returns {never} */
  function damaged() {
    throw "The stored ease could not be read: its record is damaged. Copy the ease again " +
        "with Copy Ease, then paste.";
  }

  // The position of the first character at or after pos that is not white space.
  /** @param {string} text @param {number} pos */
  function skipSpace(text, pos) {
    var c;
    while ((c = text.charCodeAt(pos)) === 32 || c === 9 || c === 13 || c === 10) {
      pos++;
    }
    return pos;
  }

  // The end of the name that starts at pos, or pos where none does.
  /** @param {string} text @param {number} pos */
  function nameEnd(text, pos) {
    var c = text.charCodeAt(pos);
    if (!((c >= 97 && c <= 122) || (c >= 65 && c <= 90) || c === 95 || c === 36)) {
      return pos;
    }
    while (((c = text.charCodeAt(++pos)) >= 97 && c <= 122) || (c >= 65 && c <= 90) ||
        (c >= 48 && c <= 57) || c === 95 || c === 36) {
      // a letter, digit, underscore or dollar sign
    }
    return pos;
  }

  // One match of the number's pattern costs less than a test of each of its characters; where
  // the pattern takes a shorter number than the text spells ("7." or "7e"), the character left
  // is one no value may be followed by, so the text is refused all the same.
  /** @param {Cursor} at */
  function readNumber(at) {
    var pattern = at.number;
    pattern.lastIndex = at.pos;
    var spelt = pattern.exec(at.text)[0];
    if (!spelt) {
      damaged();
    }
    at.pos += spelt.length;
    // The engine refuses an exponent past its own bound outright, where it does not give
    // Infinity or 0.
    try {
      return Number(spelt);
    } catch (e) {
      return damaged();
    }
  }

  // Collects the pieces between escapes and joins them once, so a long string costs its length.
  /** @param {Cursor} at */
  function readString(at) {
    var text = at.text, quote = text.charAt(at.pos), pos = at.pos + 1, start = pos, parts = [];
    var close = text.indexOf(quote, pos), slash = text.indexOf("\\", pos);
    if (close >= 0 && (slash < 0 || slash > close)) {
      at.pos = close + 1;
      return text.substring(pos, close);  // no escape: the common case, at the engine's speed
    }
    for (var len = text.length; pos < len;) {
      var c = text.charAt(pos);
      if (c === quote) {
        parts.push(text.substring(start, pos));
        at.pos = pos + 1;
        return parts.join("");
      }
      if (c !== "\\") {
        pos++;
        continue;
      }
      parts.push(text.substring(start, pos));
      if (pos + 1 >= len) {
        damaged();
      }
      var e = text.charAt(pos + 1);
      pos += 2;
      var width = e === "u" ? 4 : (e === "x" ? 2 : 0), hex = text.substring(pos, pos + width);
      if (width > 0 && hex.length === width && /^[0-9A-Fa-f]+$/.test(hex)) {
        parts.push(String.fromCharCode(parseInt(hex, 16)));
        pos += width;
      } else {
        var i = "nrtbfv".indexOf(e);
        parts.push(i < 0 ? e : "\n\r\t\b\f\x0B".charAt(i));
      }
      start = pos;
    }
    return damaged();
  }

  /** @param {Cursor} at */
  function readObject(at) {
    /** @type {Object<string, any>} */
    var obj = {};
    var text = at.text, pos = skipSpace(text, at.pos + 1), c = text.charAt(pos), name, end;
    if (c === "}") {
      at.pos = pos + 1;
      return obj;
    }
    for (;;) {
      if (c === "\"" || c === "'") {
        at.pos = pos;
        name = readString(at);
        pos = at.pos;
      } else if ((end = nameEnd(text, pos)) > pos) {
        name = text.substring(pos, end);
        pos = end;
      } else {
        return damaged();
      }
      // Assigning this name would change the object's prototype instead of adding a field.
      pos = skipSpace(text, pos);
      if (name === "__proto__" || text.charAt(pos) !== ":") {
        damaged();
      }
      at.pos = pos + 1;
      obj[name] = readValue(at);
      pos = skipSpace(text, at.pos);
      c = text.charAt(pos);
      if (c === "}") {
        at.pos = pos + 1;
        return obj;
      }
      if (c !== ",") {
        damaged();
      }
      c = text.charAt(pos = skipSpace(text, pos + 1));
    }
  }

  /** @param {Cursor} at */
  function readArray(at) {
    /** @type {any[]} */
    var list = [];
    var text = at.text, pos = skipSpace(text, at.pos + 1);
    if (text.charAt(pos) === "]") {
      at.pos = pos + 1;
      return list;
    }
    for (;;) {
      at.pos = pos;
      list.push(readValue(at));
      pos = skipSpace(text, at.pos);
      var c = text.charAt(pos++);
      if (c === "]") {
        at.pos = pos;
        return list;
      }
      if (c !== ",") {
        damaged();
      }
    }
  }

  /** @param {Cursor} at @returns {any} */
  function readValue(at) {
    var text = at.text, pos = skipSpace(text, at.pos), c = text.charAt(pos);
    at.pos = pos;
    if ((c >= "0" && c <= "9") || c === "-" || c === ".") {
      return readNumber(at);
    }
    if (c === "{") {
      return readObject(at);
    }
    if (c === "[") {
      return readArray(at);
    }
    if (c === "\"" || c === "'") {
      return readString(at);
    }
    if (c === "(") {
      at.pos = pos + 1;
      var inner = readValue(at);
      pos = skipSpace(text, at.pos);
      if (text.charAt(pos) !== ")") {
        damaged();
      }
      at.pos = pos + 1;
      return inner;
    }
    var end = nameEnd(text, pos), word = text.substring(pos, end);
    at.pos = end;
    if (word === "null") {
      return null;
    }
    if (word === "true" || word === "false") {
      return word === "true";
    }
    return damaged();
  }

  // Whether a value read is one of the two record shapes Copy Ease writes, by own members:
  // has is Object.prototype.hasOwnProperty, looked up once.
  /** @param {any} v */
  function isRecord(v) {
    return v !== null && typeof v === "object" && !(v instanceof Array);
  }
  // An ease list as Copy Ease writes it (x - x is NaN for an infinite x).
  /** @param {any} v @param {Function} has */
  function isEaseList(v, has) {
    if (!(v instanceof Array) || v.length === 0) {
      return false;
    }
    for (var i = 0; i < v.length; i++) {
      var e = v[i];
      if (!isRecord(e) || !has.call(e, "n") || !has.call(e, "s") || !has.call(e, "f")) {
        return false;
      }
      var n = e.n, s = e.s, f = e.f;
      if (!(n === null || (typeof n === "number" && n - n === 0)) || typeof s !== "number" ||
          s - s !== 0 || typeof f !== "number" || f - f !== 0) {
        return false;
      }
    }
    return true;
  }
  // Both sides of a segment or of a key: two ease lists and two interpolation types.
  /** @param {any} v @param {Function} has */
  function hasSides(v, has) {
    return isRecord(v) && has.call(v, "outE") && has.call(v, "inE") && has.call(v, "outT") &&
        has.call(v, "inT") && isEaseList(v.outE, has) && isEaseList(v.inE, has);
  }
  /** @param {any} v */
  function isClipboardRecord(v) {
    var has = Object.prototype.hasOwnProperty;
    if (!isRecord(v) || !has.call(v, "mode")) {
      return false;
    }
    if (v.mode === "key") {
      return hasSides(v, has);
    }
    var segs = v.segs;
    if (v.mode !== "segs" || !has.call(v, "segs") || !(segs instanceof Array) ||
        segs.length === 0) {
      return false;
    }
    for (var i = 0; i < segs.length; i++) {
      if (!hasSides(segs[i], has)) {
        return false;
      }
    }
    return true;
  }

  // The speed of the motion through inner key k along its path, from the values just before and
  // after it: a roving key has no ease of its own (the host reports speed 0 at influence 0) and
  // moves at the speed its run gives it. Null where that is not finite, false where the host
  // refuses the values.
  /** @param {PropertyReads} reads @param {number} k @returns {number | null | false} */
  function speedThrough(reads, k) {
    var p = reads.prop;
    try {
      var t = p.keyTime(k), before = p.keyTime(k - 1), after = p.keyTime(k + 1);
      var gap = Math.min(Math.abs(t - before), Math.abs(after - t));
      var h = gap / 1000, a = p.valueAtTime(t - h, false), b = p.valueAtTime(t + h, false);
      var sum = 0;
      for (var i = 0; i < a.length; i++) {
        sum += (b[i] - a[i]) * (b[i] - a[i]);
      }
      var speed = Math.sqrt(sum) / (2 * h);
      return isFinite(speed) ? speed : null;
    } catch (e) {
      noteRefusal(reads, e);
      return false;  // refused: the motion there cannot be measured
    }
  }

  // A roving key's side is stored as the motion's speed through it at the host's own influence
  // of 16.67 %, so that a paste keeps the motion going; where that speed cannot be measured it
  // is stored as reported, standing still, and counted in still.
  /**
   * @param {PropertyReads} reads @param {number} k @param {KeyframeEase[]} eases
   * @param {{count: number}} still
   * @returns {KeyframeEase[] | null} null where the host would not tell whether the key roves
   */
  function asMoving(reads, k, eases, still) {
    if (eases.length !== 1 || !(eases[0].influence < 0.1) || eases[0].speed !== 0 || k <= 1 ||
        k >= reads.numKeys) {
      return eases;
    }
    var type = valueTypeOf(reads);
    if (type !== SPATIAL_2D && type !== SPATIAL_3D) {
      return eases;
    }
    var roving;
    try {
      roving = reads.prop.keyRoving(k);
    } catch (e) {
      noteRefusal(reads, e);
      return null;  // refused: the curve cannot be measured
    }
    var speed = roving ? speedThrough(reads, k) : null;
    if (speed === false) {
      return null;
    }
    if (roving && speed === null) {
      still.count++;
    }
    return speed === null ? eases : /** @type {any} */ ([{ speed: speed, influence: 100 / 6 }]);
  }

  // Copy Ease: the curves between adjacent selected keys of the first target, or one key's ease.
  /** @param {PropertyReads[]} targets */
  function copyEase(targets) {
    var reads = targets[0], source = reads.prop, picks = sortedKeys(reads), segs = [];
    // A curve whose measuring the host refused is not stored (its ease relative to its average
    // is unknown); the user is told which. Where every one was, nothing is copied.
    /** @type {string[]} */
    var unreadCurves = [];
    var pairs = 0;
    var still = { count: 0 };
    for (var si = 0; si + 1 < picks.length; si++) {
      var ka = picks[si], kb = picks[si + 1];
      if (kb !== ka + 1) {
        continue;
      }
      pairs++;
      var leaving = asMoving(reads, ka, source.keyOutTemporalEase(ka), still);
      var arriving = asMoving(reads, kb, source.keyInTemporalEase(kb), still);
      if (leaving === null || arriving === null) {
        unreadCurves.push(ka + " to " + kb);
        continue;
      }
      var leaveAvg = segAvg(reads, ka, kb, leaving.length);
      var arriveAvg = arriving.length === leaving.length ? leaveAvg :
          segAvg(reads, ka, kb, arriving.length);
      if (leaveAvg === false || arriveAvg === false) {
        unreadCurves.push(ka + " to " + kb);
        continue;
      }
      segs.push({
        outE: pack(leaving, leaveAvg),
        inE: pack(arriving, arriveAvg),
        outT: source.keyOutInterpolationType(ka),
        inT: source.keyInInterpolationType(kb)
      });
    }
    var copied;
    if (segs.length > 0) {
      copied = { mode: "segs", segs: segs };
    } else if (pairs > 0) {
      throw reads.refusalError;  // worded as any refusal that ends a command
    } else {
      var kk = picks[0];
      var ins = asMoving(reads, kk, source.keyInTemporalEase(kk), still);
      var outs = asMoving(reads, kk, source.keyOutTemporalEase(kk), still);
      var inAvg = ins === null ? false : segAvg(reads, kk - 1, kk, ins.length);
      var outAvg = outs === null ? false : segAvg(reads, kk, kk + 1, outs.length);
      if (ins === null || outs === null || inAvg === false || outAvg === false) {
        throw reads.refusalError;
      }
      copied = {
        mode: "key",
        inE: pack(ins, inAvg),
        outE: pack(outs, outAvg),
        inT: source.keyInInterpolationType(kk),
        outT: source.keyOutInterpolationType(kk)
      };
    }
    if (!saveRecord(copied.toSource())) {
      return;
    }
    writeLn("Ease copied: " + (segs.length > 0 ? segs.length + " curve(s)" : "1 keyframe"));
    if (still.count > 0) {
      writeLn("Copied standing still on " + still.count + " roving keyframe side(s): After " +
          "Effects did not give the motion's speed there.");
    }
    if (unreadCurves.length > 0) {
      writeLn("Not copied: the curve(s) from keyframe " + unreadCurves.join(", ") + ": " +
          reads.refusal);
    }
    return;
  }

  // Stores the copied record; tells whether the host kept it. The host may refuse a long record
  // as it is saved, or store it and refuse it only when read, so the copy counts once it reads
  // back whole. Otherwise the earlier clipboard is put back (an empty text where there was none:
  // a setting cannot be removed), so the next paste does what it would have done, and the user
  // is told why: past the host's documented limit of 1999 bytes, too many curves; else the
  // host's reason. The earlier record is read first: where that is refused, the command ends
  // with nothing stored, since storing could lose it.
  /** @param {string} text @returns {boolean} */
  function saveRecord(text) {
    var earlier = "", saved = false, refusal = "";
    if (app.settings.haveSetting(SECTION, KEY)) {
      earlier = app.settings.getSetting(SECTION, KEY);
    }
    try {
      app.settings.saveSetting(SECTION, KEY, text);
      saved = true;
      if (app.settings.getSetting(SECTION, KEY) !== text) {
        refusal = "it kept another text than the one given.";
      }
    } catch (e) {
      refusal = reasonOf(e);
    }
    if (refusal !== "") {
      var restored = !saved;
      if (saved) {
        try {
          app.settings.saveSetting(SECTION, KEY, earlier);
          restored = true;
        } catch (e) {
          restored = false;  // the record stays stored as the host kept it
        }
      }
      // Which record the host holds now: the earlier one, or what it kept of this copy.
      var holds = !restored ? " The ease copied before could not be put back: what After " +
          "Effects kept of this copy stays stored." :
          (earlier !== "" ? " The ease copied before is kept." : "");
      alert(text.length > 1999 ?
          "Too many curves to copy at once. Select fewer keyframes and copy again." +
              (restored ? "" : holds) :
          "After Effects did not keep the copied ease in its preferences: " + refusal + holds +
          " Choose Copy Ease again.", TITLE);
      return false;
    }
    return true;
  }

  // Paste Ease and Paste Ease Pass-through: the stored ease onto the selected keys of every target.
  // The clipboard is the first text under the settings keys this paste knows, newest first (KEY,
  // then any KEY_V: docs/clipboard-record.md, "A new record version"). An empty text is what a
  // refused copy leaves where there was no clipboard before.
  /** @param {PropertyReads[]} targets */
  function pasteEase(targets) {
    var recordKeys = [KEY], stored = "";
    for (var rk = 0; rk < recordKeys.length && stored === ""; rk++) {
      if (app.settings.haveSetting(SECTION, recordKeys[rk])) {
        stored = app.settings.getSetting(SECTION, recordKeys[rk]);
      }
    }
    if (stored === "") {
      alert("Nothing copied yet. Use Copy Ease first.", TITLE);
      return;
    }
    var record = readRecord(stored), passThrough = mode === "pastePT";
    // The Info lines' counts: keys not pasted, and the reason of the first refused read.
    var told = { notPasted: 0, unreadReason: "" };

    app.beginUndoGroup(passThrough ? "Paste Ease (Pass-through)" : "Paste Ease");
    try {
      for (var ti = 0; ti < targets.length; ti++) {
        pasteOnto(targets[ti], record, passThrough, told);
      }
      writeLn(passThrough ? "Ease pasted (pass-through)" : "Ease pasted");
      if (told.notPasted > 0) {
        writeLn("Ease not pasted on " + told.notPasted + " keyframe(s): After Effects refused it." +
            (told.unreadReason === "" ? "" : " It refused to read what measuring them needs: " +
                told.unreadReason));
      }
    } finally {
      endUndo();
    }
    undoClosed();
  }
}
