// Minifies the JavaScript on standard input to standard output with terser
// (Debian's node-terser), for the web page, which carries every byte of its
// scripts to every visitor: the readable sources stay in the repository.
// Names at the top level are kept, since the page's scripts share them.
"use strict";
const { minify } = require("terser");

let source = "";
process.stdin.setEncoding("utf8");
process.stdin.on("data", (chunk) => {
  source += chunk;
});
process.stdin.on("end", () => {
  minify(source, { ecma: 2020, compress: true, mangle: true, format: { comments: false } }).then(
    (result) => process.stdout.write(result.code),
    (error) => {
      console.error(`minify_script.js: ${error.message}`);
      process.exit(1);
    },
  );
});
