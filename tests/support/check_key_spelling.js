// Checks that the keyframe script is the only C++, Python, JavaScript or shell source that spells
// the settings key of the clipboard record: every other user takes it from the script
// (script_source.js), so a new key is one change. The record's document, scenario files and
// fuzz seeds may spell it, since they show stored texts as they are.
//
// Usage: node check_key_spelling.js SOURCE_DIR
"use strict";
const fs = require("fs");
const path = require("path");
const { execFileSync } = require("child_process");
const { literalValue } = require(path.join(__dirname, "script_source.js"));

const SCRIPT = "script/keyframes.jsx";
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
const key = literalValue(fs.readFileSync(path.join(top, SCRIPT), "latin1"), "KEY");
const spelled = [];
let sources = 0;
for (const file of projectFiles(top)) {
  if (file === SCRIPT || !isSource(top, file) || !fs.existsSync(path.join(top, file))) continue;
  sources++;
  fs.readFileSync(path.join(top, file), "latin1").split("\n").forEach((line, i) => {
    if (line.includes(key)) spelled.push(`${file}:${i + 1}: ${line.trim()}`);
  });
}
if (spelled.length > 0) {
  console.error(`the settings key "${key}" is spelled outside ${SCRIPT}; take it from the ` +
    `script (test_support::script::kKey, or script_source.js literal KEY):\n` + spelled.join("\n"));
  process.exit(1);
}
console.log(`the settings key "${key}" is spelled in ${SCRIPT} alone, of ${sources} sources`);
