// Finds parts of the keyframe script by parsing it as the host's engine would (ECMAScript 3,
// with acorn), so that tests, the benchmark and the fuzz targets never cut the text by its layout
// nor spell again what the script spells.
//
// As a command:
//   node script_source.js SCRIPT.jsx function NAME OUT.js
//       writes the source text of the one function declaration named NAME (at any depth), with
//       the functions declared beside it that it calls, to OUT.js;
//   node script_source.js SCRIPT.jsx header OUT.h NAME...
//       writes a C++ header of the named string constants (KEY as test_support::script::kKey);
//   node script_source.js SCRIPT.jsx literal NAME
//       prints the value of the named constant, for shell and Python users;
//   node script_source.js SCRIPT.jsx record-keys
//       prints the clipboard record's settings keys, newest first, one a line.
"use strict";
const fs = require("fs");
const acorn = require("acorn");

function parseScript(text) {
  return acorn.parse(text, { ecmaVersion: 3, sourceType: "script", allowReserved: "never" });
}

// Every node of the tree, parents before their children.
function nodes(node, found = []) {
  found.push(node);
  for (const key of Object.keys(node)) {
    const children = Array.isArray(node[key]) ? node[key] : [node[key]];
    for (const child of children) {
      if (child && typeof child.type === "string") nodes(child, found);
    }
  }
  return found;
}

// The one node that matches; throws when there is none or more than one.
function only(ast, what, matches) {
  const found = nodes(ast).filter(matches);
  if (found.length !== 1) throw new Error(`the script has ${found.length} ${what}, not one`);
  return found[0];
}

// The source text of the one function declaration named name, with the declarations beside it
// (in the same function body) that it names, and those they name in turn, in the script's order:
// a function whose steps are functions of their own comes out whole.
function functionSource(text, name) {
  const ast = parseScript(text);
  const node = only(ast, `function declarations named ${name}`,
    (n) => n.type === "FunctionDeclaration" && n.id.name === name);
  const body = nodes(ast).find((n) => n.type === "BlockStatement" && n.body.includes(node));
  const siblings = new Map((body ? body.body : [node])
    .filter((n) => n.type === "FunctionDeclaration").map((n) => [n.id.name, n]));
  const wanted = new Set([name]);
  for (const pending = [node]; pending.length > 0;) {
    for (const n of nodes(pending.pop())) {
      if (n.type === "Identifier" && siblings.has(n.name) && !wanted.has(n.name)) {
        wanted.add(n.name);
        pending.push(siblings.get(n.name));
      }
    }
  }
  return [...siblings.values()].filter((n) => wanted.has(n.id.name))
    .map((n) => text.slice(n.start, n.end)).join("\n\n");
}

// The value of the one variable named name that is declared with a literal.
function literalValue(text, name) {
  const node = only(parseScript(text), `variables named ${name} holding a literal`,
    (n) => n.type === "VariableDeclarator" && n.id.name === name && n.init &&
      n.init.type === "Literal");
  return node.init.value;
}

// The settings keys of the clipboard record, newest first: KEY, the one Copy Ease writes, then
// every KEY_V<n> of an earlier version that paste still reads, in the order the script declares
// them.
function recordKeys(text) {
  const names = nodes(parseScript(text))
    .filter((n) => n.type === "VariableDeclarator" && /^KEY(_V\d+)?$/.test(n.id.name))
    .map((n) => n.id.name);
  return names.map((name) => literalValue(text, name));
}

// A C++ header holding the named string constants of the script, each as kName (SECTION as
// kSection) in namespace test_support::script, and the record's keys as kRecordKeys. The
// script's text is 7-bit ASCII, so a JSON string is a C++ string literal of the same value.
function constantsHeader(text, names) {
  const constants = names.map((name) => {
    const value = literalValue(text, name);
    if (typeof value !== "string") throw new Error(`${name} holds no string`);
    const cppName = "k" + name.charAt(0) + name.slice(1).toLowerCase();
    return `inline constexpr char ${cppName}[] = ${JSON.stringify(value)};\n`;
  });
  const keys = recordKeys(text).map((key) => JSON.stringify(key)).join(", ");
  return "// The keyframe script's constants, written from the script when the build runs.\n" +
    "#ifndef QUENVARLITH_SCRIPT_CONSTANTS_H\n#define QUENVARLITH_SCRIPT_CONSTANTS_H\n\n" +
    "namespace test_support::script {\n\n" + constants.join("") +
    "// The clipboard record's settings keys, newest first: the one Copy Ease writes, then those\n" +
    "// of earlier versions that paste still reads.\n" +
    `inline constexpr const char* kRecordKeys[] = {${keys}};\n` +
    "\n}  // namespace test_support::script\n\n#endif  // QUENVARLITH_SCRIPT_CONSTANTS_H\n";
}

module.exports = { parseScript, functionSource, literalValue, recordKeys, constantsHeader };

const usage = "usage: node script_source.js SCRIPT.jsx function NAME OUT.js\n" +
  "       node script_source.js SCRIPT.jsx header OUT.h NAME...\n" +
  "       node script_source.js SCRIPT.jsx literal NAME\n" +
  "       node script_source.js SCRIPT.jsx record-keys";

if (require.main === module) {
  const [script, verb, ...rest] = process.argv.slice(2);
  const enough = { function: 2, header: 2, literal: 1, "record-keys": 0 }[verb];
  if (enough === undefined || rest.length < enough) {
    console.error(usage);
    process.exit(2);
  }
  try {
    const text = fs.readFileSync(script, "latin1");
    if (verb === "function") {
      fs.writeFileSync(rest[1], functionSource(text, rest[0]) + "\n");
    } else if (verb === "header") {
      fs.writeFileSync(rest[0], constantsHeader(text, rest.slice(1)));
    } else if (verb === "literal") {
      process.stdout.write(String(literalValue(text, rest[0])) + "\n");
    } else {
      process.stdout.write(recordKeys(text).join("\n") + "\n");
    }
  } catch (e) {
    console.error(`script_source.js: ${script}: ${e.message}`);
    process.exit(1);
  }
}
