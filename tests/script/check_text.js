// Checks the shape of the keyframe script text that the module hands to the host's engine:
// plain 7-bit ASCII with LF line ends, a leading empty line, valid ECMAScript 3 (the host's
// engine knows nothing newer), and exactly one top-level declaration, Quenvarlith_Run(mode),
// whose first statement declares the constants (the title, the settings section, the record's
// key and the keys of earlier record versions). Also catches the ES3 pitfalls a parser lets
// through: function declarations inside blocks, unparenthesised nested conditionals, and array
// holes or trailing commas.
//
// Usage: node check_text.js SCRIPT.jsx
"use strict";
const fs = require("fs");
const acorn = require("acorn");

const file = process.argv[2];
if (!file) {
  console.error("usage: node check_text.js SCRIPT.jsx");
  process.exit(2);
}
const bytes = fs.readFileSync(file);
const text = bytes.toString("latin1");
const problems = [];

function lineOf(offset) {
  return text.slice(0, offset).split("\n").length;
}

for (let i = 0; i < bytes.length; i++) {
  if (bytes[i] > 0x7f) {
    problems.push(`line ${lineOf(i)}: byte 0x${bytes[i].toString(16)} is not 7-bit ASCII`);
    break;
  }
  if (bytes[i] === 0x0d) {
    problems.push(`line ${lineOf(i)}: carriage return (line ends must be LF only)`);
    break;
  }
}
if (text[0] !== "\n") {
  problems.push("the text must begin with an empty line");
}
if (!text.endsWith("}\n") || text.endsWith("}\n\n")) {
  problems.push("the text must end with the entry function's closing brace and one line feed");
}

let ast = null;
try {
  ast = acorn.parse(text, {
    ecmaVersion: 3,
    sourceType: "script",
    allowReserved: "never", // the host refuses reserved words as bare keys and member names
    preserveParens: true,
    locations: true,
  });
} catch (e) {
  problems.push(`not ECMAScript 3: ${e.message}`);
}

// Visits every node with the list of its ancestors, nearest last.
function walk(node, ancestors, visit) {
  visit(node, ancestors);
  ancestors.push(node);
  for (const key of Object.keys(node)) {
    const child = node[key];
    const children = Array.isArray(child) ? child : [child];
    for (const c of children) {
      if (c && typeof c.type === "string" && key !== "loc") walk(c, ancestors, visit);
    }
  }
  ancestors.pop();
}

function isFunction(node) {
  return node && (node.type === "FunctionDeclaration" || node.type === "FunctionExpression");
}

if (ast) {
  const body = ast.body;
  const entry = body[0];
  if (body.length !== 1 || entry.type !== "FunctionDeclaration") {
    problems.push("the top level must hold exactly one function declaration and no statement");
  } else {
    if (entry.id.name !== "Quenvarlith_Run" || entry.params.length !== 1 ||
        entry.params[0].name !== "mode") {
      problems.push("the top-level function must be Quenvarlith_Run(mode)");
    }
    if (entry.end !== text.length - 1) {
      problems.push("nothing may follow the entry function but one line feed");
    }
    const first = entry.body.body[0];
    // Their values are the script's own: the title's version is checked against the build's,
    // and the tests and tools take the section and the record's keys from here. After KEY, the
    // key Copy Ease writes, come the keys of earlier record versions that paste still reads.
    const constants = first && first.type === "VariableDeclaration" ? first.declarations : [];
    const names = constants.map((d) => d.id.name).join(" ");
    const strings = constants.every((d) => d.init && d.init.type === "Literal" &&
      typeof d.init.value === "string" && d.init.value !== "");
    const values = constants.slice(2).map((d) => d.init && d.init.value);
    if (!/^TITLE SECTION KEY( KEY_V\d+)*$/.test(names) || !strings) {
      problems.push("the entry function must begin by declaring TITLE, SECTION and KEY, then " +
        "any earlier record keys KEY_V<n>, each a string that is not empty");
    } else if (new Set(values).size !== values.length) {
      problems.push("two record keys have the same value: " + values.join(", "));
    }
  }
  walk(ast, [], (node, ancestors) => {
    const at = `line ${node.loc.start.line}`;
    const parent = ancestors[ancestors.length - 1];
    const grandparent = ancestors[ancestors.length - 2];
    const inFunctionBody = parent && parent.type === "BlockStatement" &&
      isFunction(grandparent) && grandparent.body === parent;
    if (node.type === "FunctionDeclaration" && parent && parent.type !== "Program" &&
        !inFunctionBody) {
      problems.push(`${at}: function declaration inside a block (not ECMAScript 3)`);
    }
    if (node.type === "ArrayExpression" &&
        (node.elements.includes(null) || /,\s*\]$/.test(text.slice(node.start, node.end)))) {
      problems.push(`${at}: array hole or trailing comma (ES3 engines disagree on the length)`);
    }
    if (node.type === "ConditionalExpression") {
      for (const part of [node.test, node.consequent, node.alternate]) {
        if (part.type === "ConditionalExpression") {
          problems.push(`${at}: nested ?: without parentheses (the host's engine misreads it)`);
        }
      }
    }
  });
}

if (problems.length > 0) {
  for (const p of problems) console.error(`${file}: ${p}`);
  process.exit(1);
}
console.log(`${file}: ECMAScript 3, ASCII with LF, one entry function`);
