// Type-checks the keyframe script against the host's scripting object model: the After Effects
// declarations of the npm package types-for-adobe (pinned in package-lock.json) for the oldest
// and the newest version it holds, each with its shared ExtendScript declarations. noLib: the
// script sees only what the host's engine has, so a misspelt host call or a newer built-in (JSON,
// Array.prototype.indexOf, ...) is an error. The papers given after the script must name that
// range as "After Effects OLDEST to NEWEST", so that what they tell users follows the check.
//
// Usage: node check_types.js NODE_MODULES SCRIPT.jsx [PAPER...]
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawnSync } = require("child_process");

const [modules, script, ...papers] = process.argv.slice(2);
if (!script) {
  console.error("usage: node check_types.js NODE_MODULES SCRIPT.jsx [PAPER...]");
  process.exit(2);
}
const declarations = path.join(modules, "types-for-adobe");
const byNumber = (a, b) => {
  const [x, y] = [a, b].map((version) => version.split(".").map(Number));
  return x[0] - y[0] || x[1] - y[1];
};
const versions = fs.readdirSync(path.join(declarations, "AfterEffects"))
  .filter((name) => /^\d+\.\d+$/.test(name)).sort(byNumber);
if (versions.length === 0) {
  console.error(`no After Effects declarations in ${declarations}`);
  process.exit(1);
}
const checked = [versions[0], versions[versions.length - 1]];

let failed = false;
const work = fs.mkdtempSync(path.join(os.tmpdir(), "script-types-"));
try {
  for (const version of checked) {
    const config = path.join(work, `tsconfig-${version}.json`);
    fs.writeFileSync(config, JSON.stringify({
      compilerOptions: {
        noLib: true, allowJs: true, checkJs: true, noEmit: true, strict: true, types: [],
      },
      files: [
        path.resolve(declarations, "shared", "global.d.ts"),
        path.resolve(declarations, "AfterEffects", version, "index.d.ts"),
        path.resolve(script),
      ],
    }));
    const done = spawnSync(process.execPath,
      [path.join(modules, "typescript", "bin", "tsc"), "-p", config], { encoding: "utf8" });
    if (done.status !== 0) {
      failed = true;
      console.error(`the script against After Effects ${version}:\n${done.stdout}${done.stderr}`);
    } else {
      console.log(`the script type-checks against the After Effects ${version} declarations`);
    }
  }
} finally {
  fs.rmSync(work, { recursive: true, force: true });
}

const range = `After Effects ${checked[0]} to ${checked[1]}`;
for (const paper of papers) {
  if (!fs.readFileSync(paper, "utf8").replace(/\s+/g, " ").includes(range)) {
    failed = true;
    console.error(`${paper} does not name the declarations the script is checked against, ` +
      `"${range}"`);
  }
}
process.exit(failed ? 1 : 0);
