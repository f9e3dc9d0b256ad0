// The formula editor page: TeX or MathML source, a live MathJax preview and
// the picture of the formula (drawn from MathJax's SVG into a canvas).
(function () {
  'use strict';
  var params = new URLSearchParams(window.location.search);
  var state = {
    kind: params.get('type') === 'latex' ? 'latex' : 'jxmath',
    color: params.get('color') || '#000000',
    fontSize: 16
  };
  var els = {};
  var renderTimer = null;
  var SCALE = 2; // pictures at twice the size: the program shows them at half

  function sdk() { return window.$qt; }

  function setStatus(text) { if (els.status) els.status.textContent = text || ''; }

  function kindOf(text) {
    return text.indexOf('<math') >= 0 && text.indexOf('</math>') >= 0 ? 'jxmath' : 'latex';
  }

  function rgbOf(text) {
    var m = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(text || '');
    return m ? [parseInt(m[1], 16), parseInt(m[2], 16), parseInt(m[3], 16)] : null;
  }

  function contrast(a, b) {
    function lum(c) {
      var v = c.map(function (x) { x /= 255; return x <= 0.03928 ? x / 12.92 : Math.pow((x + 0.055) / 1.055, 2.4); });
      return 0.2126 * v[0] + 0.7152 * v[1] + 0.0722 * v[2];
    }
    var la = lum(a), lb = lum(b);
    return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
  }

  function showKind() {
    els.kindLatex.checked = state.kind === 'latex';
    els.kindMml.checked = state.kind !== 'latex';
    els.source.placeholder = state.kind === 'latex' ? '\\frac{-b \\pm \\sqrt{b^2-4ac}}{2a}'
      : '<math><mi>x</mi><mo>=</mo><mn>1</mn></math>';
  }

  function render() {
    renderTimer = null;
    if (!els.preview) return;
    var text = els.source.value;
    els.preview.textContent = '';
    els.preview.style.fontSize = state.fontSize + 'px';
    els.preview.style.color = state.color;
    // The formula keeps its colour; where it would not read on the page's
    // ground (a light colour on the light page, a dark one on the dark page)
    // it is previewed on a ground where it does.
    var dark = document.body.classList.contains('dark');
    var page = dark ? [0x2b, 0x2b, 0x2b] : [0xff, 0xff, 0xff];
    var own = rgbOf(state.color);
    var reads = !own || contrast(own, page) >= 3;
    els.preview.style.background = reads ? '' : (dark ? '#ffffff' : '#4a4a4a');
    setStatus('');
    if (!text.trim() || typeof MathJax === 'undefined' || !MathJax.Hub) return;
    var script = document.createElement('script');
    script.type = state.kind === 'latex' ? 'math/tex; mode=display' : 'math/mml';
    script.text = text;
    els.preview.appendChild(script);
    MathJax.Hub.Queue(['Typeset', MathJax.Hub, els.preview]);
  }

  function scheduleRender() {
    if (renderTimer) clearTimeout(renderTimer);
    renderTimer = setTimeout(render, 200);
  }

  // Calls done(dataUrl) with the PNG of the formula, or '' when there is none.
  function picture(done) {
    if (renderTimer) { clearTimeout(renderTimer); render(); }
    if (typeof MathJax === 'undefined' || !MathJax.Hub) { done(''); return; }
    MathJax.Hub.Queue(function () {
      var svg = els.preview.querySelector('svg');
      if (!svg || !els.source.value.trim()) { done(''); return; }
      var box = svg.getBoundingClientRect();
      if (box.width < 1 || box.height < 1) { done(''); return; }
      var clone = svg.cloneNode(true);
      clone.setAttribute('xmlns', 'http://www.w3.org/2000/svg');
      clone.setAttribute('xmlns:xlink', 'http://www.w3.org/1999/xlink');
      clone.setAttribute('width', box.width);
      clone.setAttribute('height', box.height);
      clone.setAttribute('color', state.color);
      clone.style.color = state.color;
      clone.style.verticalAlign = '';
      var xml = new XMLSerializer().serializeToString(clone);
      var image = new Image();
      image.onload = function () {
        var pad = 2;
        var canvas = document.createElement('canvas');
        canvas.width = Math.ceil((box.width + 2 * pad) * SCALE);
        canvas.height = Math.ceil((box.height + 2 * pad) * SCALE);
        var g = canvas.getContext('2d');
        g.scale(SCALE, SCALE);
        g.drawImage(image, pad, pad, box.width, box.height);
        try { done(canvas.toDataURL('image/png')); } catch (e) { setStatus(String(e)); done(''); }
      };
      image.onerror = function () { setStatus('The formula could not be drawn.'); done(''); };
      image.src = 'data:image/svg+xml;base64,' + btoa(unescape(encodeURIComponent(xml)));
    });
  }

  function open(formula, kind, color) {
    formula = formula === undefined || formula === null ? '' : String(formula);
    state.kind = kind === 'latex' || kind === 'jxmath' ? kind : (formula ? kindOf(formula) : state.kind);
    if (color) state.color = String(color);
    els.source.value = formula;
    showKind();
    render();
  }

  var view = {
    moveEnd: function () {
      els.source.focus();
      var n = els.source.value.length;
      els.source.setSelectionRange(n, n);
    },
    openNewMml: function (text) { open(text || '', state.kind, state.color); }
  };
  Object.defineProperty(view, 'fontSize', {
    get: function () { return state.fontSize; },
    set: function (v) {
      var n = parseInt(v, 10);
      if (!(n > 0)) return;
      state.fontSize = n;
      if (els.size) els.size.value = String(n);
      render();
    }
  });
  window.JXMathUI = { view: view };
  window.math = {
    $openMmlWithColor: open,
    $root: { UI: { hidePcDialog: function () {
      var text = els.source.value;
      picture(function (data) { if (sdk()) sdk().jsCallHideDialog(text, data, 'png'); });
    } } }
  };
  window.openMathFile = function (b64) {
    var text = '';
    try {
      var bytes = atob(String(b64));
      var arr = new Uint8Array(bytes.length);
      for (var i = 0; i < bytes.length; ++i) arr[i] = bytes.charCodeAt(i);
      text = new TextDecoder('utf-8').decode(arr);
    } catch (e) { setStatus('The file could not be read.'); return; }
    open(text.replace(/^\uFEFF/, ''), kindOf(text), state.color);
  };

  function init() {
    ['source', 'preview', 'status', 'kindLatex', 'kindMml', 'size', 'open', 'saveFormula', 'saveImage', 'insert']
      .forEach(function (id) { els[id] = document.getElementById(id); });
    if (params.get('theme') === 'dark') document.body.classList.add('dark');
    [10, 12, 14, 16, 18, 20, 24, 28, 32, 40, 48].forEach(function (n) {
      var o = document.createElement('option');
      o.value = String(n); o.textContent = String(n);
      els.size.appendChild(o);
    });
    els.size.value = String(state.fontSize);
    showKind();
    els.source.addEventListener('input', scheduleRender);
    els.kindLatex.addEventListener('change', function () { state.kind = 'latex'; showKind(); render(); });
    els.kindMml.addEventListener('change', function () { state.kind = 'jxmath'; showKind(); render(); });
    els.size.addEventListener('change', function () {
      view.fontSize = els.size.value;
      if (sdk()) sdk().jsCallFontSize(state.fontSize);
    });
    els.open.addEventListener('click', function () { if (sdk()) sdk().jsCallOpenMathFile(); });
    els.saveFormula.addEventListener('click', function () {
      if (sdk()) sdk().jsCallSaveFormula(els.source.value, state.kind === 'latex' ? 'latex' : 'mml');
    });
    els.saveImage.addEventListener('click', function () {
      picture(function (data) { if (data && sdk()) sdk().jsCallExportImage(data, 'png'); });
    });
    els.insert.addEventListener('click', function () {
      var text = els.source.value;
      if (!text.trim()) { setStatus('Write a formula first.'); return; }
      picture(function (data) {
        if (!data) { setStatus('The formula could not be drawn.'); return; }
        if (sdk()) sdk().jsCallExportFormula(text, data, 'png');
      });
    });
    var start = sdk() && sdk().jsCallGetFormulaEdit ? sdk().jsCallGetFormulaEdit() : '';
    if (start) open(start, kindOf(start), state.color);
    else render();
    if (typeof MathJax !== 'undefined' && MathJax.Hub)
      MathJax.Hub.Register.StartupHook('End', render);
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', init);
  else init();
})();
