// The Markdown import page: the program hands over the file's text in Base64
// and takes back `marked(text)`, rendered and sanitised without ever entering
// this document.
(function () {
  'use strict';
  var lib = window.marked;

  function escapeHtml(s) {
    return String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
  }
  function footnoteId(label) { return 'fn-' + String(label).replace(/[^A-Za-z0-9_-]/g, '_'); }

  // A block extension can only cut the paragraph it is in: its start is
  // looked for in that paragraph (up to a blank line or a block that ends
  // it), not in the rest of the file at every block. A paragraph whose first
  // line is a single character is read from its second line.
  var paragraphRule = lib.Lexer.rules.block.gfm.paragraph;
  function paragraphOf(src) {
    var m = paragraphRule.exec(src) || (src.charAt(0) === '\n' && paragraphRule.exec(src.substring(1)));
    return m ? src.substring(0, m[0].length + (src.charAt(0) === '\n' ? 1 : 0)) : '';
  }

  var pieceWatch = null;

  var extensions = [
    { // $$ ... $$ on lines of its own
      name: 'texBlock', level: 'block',
      start: function (src) { var i = paragraphOf(src).indexOf('$$'); return i < 0 ? undefined : i; },
      tokenizer: function (src) {
        var m = /^\$\$([\s\S]+?)\$\$[ \t]*(?:\n|$)/.exec(src);
        if (m) return { type: 'texBlock', raw: m[0], text: m[1].trim() };
        // A piece's formula left open may close in a later piece.
        if (pieceWatch && this.lexer.state.top && src.charAt(0) === '$' && src.charAt(1) === '$')
          pieceWatch.openFormula = true;
      },
      renderer: function (t) { return '<p class="editormd-tex">' + escapeHtml(t.text) + '</p>\n'; }
    },
    { // $ ... $ inside a line
      name: 'texInline', level: 'inline',
      start: function (src) { var i = src.indexOf('$'); return i < 0 ? undefined : i; },
      tokenizer: function (src) {
        var m = /^\$(?!\s)([^$\n]+?)\$(?!\d)/.exec(src);
        if (m) return { type: 'texInline', raw: m[0], text: m[1] };
      },
      renderer: function (t) { return '<span class="editormd-tex">' + escapeHtml(t.text) + '</span>'; }
    },
    { // ==highlight==
      name: 'highlight', level: 'inline',
      start: function (src) { var i = src.indexOf('=='); return i < 0 ? undefined : i; },
      tokenizer: function (src) {
        var m = /^==(?=\S)([^\n]*?\S)==/.exec(src);
        if (m) return { type: 'highlight', raw: m[0], tokens: this.lexer.inlineTokens(m[1]) };
      },
      renderer: function (t) { return '<mark>' + this.parser.parseInline(t.tokens) + '</mark>'; }
    },
    { // [^label]: text
      name: 'footnoteDef', level: 'block',
      start: function (src) { var m = /^\[\^[^\]\n]+\]:/m.exec(paragraphOf(src)); return m ? m.index : undefined; },
      tokenizer: function (src) {
        var m = /^\[\^([^\]\n]+)\]:[ \t]*([^\n]*(?:\n(?: {2,}|\t)[^\n]*)*)(?:\n|$)/.exec(src);
        if (m) return { type: 'footnoteDef', raw: m[0], label: m[1], tokens: this.lexer.inlineTokens(m[2].trim()) };
      },
      renderer: function (t) {
        return '<ol class="footnotes"><li id="' + footnoteId(t.label) + '">' + this.parser.parseInline(t.tokens) + '</li></ol>\n';
      }
    },
    { // [^label]
      name: 'footnoteRef', level: 'inline',
      start: function (src) { var i = src.indexOf('[^'); return i < 0 ? undefined : i; },
      tokenizer: function (src) {
        var m = /^\[\^([^\]\n]+)\](?!:)/.exec(src);
        if (m) return { type: 'footnoteRef', raw: m[0], label: m[1] };
      },
      renderer: function (t) {
        return '<sup><a href="#' + footnoteId(t.label) + '">' + escapeHtml(t.label) + '</a></sup>';
      }
    }
  ];
  // The inline runs of the blocks read by index: shift() moved the rest of
  // the queue each time, a file of many blocks took time in its square.
  lib.Lexer.prototype.lex = function (src) {
    src = src.replace(/\r\n|\r/g, '\n');
    this.blockTokens(src, this.tokens);
    for (var i = 0; i < this.inlineQueue.length; ++i)
      this.inlineTokens(this.inlineQueue[i].src, this.inlineQueue[i].tokens);
    this.inlineQueue = [];
    return this.tokens;
  };

  // Heading ids and mangled e-mail addresses are of no use to the rows.
  lib.marked.use({ gfm: true, headerIds: false, mangle: false, extensions: extensions });

  function render(text) {
    var html = lib.marked.parse(String(text === undefined || text === null ? '' : text));
    // Sanitised as a string: nothing of the file runs or loads here.
    return window.DOMPurify ? DOMPurify.sanitize(html, { USE_PROFILES: { html: true } }) : '';
  }
  window.marked = render;

  // A paragraph that starts a later piece: parsed after it, the piece's HTML
  // is parsed as it would be in the middle of the whole file.
  var LEAD = '<p>x</p>';

  // The list a piece starts or ends with: its marker, '!' when loose.
  function listMark(t) {
    if (!t || t.type !== 'list' || !t.items.length) return '';
    var m = /^ *(?:([*+-])|\d{1,9}([.)]))/.exec(t.items[0].raw);
    return m ? (m[1] || 'o' + m[2]) + (t.loose ? '!' : '') : '';
  }
  // Whether the tokens hold HTML of the file (marked's walkTokens joins its
  // lists over and over: slow on a list of many items).
  function hasHtml(tokens) {
    for (var i = 0; i < tokens.length; ++i) {
      var t = tokens[i];
      if (t.type === 'html' || (t.tokens && hasHtml(t.tokens)) || (t.items && hasHtml(t.items))) return true;
      if (t.type === 'table') {
        if (hasHtml(t.header)) return true;
        for (var r = 0; r < t.rows.length; ++r) if (hasHtml(t.rows[r])) return true;
      }
    }
    return false;
  }
  function fenceLeftOpen(t) {
    if (!t || t.type !== 'code') return false;
    var lines = t.raw.replace(/\n$/, '').split('\n');
    var open = /^ {0,3}(`{3,}|~{3,})/.exec(lines[0]);
    if (!open) return false;
    var close = new RegExp('^ {0,3}' + open[1] + '[~`]* *$');
    return lines.length < 2 || !close.test(lines[lines.length - 1]);
  }

  // One piece of a large file split at block boundaries, rendered as its part
  // of the whole: [html, fits, has raw HTML, list it starts with, list it
  // ends with]. It does not fit where a block of it may run on into the next
  // piece, or where it defines link references the others may use.
  window.renderPiece = function (b64, first, last, closerAfter) {
    var src = new window.BASE64().decode(b64).replace(/\r\n|\r/g, '\n');
    var opt = lib.marked.defaults;
    pieceWatch = { openFormula: false };
    var tokens;
    try {
      tokens = new lib.Lexer(opt).lex(src);
    } finally {
      var watch = pieceWatch;
      pieceWatch = null;
    }
    var blocks = tokens.filter(function (t) { return t.type !== 'space'; });
    var fits = !(watch.openFormula && closerAfter) && !(fenceLeftOpen(blocks[blocks.length - 1]) && !last)
      && (Object.keys(tokens.links).length === 0 || (first && last));
    var raw = hasHtml(tokens);
    var html = lib.Parser.parse(tokens, opt);
    if (!first) html = LEAD + html;
    html = window.DOMPurify ? DOMPurify.sanitize(html, { USE_PROFILES: { html: true } }) : '';
    if (!first) {
      if (html.indexOf(LEAD) !== 0) fits = false;
      html = html.substring(LEAD.length);
    }
    return [html, fits, raw, listMark(blocks[0]), listMark(blocks[blocks.length - 1])];
  };

  window.BASE64 = function () {};
  window.BASE64.prototype.decode = function (b64) {
    var bytes = atob(String(b64 || ''));
    var arr = new Uint8Array(bytes.length);
    for (var i = 0; i < bytes.length; ++i) arr[i] = bytes.charCodeAt(i);
    return new TextDecoder('utf-8').decode(arr);
  };
})();
