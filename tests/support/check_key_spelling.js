// Checks that the keyframe script is the only C++, Python, JavaScript or shell source that spells
// a settings key of the clipboard record (KEY, and the KEY_V<n> of earlier versions that paste
// still reads): every other user takes them from the script (script_source.js), so a new record
// version is one change of the script's constants. The record's document, scenario files and
// fuzz seeds may spell them, since they show stored texts as they are; the record's document
// must name every one on the key row of its "Where it is kept" table, so that each version the
// paste reads is written down, and CONTRIBUTING.md's "Reporting a fault" must ask for the record
// under the key Copy Ease writes.
//
// Usage: node check_key_spelling.js SOURCE_DIR
"use strict";
const fs = require("fs");
const path = require("path");
const { execFileSync } = require("child_process");
const { recordKeys } = require(path.join(__dirname, "script_source.js"));

const SCRIPT = "script/keyframes.jsx";
const RECORD_PAGE = "docs/clipboard-record.md";
const SOURCE_EXTENSIONS = /\.(c|cc|cpp|h|hpp|py|js|jsx|mjs|cjs|sh|bash)$/;
// A file without one of those endings is a source when its first line runs an interpreter.
const INTERPRETER_LINE = /^#!.*\b(sh|bash|python3?|node)\b/;

// Every file in the tree that is tracked or would be (new files count before they are added).
function projectFiles(top) {
  const listed = execFileSync("git", ["-C", top, "ls-files", "-z", "--cached", "--others",
    "--exclude-standard"], { encoding: "latin1", maxBuffer: 1 << 28 });
  return listed.split("\0").filter((file) => file !== "");
}

function isSource(top, file) {
  if (SOURCE_EXTENSIONS.test(file)) return true;
  if (path.extname(file) !== "") return false;
  let firstLine = "";
  try {
    firstLine = fs.readFileSync(path.join(top, file), "latin1").split("\n", 1)[0];
  } catch (e) {
    return false;  // listed by git but gone from the tree
  }
  return INTERPRETER_LINE.test(firstLine);
}

const [top] = process.argv.slice(2);
if (!top) {
  console.error("usage: node check_key_spelling.js SOURCE_DIR");
  process.exit(2);
}
const keys = recordKeys(fs.readFileSync(path.join(top, SCRIPT), "latin1"));
const spelled = [];
let sources = 0;
for (const file of projectFiles(top)) {
  if (file === SCRIPT || !isSource(top, file) || !fs.existsSync(path.join(top, file))) continue;
  sources++;
  fs.readFileSync(path.join(top, file), "latin1").split("\n").forEach((line, i) => {
    const found = keys.filter((key) => line.includes(key));
    if (found.length > 0) spelled.push(`${file}:${i + 1}: ${found.join(", ")}: ${line.trim()}`);
  });
}
const named = keys.map((key) => `"${key}"`).join(", ");
if (spelled.length > 0) {
  console.error(`a settings key of the record (${named}) is spelled outside ${SCRIPT}; take ` +
    `the keys from the script (test_support::script::kKey and kRecordKeys, or script_source.js ` +
    `literal KEY and record-keys):\n` + spelled.join("\n"));
  process.exit(1);
}
// The page's "Where it is kept" table names the key of every version on its key row.
const keyRow = fs.readFileSync(path.join(top, RECORD_PAGE), "latin1").split("\n")
  .find((line) => line.startsWith("| key |")) || "";
const unnamed = keys.filter((key) => !keyRow.includes("`" + key + "`"));
if (unnamed.length > 0) {
  console.error(`${RECORD_PAGE} does not describe the record version stored under ` +
    unnamed.map((key) => `"${key}"`).join(", ") + `: its key row ("| key | ...") names ` +
    `${keyRow === "" ? "no key, or is missing" : "only " + keyRow}`);
  process.exit(1);
}
// CONTRIBUTING asks a fault report for the stored record: under the key Copy Ease writes now.
const CONTRIBUTING = "CONTRIBUTING.md";
const report = (fs.readFileSync(path.join(top, CONTRIBUTING), "latin1")
  .split("\n## Reporting a fault\n")[1] || "").split("\n## ")[0];
if (!report.includes("`" + keys[0] + "`")) {
  console.error(`${CONTRIBUTING}'s "Reporting a fault" does not ask for the record under ` +
    `"${keys[0]}", the key Copy Ease writes` + (report === "" ? " (it has no such section)" : ""));
  process.exit(1);
}
console.log(`the record's settings keys (${named}) are spelled in ${SCRIPT} alone, of ` +
  `${sources} sources; ${RECORD_PAGE} names each where it says where the record is kept, and ` +
  `${CONTRIBUTING} asks a fault report for the record under "${keys[0]}"`);
