// Finds parts of the keyframe script by parsing it as the host's engine would (ECMAScript 3,
// with acorn), so that tests and the benchmark never cut the text by its layout.
//
// As a command: node script_source.js SCRIPT.jsx FUNCTION OUT.js
// writes the source text of the one function declaration named FUNCTION (at any depth) to OUT.js.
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

// The source text of the one function declaration named name.
function functionSource(text, name) {
  const node = only(parseScript(text), `function declarations named ${name}`,
    (n) => n.type === "FunctionDeclaration" && n.id.name === name);
  return text.slice(node.start, node.end);
}

// The value of the one variable named name that is declared with a literal.
function literalValue(text, name) {
  const node = only(parseScript(text), `variables named ${name} holding a literal`,
    (n) => n.type === "VariableDeclarator" && n.id.name === name && n.init &&
      n.init.type === "Literal");
  return node.init.value;
}

module.exports = { parseScript, functionSource, literalValue };

if (require.main === module) {
  const [script, name, out] = process.argv.slice(2);
  if (!out) {
    console.error("usage: node script_source.js SCRIPT.jsx FUNCTION OUT.js");
    process.exit(2);
  }
  try {
    fs.writeFileSync(out, functionSource(fs.readFileSync(script, "latin1"), name) + "\n");
  } catch (e) {
    console.error(`script_source.js: ${script}: ${e.message}`);
    process.exit(1);
  }
}
