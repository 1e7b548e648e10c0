// Checks that the version in the script's alert title ("Brunavelkin v1.4") is the build's version,
// major and minor, so that a release cannot show users an older number.
//
// Usage: node check_title_version.js SCRIPT.jsx VERSION
"use strict";
const fs = require("fs");
const path = require("path");
const { literalValue } = require(path.join(__dirname, "..", "support", "script_source.js"));

const [script, version] = process.argv.slice(2);
if (!version) {
  console.error("usage: node check_title_version.js SCRIPT.jsx VERSION");
  process.exit(2);
}
const title = literalValue(fs.readFileSync(script, "latin1"), "TITLE");
const [major, minor] = version.split(".");
const expected = `v${major}.${minor}`;
const shown = / (v[0-9]+\.[0-9]+)$/.exec(String(title));
if (!shown || shown[1] !== expected) {
  console.error(`the script's title is "${title}", but the build's version is ${version}: ` +
    `the title must end in " ${expected}"`);
  process.exit(1);
}
console.log(`the title "${title}" shows the build's version ${version}`);
