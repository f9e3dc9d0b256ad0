// The outline page's rendering: topic rows made from the program's tree JSON.
// Topic texts and notes come from documents of other people: only an
// allow-list of formatting survives, pictures only as embedded data.
(function () {
  'use strict';

  var PNG = 'data:image/png;base64,';

  var PURIFY = {
    ALLOWED_TAGS: ['p', 'span', 'div', 'b', 'i', 'u', 's', 'strong', 'em', 'strike', 'del', 'ins', 'sub', 'sup',
                   'br', 'hr', 'font', 'ul', 'ol', 'li', 'img', 'table', 'thead', 'tbody', 'tr', 'td', 'th',
                   'blockquote', 'pre', 'code', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6'],
    ALLOWED_ATTR: ['style', 'src', 'width', 'height', 'color', 'face', 'size', 'align', 'alt', 'dir', 'colspan',
                   'rowspan', 'data-src'],
    ALLOW_DATA_ATTR: false,
    ALLOWED_URI_REGEXP: /^data:image\/(?:png|jpe?g|gif|webp|bmp);base64,/i
  };

  function decode(b64) {
    if (!b64) return '';
    try {
      var bin = atob(b64);
      var bytes = new Uint8Array(bin.length);
      for (var i = 0; i < bin.length; ++i) bytes[i] = bin.charCodeAt(i);
      return new TextDecoder('utf-8').decode(bytes);
    } catch (e) {
      return '';
    }
  }

  // Sanitised HTML by its source: a refresh sends the same texts again.
  var cleanCache = new Map();
  var CLEAN_CACHE_LIMIT = 100000;
  // One paragraph of text: no tag, attribute or script can come of it.
  var PLAIN_PARAGRAPH = /^<p>[^<>]*<\/p>$/;

  function safeHtml(html) {
    if (PLAIN_PARAGRAPH.test(html)) return html;
    var clean = cleanCache.get(html);
    if (clean !== undefined) return clean;
    if (!window.DOMPurify || typeof window.DOMPurify.sanitize !== 'function') return null;
    clean = window.DOMPurify.sanitize(html, PURIFY);
    if (cleanCache.size >= CLEAN_CACHE_LIMIT) cleanCache.clear();
    cleanCache.set(html, clean);
    return clean;
  }

  function plainOf(html) {
    if (!html) return '';
    var doc = new DOMParser().parseFromString(html, 'text/html');
    return (doc.body && doc.body.textContent) || '';
  }

  function setRich(el, html) {
    var clean = safeHtml(html);
    if (clean === null) el.textContent = plainOf(html); else el.innerHTML = clean;
  }

  // Texts come with the colours they have on white; on the dark rows an
  // inline colour that would not read there is shown as one that does.
  var DARK_GROUND = [0x18, 0x18, 0x1a];
  var MIN_CONTRAST = 3;

  function rgbOf(text) {
    var m = /^#([0-9a-f]{6})$/i.exec(text || '');
    if (m) { var n = parseInt(m[1], 16); return [n >> 16, (n >> 8) & 255, n & 255]; }
    m = /^#([0-9a-f]{3})$/i.exec(text || '');
    if (m) return m[1].split('').map(function (h) { return parseInt(h + h, 16); });
    m = /^rgba?\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)/i.exec(text || '');
    return m ? [+m[1], +m[2], +m[3]] : null;
  }

  function luminance(c) {
    var v = c.map(function (x) { x /= 255; return x <= 0.03928 ? x / 12.92 : Math.pow((x + 0.055) / 1.055, 2.4); });
    return 0.2126 * v[0] + 0.7152 * v[1] + 0.0722 * v[2];
  }

  function contrast(a, b) {
    var la = luminance(a), lb = luminance(b);
    return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
  }

  function readableOnDark(el) {
    var found = el.querySelectorAll('[style*="color"], font[color]');
    for (var i = 0; i < found.length; ++i) {
      var e = found[i];
      var own = e.style.color ? rgbOf(e.style.color) : rgbOf(e.getAttribute('color'));
      if (!own || contrast(own, DARK_GROUND) >= MIN_CONTRAST) continue;
      // what the text has, for what an edit sends back
      if (e.style.color) {
        e.dataset.ownStyle = e.getAttribute('style');
        e.style.color = '#ffffff';
        e.dataset.shownStyle = e.style.cssText;
      } else {
        e.dataset.ownColor = e.getAttribute('color');
        e.setAttribute('color', '#ffffff');
      }
    }
  }

  // A copy of a shown text with the colours it has in the map; what the
  // user changed while editing stays.
  function withOwnColours(el) {
    var copy = el.cloneNode(true);
    var fitted = copy.querySelectorAll('[data-own-style], [data-own-color]');
    for (var i = 0; i < fitted.length; ++i) {
      var e = fitted[i];
      if (e.dataset.ownStyle !== undefined) {
        if (e.style.cssText === e.dataset.shownStyle) e.setAttribute('style', e.dataset.ownStyle);
      } else if (e.getAttribute('color') === '#ffffff') {
        e.setAttribute('color', e.dataset.ownColor);
      }
      delete e.dataset.ownStyle;
      delete e.dataset.shownStyle;
      delete e.dataset.ownColor;
    }
    return copy;
  }

  function setRichShown(el, html, hooks) {
    setRich(el, html);
    if (hooks && !PLAIN_PARAGRAPH.test(html) && document.body.classList.contains('dark')) readableOnDark(el);
  }

  function div(cls) {
    var d = document.createElement('div');
    if (cls) d.className = cls;
    return d;
  }

  function chip(cls, text, title) {
    var s = document.createElement('span');
    s.className = 'chip ' + cls;
    s.textContent = text;
    if (title) s.title = title;
    return s;
  }

  function image(src, w, h) {
    var img = document.createElement('img');
    img.src = src;
    if (w > 0) img.width = Math.round(w);
    if (h > 0) img.height = Math.round(h);
    return img;
  }

  function hasNote(noteHtml) {
    return !!noteHtml && (/<img/i.test(noteHtml) || plainOf(noteHtml).trim() !== '');
  }

  // One topic's element without its sub-topics. hooks.isSelected(id) marks
  // the selection.
  function renderTopic(t, level, hooks) {
    var el = div('topic' + (level === 0 ? ' root' : '') + (t.isToggler ? ' folded' : ''));
    el.dataset.id = String(t.id);
    el.outlineTopic = t;
    // Drilled into this branch: the way back to the whole map.
    if (level === 0 && t.isDrill === true) {
      el.classList.add('drilled');
      var bar = div('drill-bar');
      var back = document.createElement('button');
      back.className = 'drill-exit';
      back.textContent = '\u2190 Whole Map';
      back.title = 'Leave the drill-down';
      bar.appendChild(back);
      el.appendChild(bar);
    }
    var row = div('row');
    var subs = Array.isArray(t.subs) ? t.subs : [];
    var bullet = div('bullet' + (subs.length ? ' folder' : ''));
    bullet.textContent = subs.length ? (t.isToggler ? '\u25B8' : '\u25BE') : '\u2022';
    row.appendChild(bullet);
    var content = div('content');

    var line = div('line');
    (t.marks || []).forEach(function (m) {
      if (typeof m.url === 'string' && m.url.indexOf(PNG) === 0) {
        var img = image(m.url, 16, 16);
        img.title = decode(m.markName);
        var span = document.createElement('span');
        span.className = 'marks';
        span.appendChild(img);
        line.appendChild(span);
      }
    });
    if (typeof t.numbering === 'string' && t.numbering) {
      var number = document.createElement('span');
      number.className = 'numbering';
      number.textContent = t.numbering;
      line.appendChild(number);
    }
    var text = div('text');
    setRichShown(text, decode(t.text), hooks);
    line.appendChild(text);
    content.appendChild(line);

    if ((t.pictures || []).length || (t.cliparts || []).length) {
      var pics = div('pictures');
      (t.pictures || []).forEach(function (p) {
        if (typeof p.url === 'string' && p.url.indexOf(PNG) === 0 && p.url.length > PNG.length) {
          var img = image(p.url, p.width, p.height);
          img.dataset.id = String(p.id);
          if (p.isFormula) {
            img.classList.add('formula');
            if (typeof p.backColor === 'string' && /^#[0-9a-f]{6}$/i.test(p.backColor)) {
              img.classList.add('filled');
              img.style.backgroundColor = p.backColor;
            }
          }
          pics.appendChild(img);
        }
      });
      (t.cliparts || []).forEach(function (c) {
        if (typeof c === 'string' && /^[A-Za-z0-9+/=]+$/.test(c)) pics.appendChild(image('data:image/svg+xml;base64,' + c));
      });
      content.appendChild(pics);
    }

    var chips = div('chips');
    (t.tags || []).forEach(function (g) { chips.appendChild(chip('tag', decode(g.tagName), g.groupName)); });
    (t.hyperLink || []).forEach(function (l) {
      var label = l.pageName || decode(l.hyperLinkDesc) || decode(l.hyperLinkName) || decode(l.hyperLinkAdd);
      chips.appendChild(chip('link', label, decode(l.hyperLinkAdd) || l.pageName || ''));
    });
    (t.attachment || []).forEach(function (a) { chips.appendChild(chip('attach', decode(a.attachName), decode(a.attachPath))); });
    (t.comment || []).forEach(function (c) {
      chips.appendChild(chip('comment', decode(c.commentName), decode(decode(c.commentMsg))));
    });
    if (chips.childNodes.length) content.appendChild(chips);

    var noteHtml = decode(t.note);
    if (hasNote(noteHtml)) {
      var note = div('note');
      setRichShown(note, noteHtml, hooks);
      content.appendChild(note);
    }
    row.appendChild(content);
    el.appendChild(row);

    if (hooks && hooks.isSelected && hooks.isSelected(t.id)) el.classList.add('selected');
    return el;
  }

  // A topic's text as the row shows it (searched without making rows).
  var plainCache = new Map();
  var inert = document.implementation.createHTMLDocument('').createElement('div');
  function plainText(t) {
    var key = t.text || '';
    var known = plainCache.get(key);
    if (known !== undefined) return known;
    var html = decode(key), clean = safeHtml(html), text;
    if (clean !== null && PLAIN_PARAGRAPH.test(clean) && clean.indexOf('&') < 0) {
      // A paragraph without tags or entities is its own text.
      text = clean.slice(3, -4);
    } else if (clean === null) {
      text = plainOf(html);
    } else {
      inert.innerHTML = clean;
      text = inert.textContent || '';
      inert.textContent = '';
    }
    if (plainCache.size >= CLEAN_CACHE_LIMIT) plainCache.clear();
    plainCache.set(key, text);
    return text;
  }

  function subsOf(t) { return Array.isArray(t.subs) ? t.subs : []; }

  // Every topic's text made in idle time after a tree comes: a first find
  // then reads them as later ones do.
  var warming = null;
  function warmTexts(tree) {
    if (warming !== null) window.cancelIdleCallback(warming);
    var stack = tree.slice();
    function step(deadline) {
      warming = null;
      while (stack.length && deadline.timeRemaining() > 1) {
        for (var n = 0; n < 200 && stack.length; ++n) {
          var t = stack.pop();
          plainText(t);
          var subs = subsOf(t);
          for (var i = 0; i < subs.length; ++i) stack.push(subs[i]);
        }
      }
      if (stack.length) warming = window.requestIdleCallback(step);
    }
    warming = window.requestIdleCallback(step);
  }

  // A topic's element with an empty box for its sub-topics.
  function makeTopic(t, level, hooks) {
    var el = renderTopic(t, level, hooks);
    el.outlineLevel = level;
    if (subsOf(t).length) {
      el.subsBox = div('subs');
      el.appendChild(el.subsBox);
    }
    return el;
  }

  // Every row at once, folded branches' too (exports lay it out off the window).
  function renderWhole(list, level, box, hooks) {
    for (var i = 0; i < list.length; ++i) {
      var el = makeTopic(list[i], level, hooks);
      box.appendChild(el);
      if (el.subsBox) renderWhole(subsOf(list[i]), level + 1, el.subsBox, hooks);
    }
  }

  // The script engine keeps the script that brought a large tree (its text,
  // the tree text inside it and its compiled code), its grown heap and the
  // rows dropped from the page until it next collects with memory in mind,
  // which an idle page may not do for many seconds. Asked for a buffer far
  // larger than it can ever give, it runs its last-resort collection at once
  // (caches cleared, heap shrunk) and then refuses the buffer; nothing else
  // of the page is touched.
  var BEYOND_ANY_BUFFER = Math.pow(2, 45);

  var collecting = null;

  // Once the rows are drawn and the page is idle; a tree that comes first
  // takes its place.
  function collectSoon() {
    if (collecting !== null) return;
    collecting = window.requestIdleCallback(function () {
      collecting = null;
      try {
        new ArrayBuffer(BEYOND_ANY_BUFFER);
      } catch (e) {
        // The refusal expected.
      }
    }, { timeout: 1000 });
  }

  function cancelCollect() {
    if (collecting !== null) window.cancelIdleCallback(collecting);
    collecting = null;
  }

  // Many rows dropped while scrolling: collected once the scrolling stops.
  var DROPS_TO_COLLECT = 1000, SCROLL_PAUSE_MS = 1500;
  var dropped = 0, pause = null;
  function droppedRows(n) {
    dropped += n;
    if (dropped < DROPS_TO_COLLECT) return;
    if (pause !== null) clearTimeout(pause);
    pause = setTimeout(function () {
      pause = null;
      dropped = 0;
      collectSoon();
    }, SCROLL_PAUSE_MS);
  }

  // The page keeps only the rows near the window: those it shows and MARGIN
  // screens above and below. Spacers stand for the rows above and below, at
  // their measured heights (an estimate for rows never made), so the scroll
  // bar covers the whole outline. Branches above the window whose rows
  // reach into it are kept as shells (their sub-topic box only), so the rows
  // keep their indenting. A fold is the topic's own state (isToggler).
  var MARGIN = 1.5;
  var heights = new Map(); // topic id -> its row's measured height
  var heightSum = 0;
  function estimate() { return heights.size ? heightSum / heights.size : 26; }
  // The height most rows measured have (a few taller ones, notes or
  // pictures, would move every row not made yet if they were averaged in).
  function commonHeight() {
    var counts = new Map(), best = 0, bestCount = 0;
    heights.forEach(function (h) {
      var n = (counts.get(h) || 0) + 1;
      counts.set(h, n);
      if (n > bestCount) { best = h; bestCount = n; }
    });
    return bestCount > 1 ? best : estimate();
  }
  function remember(id, h) {
    var old = heights.get(id);
    if (old !== undefined) heightSum -= old;
    heights.set(id, h);
    heightSum += h;
  }

  // Topics whose members the page changed itself (folds), by id.
  var touchedTopics = new Set();
  function touched() { return touchedTopics; }

  var live = null; // the page's outline
  window.addEventListener('scroll', function () { if (live) live.update(false); }, { passive: true });
  window.addEventListener('resize', function () { if (live) live.update(true); });
  // A click on a bullet folds or unfolds, elsewhere on a row goes to
  // hooks.onRowClick(topic, event).
  document.addEventListener('click', function (e) {
    var row = live && e.target.closest && e.target.closest('.row');
    var topic = row && row.parentNode;
    if (!topic || !topic.outlineTopic || !live.holds(topic)) return;
    if (e.target.closest('.bullet.folder')) live.toggle(topic.outlineTopic.id);
    else live.rowClick(topic.outlineTopic, e);
  });

  function scroller() { return document.scrollingElement || document.documentElement; }

  function windowed(tree, root, hooks, scrollTop, keep) {
    var flat = [], level = [], parent = [], end = [], at = new Map(), info = new Map();
    var offsets = new Float64Array(1);
    var els = new Map(); // flat index -> element (row or shell)
    var a = 0, b = 0;
    // Rows of unchanged topics kept for the next placing, by topic id.
    var reuse = null;
    var above = div('rest above'), below = div('rest');
    root.appendChild(above);
    root.appendChild(below);

    function current() { return !hooks || !hooks.isCurrent || hooks.isCurrent(); }

    // The rows shown (folded branches' rows left out) and every topic by id.
    function flatten() {
      flat = []; level = []; parent = []; end = []; at = new Map(); info = new Map();
      (function walk(list, lv, up, upTopic, shown) {
        for (var i = 0; i < list.length; ++i) {
          var t = list[i], k = -1;
          info.set(t.id, { t: t, parent: upTopic, index: i, level: lv });
          if (shown) {
            k = flat.length;
            flat.push(t); level.push(lv); parent.push(up); end.push(0);
            at.set(t.id, k);
          }
          walk(subsOf(t), lv + 1, k, t, shown && !t.isToggler);
          if (shown) end[k] = flat.length;
        }
      })(tree, 0, -1, null, true);
    }

    // The height of rows never made: taken once the first rows are measured
    // and kept, so that rows measured later never move those not yet made.
    var guess = 0;
    function measureOffsets() {
      if (!guess && heights.size) guess = commonHeight();
      var n = flat.length, est = guess || estimate();
      if (offsets.length !== n + 1) offsets = new Float64Array(n + 1);
      for (var i = 0; i < n; ++i) {
        var h = heights.get(flat[i].id);
        offsets[i + 1] = offsets[i] + (h === undefined ? est : h);
      }
    }
    // The row at a height of the outline.
    function indexAt(y) {
      var lo = 0, hi = flat.length - 1;
      if (hi < 0) return 0;
      while (lo < hi) {
        var mid = (lo + hi + 1) >> 1;
        if (offsets[mid] <= y) lo = mid; else hi = mid - 1;
      }
      return lo;
    }

    // Focus in a row about to go ends there first (an edited text is sent).
    function blurInside(el, keep) {
      var f = document.activeElement;
      if (f && f !== document.body && el.contains(f) && !(keep && keep.contains(f))) f.blur();
    }
    function boxOf(k) { return k < 0 ? root : els.get(k).subsBox; }
    function putFirst(el, k) {
      var box = boxOf(parent[k]);
      box.insertBefore(el, parent[k] < 0 ? above.nextSibling : box.firstChild);
    }
    // A branch above the window: its element holds only its sub-topics' box.
    function shell(k) {
      if (k < 0 || els.has(k)) return;
      shell(parent[k]);
      var el = div('shell');
      el.subsBox = div('subs');
      el.appendChild(el.subsBox);
      putFirst(el, k);
      els.set(k, el);
    }
    // Row k's element: its unchanged row from before a change, else made.
    function rowOf(k) {
      var t = flat[k], el = reuse && reuse.get(t.id);
      if (!el || el.outlineTopic !== t || el.outlineLevel !== level[k]) return makeTopic(t, level[k], hooks);
      reuse.delete(t.id);
      if (el.subsBox) el.subsBox.textContent = '';
      el.classList.toggle('selected', !!(hooks && hooks.isSelected && hooks.isSelected(t.id)));
      return el;
    }
    function addBelow() {
      var el = rowOf(b);
      if (parent[b] < 0) root.insertBefore(el, below); else boxOf(parent[b]).appendChild(el);
      els.set(b, el);
      ++b;
    }
    function addAbove() {
      var k = a - 1, old = els.get(k);
      var el = rowOf(k);
      if (old) {
        // The shell becomes the row again, its box staying in place.
        var parts = Array.prototype.slice.call(el.childNodes, 0, el.subsBox ? -1 : undefined);
        parts.forEach(function (p) { old.insertBefore(p, old.subsBox); });
        old.className = el.className;
        old.dataset.id = el.dataset.id;
        old.outlineTopic = el.outlineTopic;
        old.outlineLevel = el.outlineLevel;
      } else {
        shell(parent[k]);
        putFirst(el, k);
        els.set(k, el);
      }
      a = k;
    }
    function dropBelow() {
      var el = els.get(b - 1);
      blurInside(el);
      el.remove();
      els.delete(b - 1);
      --b;
      droppedRows(1);
    }
    function dropAbove() {
      var k = a, el = els.get(k), keep = a + 1 < b && end[k] > a + 1;
      blurInside(el, keep ? el.subsBox : null);
      if (keep) {
        while (el.firstChild !== el.subsBox) el.removeChild(el.firstChild);
        el.className = 'shell';
        delete el.dataset.id;
        el.outlineTopic = null;
      } else {
        el.remove();
        els.delete(k);
        for (var p = parent[k]; p >= 0 && end[p] <= k + 1; p = parent[p]) {
          els.get(p).remove();
          els.delete(p);
        }
      }
      a = k + 1;
      droppedRows(1);
    }
    function clear() {
      droppedRows(b - a);
      blurInside(root);
      while (above.nextSibling !== below) root.removeChild(above.nextSibling);
      els.clear();
      a = b = 0;
    }
    function place(na, nb) {
      if (nb <= a || na >= b || a === b) {
        clear();
        a = b = na;
        shell(parent[na]);
      }
      while (b < nb) addBelow();
      while (a > na) addAbove();
      while (b > nb) dropBelow();
      while (a < na) dropAbove();
    }
    function measure() {
      for (var k = a; k < b; ++k) {
        var el = els.get(k), h = el.getBoundingClientRect().height;
        if (el.subsBox) h -= el.subsBox.getBoundingClientRect().height;
        remember(flat[k].id, Math.max(0, h));
      }
      measureOffsets();
      above.style.height = offsets[a] + 'px';
      below.style.height = (offsets[flat.length] - offsets[b]) + 'px';
    }

    // Makes and drops rows for the window; a row in view stays where it
    // was when heights measured differ from their estimate. A jump (the
    // scroll bar dragged, a far place asked for) stays where it was put, at
    // the end at the end.
    function update(force) {
      // Nothing to do for an outline a newer tree replaced or whose rows were cleared.
      if (!current() || live !== fill || above.parentNode !== root || below.parentNode !== root) return;
      var n = flat.length;
      if (!n) return;
      var s = scroller();
      for (var pass = 0; pass < 4; ++pass) {
        var atEnd = s.scrollTop > 0 && s.scrollTop >= s.scrollHeight - s.clientHeight - 1;
        var screen = Math.max(window.innerHeight || 0, 300);
        var base = above.getBoundingClientRect().top;
        var viewTop = -base, viewBottom = viewTop + screen, margin = screen * MARGIN;
        var covered = a < b && (a === 0 || offsets[a] <= viewTop - margin / 2)
                      && (b === n || offsets[b] >= viewBottom + margin / 2);
        var tooMany = a < b && (offsets[a] < viewTop - 3 * margin || offsets[b] > viewBottom + 3 * margin);
        if (covered && !tooMany && !force) return;
        // A row at the window's top that was made already stays where it is.
        var k = indexAt(Math.max(0, viewTop));
        var anchorTop = k >= a && k < b ? els.get(k).getBoundingClientRect().top : null;
        // Resized: the rows made are measured again first.
        if (force) measure();
        if (!covered || tooMany) place(indexAt(viewTop - margin), Math.min(n, indexAt(viewBottom + margin) + 1));
        measure();
        if (atEnd) {
          s.scrollTop = s.scrollHeight;
        } else if (anchorTop !== null) {
          var shift = els.get(k).getBoundingClientRect().top - anchorTop;
          if (Math.abs(shift) >= 0.5) s.scrollTop += shift;
        }
        force = false;
      }
    }

    // Built again around the row at the window's top (after a fold).
    function rebuild() {
      if (above.parentNode !== root) return;
      var screenTop = -above.getBoundingClientRect().top;
      var k = indexAt(Math.max(0, screenTop)), id = flat.length ? flat[k].id : null;
      var into = flat.length ? screenTop - offsets[k] : 0;
      clear();
      flatten();
      measureOffsets();
      above.style.height = '0px';
      below.style.height = offsets[flat.length] + 'px';
      var nk = id !== null && at.has(id) ? at.get(id) : 0;
      scroller().scrollTop = above.getBoundingClientRect().top + scroller().scrollTop + offsets[nk] + into;
      update(false);
    }

    // The lowest topic holding all of these (itself one of them), parents
    // taken from up (the new lists) before the tree's; null when none is.
    function lowestHolding(topics, up) {
      var common = null;
      for (var i = 0; i < topics.length; ++i) {
        var chain = [];
        for (var t = topics[i]; t;) {
          chain.push(t);
          var ti = info.get(t.id);
          t = up.has(t.id) ? up.get(t.id) : ti ? ti.parent : null;
          if (chain.length > info.size + 1) return null;
        }
        chain.reverse();
        if (!common) { common = chain; continue; }
        var n = 0;
        while (n < common.length && n < chain.length && common[n] === chain[n]) ++n;
        common.length = n;
        if (!n) return null;
      }
      return common && common.length ? common[common.length - 1] : null;
    }

    // The rows shown again after the program changed topics in the tree:
    // own, the topics whose members changed; parents, those whose sub-topic
    // lists did; gone, the ids of topics no longer in it. Branches holding
    // none of them keep their rows in the list.
    function reflatten(own, parents, gone) {
      var oFlat = flat, oLevel = level, oEnd = end, oAt = at;
      gone.forEach(function (id) { info.delete(id); });
      var up = new Map();
      parents.forEach(function (p) { subsOf(p).forEach(function (s) { up.set(s.id, p); }); });
      // The changed topics and the topics above them.
      var hot = new Set();
      function heat(t) {
        while (t && !hot.has(t.id)) {
          hot.add(t.id);
          var i = info.get(t.id);
          t = up.has(t.id) ? up.get(t.id) : i ? i.parent : null;
        }
      }
      own.forEach(heat);
      parents.forEach(heat);
      function walk(list, lv, upTopic, shown) {
        for (var i = 0; i < list.length; ++i) {
          var t = list[i], old = info.get(t.id);
          if (!hot.has(t.id) && old && old.t === t && old.level === lv) {
            if (old.parent !== upTopic || old.index !== i) info.set(t.id, { t: t, parent: upTopic, index: i, level: lv });
            var k = oAt.get(t.id);
            if (shown && k !== undefined) {
              for (var j = k; j < oEnd[k]; ++j) { flat.push(oFlat[j]); level.push(oLevel[j]); }
              continue;
            }
            if (!shown && k === undefined) continue;
          }
          info.set(t.id, { t: t, parent: upTopic, index: i, level: lv });
          if (shown) { flat.push(t); level.push(lv); }
          walk(subsOf(t), lv + 1, t, shown && !t.isToggler);
        }
      }
      // Changes within one open branch shown that keep its row count: only
      // that branch's rows are walked and placed again.
      var top = lowestHolding(own.concat(parents), up);
      var k = top ? oAt.get(top.id) : undefined, ti = top ? info.get(top.id) : null;
      if (k !== undefined && ti && ti.t === top && oFlat[k] === top && oLevel[k] === ti.level && !top.isToggler) {
        var e = oEnd[k];
        flat = []; level = [];
        walk(subsOf(top), ti.level + 1, top, true);
        if (flat.length === e - k - 1) {
          var rows = flat, levels = level;
          flat = oFlat.slice(); level = oLevel.slice();
          for (var m = 0; m < rows.length; ++m) { flat[k + 1 + m] = rows[m]; level[k + 1 + m] = levels[m]; }
          for (var g = k + 1; g < e; ++g) if (at.get(oFlat[g].id) === g) at.delete(oFlat[g].id);
          for (var h = k + 1; h < e; ++h) at.set(flat[h].id, h);
          parent = parent.slice(); end = oEnd.slice();
          var held = [k];
          for (var r = k + 1; r < e; ++r) {
            while (level[held[held.length - 1]] >= level[r]) end[held.pop()] = r;
            parent[r] = held[held.length - 1];
            held.push(r);
          }
          while (held.length > 1) end[held.pop()] = e;
          return;
        }
      }
      flat = []; level = [];
      walk(tree, 0, null, true);
      var n = flat.length, on = oFlat.length, stack = [];
      // Rows before the first one changed keep their places, and so do
      // those after the last one when the count is the same.
      var first = 0, last = n;
      while (first < n && first < on && flat[first] === oFlat[first] && level[first] === oLevel[first]) ++first;
      if (n === on)
        while (last > first && flat[last - 1] === oFlat[last - 1] && level[last - 1] === oLevel[last - 1]) --last;
      for (var g = first; g < (n === on ? last : on); ++g) if (at.get(oFlat[g].id) === g) at.delete(oFlat[g].id);
      for (var h = first; h < last; ++h) at.set(flat[h].id, h);
      parent = new Array(n); end = new Array(n);
      for (var i = 0; i < n; ++i) {
        while (stack.length && level[stack[stack.length - 1]] >= level[i]) end[stack.pop()] = i;
        parent[i] = stack.length ? stack[stack.length - 1] : -1;
        stack.push(i);
      }
      while (stack.length) end[stack.pop()] = n;
    }

    var fill = {
      update: update,
      // The tree changed in place (see reflatten): its rows placed again at
      // scrollTop or keep (a place()), those of unchanged topics kept. Null
      // when this is not the page's outline of that tree.
      change: function (changed, c, scrollTop, keep) {
        if (changed !== tree || live !== fill || !current() || above.parentNode !== root || below.parentNode !== root)
          return null;
        var ids = new Set();
        c.own.forEach(function (t) { ids.add(t.id); });
        c.parents.forEach(function (t) { ids.add(t.id); });
        var kept = new Map();
        els.forEach(function (el) {
          if (el.outlineTopic && !ids.has(el.outlineTopic.id)) kept.set(el.outlineTopic.id, el);
        });
        clear();
        reflatten(c.own, c.parents, c.gone);
        measureOffsets();
        above.style.height = '0px';
        below.style.height = offsets[flat.length] + 'px';
        var found = !!(keep && at.has(keep.id));
        if (found) scrollTop = above.getBoundingClientRect().top + scroller().scrollTop + offsets[at.get(keep.id)] + keep.into;
        scroller().scrollTop = scrollTop;
        reuse = kept;
        try { update(false); } finally { reuse = null; }
        return { kept: found };
      },
      holds: function (el) { return root.contains(el); },
      rowClick: function (t, e) { if (hooks && hooks.onRowClick) hooks.onRowClick(t, e); },
      // The topic, its parent topic, its place among its siblings and its level.
      info: function (id) { return info.get(id) || null; },
      // The row of a shown topic, scrolled into the window and made if need be.
      reveal: function (id) {
        var k = at.get(id);
        if (k === undefined) return null;
        if (k < a || k >= b) {
          var screen = Math.max(window.innerHeight || 0, 300);
          var s = scroller();
          s.scrollTop = above.getBoundingClientRect().top + s.scrollTop + offsets[k] - screen / 3;
          update(false);
        }
        return els.get(k) || null;
      },
      // Opens the folded branches holding a topic; true when one was folded.
      unfoldTo: function (id) {
        var opened = false;
        for (var i = info.get(id), p = i && i.parent; p; p = info.get(p.id).parent) {
          if (p.isToggler) { p.isToggler = false; opened = true; touchedTopics.add(p.id); }
        }
        if (opened) rebuild();
        return opened;
      },
      toggle: function (id) {
        var i = info.get(id);
        if (!i || !subsOf(i.t).length) return;
        i.t.isToggler = !i.t.isToggler;
        touchedTopics.add(id);
        rebuild();
      },
      // The rows made: [first, end) in the shown order, and how many rows are shown.
      made: function () { return { first: a, end: b, shown: flat.length }; },
      // The row at the window's top and how far into it the window starts;
      // null above the first row.
      place: function () {
        if (above.parentNode !== root || !flat.length) return null;
        var screenTop = -above.getBoundingClientRect().top;
        if (screenTop <= 0) return null;
        var k = indexAt(screenTop);
        return { id: flat[k].id, into: screenTop - offsets[k] };
      },
      // Whether the place asked for was in this tree.
      kept: false
    };

    flatten();
    measureOffsets();
    below.style.height = offsets[flat.length] + 'px';
    if (current()) {
      live = fill;
      if (keep && at.has(keep.id)) {
        scrollTop = above.getBoundingClientRect().top + scroller().scrollTop + offsets[at.get(keep.id)] + keep.into;
        fill.kept = true;
      }
      scroller().scrollTop = scrollTop;
      update(false);
    }
    return fill;
  }

  // The topic tree's rows in root: whole makes every row (for exports),
  // otherwise the page's outline keeps the rows near the window. scrollTop is
  // the position to keep, unless keep (a place()) is in the tree. hooks.isCurrent()
  // false marks an outline a newer tree replaced.
  function renderTree(tree, root, hooks, whole, scrollTop, keep) {
    if (whole) {
      renderWhole(tree, 0, root, hooks);
      return null;
    }
    return windowed(tree, root, hooks, scrollTop || 0, keep || null);
  }

  var none = { update: function () {}, holds: function () { return false; }, rowClick: function () {}, info: function () { return null; }, reveal: function () { return null; },
               unfoldTo: function () { return false; }, toggle: function () {}, change: function () { return null; },
               made: function () { return { first: 0, end: 0, shown: 0 }; }, place: function () { return null; },
               kept: false };
  // The page's outline.
  function rows() { return live || none; }

  window.OutlineRender = {
    PNG: PNG,
    decode: decode,
    plainOf: plainOf,
    setRich: setRich,
    withOwnColours: withOwnColours,
    div: div,
    renderTopic: renderTopic,
    renderTree: renderTree,
    plainText: plainText,
    warmTexts: warmTexts,
    rows: rows,
    touched: touched,
    collectSoon: collectSoon,
    cancelCollect: cancelCollect
  };
})();
