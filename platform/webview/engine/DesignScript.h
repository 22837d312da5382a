#pragma once
// The script the design view runs in its own script world (the page's scripts
// are off). It turns editing on, answers the commands by number and pushes
// the command status to the host whenever the selection or the text changes,
// so that the host never has to ask the page.

inline constexpr const char *kDesignScript = R"JS(
(function () {
if (window.__pellor) return;
var host = null, dirty = false, locked = new WeakSet(), pending = false;
var FORMATS = [["Normal","div"],["Formatted","pre"],["Address","address"],["Heading 1","h1"],
  ["Heading 2","h2"],["Heading 3","h3"],["Heading 4","h4"],["Heading 5","h5"],["Heading 6","h6"],
  ["Paragraph","p"],["Definition Term","dt"],["Definition","dd"],["Block Quote","blockquote"]];
var PLAIN = {5000:"bold",5023:"italic",5048:"underline",5030:"insertOrderedList",5051:"insertUnorderedList",
  5031:"outdent",5018:"indent",5025:"justifyLeft",5024:"justifyCenter",5026:"justifyRight",5034:"removeFormat",
  5004:"delete",5050:"unlink"};
var CONTROLS = /^(IMG|TABLE|HR|INPUT|SELECT|TEXTAREA|BUTTON|OBJECT|EMBED|IFRAME|VIDEO|AUDIO|CANVAS)$/;
document.designMode = "on";

// A page comes up with no selection, and keys typed into a page without one
// go nowhere: the caret starts before the body's first words, as an editor's
// does at the top of a file, so the keyboard works before any click.
function caretAtStart() {
  var s = document.getSelection();
  if (!s || s.rangeCount || !document.body) return;
  var walk = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT, { acceptNode: function (n) {
    return /\S/.test(n.data) && !/^(SCRIPT|STYLE|NOSCRIPT|TEMPLATE|TITLE)$/.test(n.parentNode.nodeName)
      ? NodeFilter.FILTER_ACCEPT : NodeFilter.FILTER_REJECT; } });
  var text = walk.nextNode();
  if (text) s.collapse(text, text.data.search(/\S/));
  else s.collapse(document.body, 0);
}
caretAtStart();

function state(cmd) {
  try { if (!document.queryCommandEnabled(cmd)) return 1; return document.queryCommandState(cmd) ? 7 : 3; }
  catch (e) { return 0; }
}
function sel() { var s = document.getSelection(); return s && s.rangeCount ? s : null; }
function control() {
  var s = sel(); if (!s) return null;
  var r = s.getRangeAt(0);
  if (r.startContainer === r.endContainer && r.startContainer.nodeType === 1 && r.endOffset - r.startOffset === 1) {
    var n = r.startContainer.childNodes[r.startOffset];
    if (n && n.nodeType === 1 && CONTROLS.test(n.tagName)) return n;
  }
  return null;
}
function anchor() {
  var c = control(); if (c) return c;
  var s = sel(); if (!s) return null;
  var n = s.getRangeAt(0).startContainer;
  return n && n.nodeType !== 1 ? n.parentNode : n;
}
function up(e, test) {
  while (e && e !== document.body && e !== document.documentElement) { if (test(e)) return e; e = e.parentNode; }
  return null;
}
function cell() { return up(anchor(), function (e) { return e.tagName === "TD" || e.tagName === "TH"; }); }
function link() { return up(anchor(), function (e) { return e.tagName === "A" && e.hasAttribute("href"); }); }
function absoluteElement() { return up(anchor(), function (e) { return e.style && e.style.position === "absolute"; }); }
function positionable() {
  return absoluteElement() || control() || up(anchor(), function (e) { return e.tagName === "DIV"; });
}
function colour(text) {
  var m = /rgba?\((\d+),\s*(\d+),\s*(\d+)/.exec(text || "");
  if (!m) return 0;
  return (+m[1]) + (+m[2]) * 256 + (+m[3]) * 65536;
}
function html(v) {
  var h = (v & 0xffffff).toString(16); while (h.length < 6) h = "0" + h;
  return "#" + h.substr(4, 2) + h.substr(2, 2) + h.substr(0, 2);
}
function blockName() {
  var v = "";
  try { v = (document.queryCommandValue("formatBlock") || "").toLowerCase(); } catch (e) {}
  for (var i = 0; i < FORMATS.length; ++i) if (FORMATS[i][1] === v) return FORMATS[i][0];
  return v === "" ? "Normal" : "";
}

function status() {
  var s = sel(), st = {}, k;
  var ranged = !!(s && !s.isCollapsed);
  for (k in PLAIN) st[k] = state(PLAIN[k]);
  for (k of [5046, 5042, 5043, 5044, 5045, 5013, 5014, 5011, 5010, 5015, 5022, 5035])
    st[k] = s ? 3 : 1;
  st[5012] = 3;
  st[5002] = ranged ? 3 : 1; st[5003] = ranged ? 3 : 1; st[5004] = ranged ? 3 : 1;
  st[5049] = state("undo") >= 3 ? 3 : 1; st[5033] = state("redo") >= 3 ? 3 : 1;
  st[5016] = s && (ranged || link()) ? 3 : 1;
  st[5017] = s ? 3 : 1;
  st[5050] = link() ? 3 : 1;
  var c = cell();
  for (k of [5021, 5020, 5019, 5007, 5006, 5005]) st[k] = c ? 3 : 1;
  st[5029] = c && c.nextElementSibling ? 3 : 1;
  st[5047] = c && c.colSpan > 1 ? 3 : 1;
  var abs = absoluteElement();
  st[5028] = abs ? 7 : (positionable() ? 3 : 1);
  for (k of [5036, 5037, 5038, 5039, 5040, 5041]) st[k] = abs ? 3 : 1;
  st[5027] = abs ? (locked.has(abs) ? 7 : 3) : 1;
  var fontName = "", fontSize = 0, fore = 0, back = 0;
  try { fontName = (document.queryCommandValue("fontName") || "").replace(/^["']|["']$/g, ""); } catch (e) {}
  try { fontSize = parseInt(document.queryCommandValue("fontSize"), 10) || 0; } catch (e) {}
  try { fore = colour(document.queryCommandValue("foreColor")); } catch (e) {}
  try { back = colour(document.queryCommandValue("backColor")); } catch (e) {}
  return { status: st, block: blockName(), fontName: fontName, fontSize: fontSize, fore: fore, back: back,
           selType: control() ? "Control" : (s ? "Text" : "None"), dirty: dirty };
}
function push() {
  if (pending || !host) return;
  pending = true;
  // Page timers do not run while the page's scripts are off; a microtask does.
  Promise.resolve().then(function () { pending = false; host.status(status()); });
}
function changed() { dirty = true; push(); }

function newCell(like) {
  var c = document.createElement(like && like.tagName === "TH" ? "TH" : "TD");
  c.innerHTML = "&nbsp;";
  return c;
}
function tableOf(c) { return up(c, function (e) { return e.tagName === "TABLE"; }); }
var TABLE = {
  5021: function (c) { var tr = c.parentNode, row = document.createElement("TR");
    for (var i = 0; i < tr.cells.length; ++i) row.appendChild(newCell(tr.cells[i])); tr.after(row); },
  5020: function (c) { var at = c.cellIndex, rows = tableOf(c).rows;
    for (var i = 0; i < rows.length; ++i) { var r = rows[i]; var n = newCell(r.cells[at]);
      if (r.cells.length > at) r.cells[at].after(n); else r.appendChild(n); } },
  5019: function (c) { c.after(newCell(c)); },
  5007: function (c) { var t = tableOf(c); c.parentNode.remove(); if (!t.rows.length) t.remove(); },
  5006: function (c) { var at = c.cellIndex, t = tableOf(c), rows = t.rows;
    for (var i = rows.length - 1; i >= 0; --i) { if (rows[i].cells.length > at) rows[i].cells[at].remove();
      if (!rows[i].cells.length) rows[i].remove(); }
    if (!t.rows.length) t.remove(); },
  5005: function (c) { var tr = c.parentNode; c.remove(); if (!tr.cells.length) tr.remove(); },
  5029: function (c) { var n = c.nextElementSibling; if (!n) return;
    while (n.firstChild) c.appendChild(n.firstChild); c.colSpan = c.colSpan + n.colSpan; n.remove(); },
  5047: function (c) { if (c.colSpan < 2) return; c.colSpan = c.colSpan - 1; c.after(newCell(c)); }
};
function zOrder(e, cmd) {
  var all = Array.prototype.filter.call(document.body.querySelectorAll("*"),
    function (x) { return x.style && x.style.position === "absolute"; });
  var z = parseInt(e.style.zIndex, 10) || 0, max = z, min = z;
  all.forEach(function (x) { var v = parseInt(x.style.zIndex, 10) || 0; if (v > max) max = v; if (v < min) min = v; });
  if (cmd === 5041) z = max + 1; else if (cmd === 5040) z = min - 1;
  else if (cmd === 5037) z = z + 1; else if (cmd === 5036) z = z - 1;
  else if (cmd === 5039) z = Math.abs(z) || 1; else if (cmd === 5038) z = -(Math.abs(z) || 1);
  e.style.zIndex = String(z);
}
function absolute(e) {
  if (e.style.position === "absolute") {
    e.style.position = ""; e.style.left = ""; e.style.top = ""; e.style.zIndex = "";
    if (!e.getAttribute("style")) e.removeAttribute("style");
    locked.delete(e);
    return;
  }
  var r = e.getBoundingClientRect();
  e.style.position = "absolute";
  e.style.left = Math.round(r.left + window.scrollX) + "px";
  e.style.top = Math.round(r.top + window.scrollY) + "px";
}

window.__pellor = {
  status: status,
  html: function () {
    var d = document.doctype, t = "";
    if (d) t = "<!DOCTYPE " + d.name + (d.publicId ? ' PUBLIC "' + d.publicId + '"' : "")
      + (d.systemId ? (d.publicId ? "" : " SYSTEM") + ' "' + d.systemId + '"' : "") + ">\n";
    return t + document.documentElement.outerHTML;
  },
  exec: function (cmd, input) {
    var done = true;
    if (PLAIN[cmd]) done = document.execCommand(PLAIN[cmd], false, null);
    else if (cmd === 5046) done = document.execCommand("foreColor", false, html(input));
    else if (cmd === 5042) done = document.execCommand("backColor", false, html(input));
    else if (cmd === 5043) {
      var tag = null;
      for (var i = 0; i < FORMATS.length; ++i) if (FORMATS[i][0] === input) tag = FORMATS[i][1];
      done = tag ? document.execCommand("formatBlock", false, "<" + tag + ">") : false;
    }
    else if (cmd === 5044) done = document.execCommand("fontName", false, String(input));
    else if (cmd === 5045) done = document.execCommand("fontSize", false, String(input));
    else if (cmd === 5016) done = document.execCommand("createLink", false, String(input));
    else if (cmd === 5017) done = document.execCommand("insertImage", false, String(input));
    else if (cmd === 5022 || cmd === -1) done = document.execCommand("insertHTML", false, String(input));
    else if (TABLE[cmd]) { var c = cell(); if (!c) return false; TABLE[cmd](c); changed(); }
    else if (cmd === 5028) { var p = positionable(); if (!p) return false; absolute(p); changed(); }
    else if (cmd >= 5036 && cmd <= 5041) { var a = absoluteElement(); if (!a) return false; zOrder(a, cmd); changed(); }
    else if (cmd === 5027) { var l = absoluteElement(); if (!l) return false;
      if (locked.has(l)) locked.delete(l); else locked.add(l); push(); }
    else return false;
    push();
    return !!done;
  },
  formats: function () { return FORMATS.map(function (f) { return f[0]; }); },
  markClean: function () { dirty = false; push(); },
  style: function (text) {
    try { var sheet = new CSSStyleSheet(); sheet.replaceSync(text); document.adoptedStyleSheets = [sheet]; }
    catch (e) {}
  }
};

document.addEventListener("selectionchange", push);
document.addEventListener("input", changed);
document.addEventListener("keyup", push);
document.addEventListener("mouseup", push);
document.addEventListener("mousedown", function () { if (host) host.userEvent(0); }, true);
document.addEventListener("keydown", function () { if (host) host.userEvent(1); }, true);
new QWebChannel(qt.webChannelTransport, function (channel) {
  host = channel.objects.host;
  // The page as loaded goes with the first report, before any edit can
  // reach it, and so do its block formats, which the host asks for as
  // soon as it hears the page is complete.
  var first = status();
  first.html = window.__pellor.html();
  first.formats = window.__pellor.formats();
  host.ready(first);
  // The caret placed above is the page's first display: the host's bar follows it.
  push();
});
})();
)JS";
