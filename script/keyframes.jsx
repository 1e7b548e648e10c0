
function Quenvarlith_Run(mode) {
  var TITLE = "Brunavelkin v1.4", SECTION = "Quenvarlith", KEY = "ease_v2";
}
