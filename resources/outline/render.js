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
  // the selection, hooks.onRowClick(topic, event) gets the row's clicks.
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
    if (subs.length) {
      bullet.addEventListener('click', function (e) {
        e.stopPropagation();
        var folded = el.classList.toggle('folded');
        if (!folded && el.unfoldRows) el.unfoldRows();
        bullet.textContent = folded ? '\u25B8' : '\u25BE';
      });
    }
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
    setRich(text, decode(t.text));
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
      setRich(note, noteHtml);
      content.appendChild(note);
    }
    row.appendChild(content);
    if (hooks && hooks.onRowClick) row.addEventListener('click', function (e) { hooks.onRowClick(t, e); });
    el.appendChild(row);

    if (hooks && hooks.isSelected && hooks.isSelected(t.id)) el.classList.add('selected');
    return el;
  }

  // Rows are made in document order as they come near the window: those the
  // window shows at once, then more while the user scrolls towards them; a
  // spacer below the rows stands for those not made yet. A folded branch's rows
  // are made when it unfolds. hooks.isCurrent() false stops a fill a newer tree
  // replaced; whole makes everything at once.
  var AHEAD = 2; // screens of rows made below the window
  var live = null; // the fill of the page's outline
  function onScroll() { if (live) live.more(); }
  window.addEventListener('scroll', onScroll, { passive: true });
  window.addEventListener('resize', onScroll);

  function shownRows(t) {
    var n = 1, subs = Array.isArray(t.subs) ? t.subs : [];
    if (!t.isToggler) for (var i = 0; i < subs.length; ++i) n += shownRows(subs[i]);
    return n;
  }

  function renderTree(tree, root, hooks, whole) {
    var queue = [], made = 0, total = 0, rowHeight = 24, spacer = null, waiting = false, blank = false;
    for (var i = tree.length - 1; i >= 0; --i) {
      queue.push([tree[i], 0, root]);
      if (!whole) total += shownRows(tree[i]);
    }
    function current() { return !hooks || !hooks.isCurrent || hooks.isCurrent(); }
    function queueSubs(list, subs, level, box) {
      for (var k = subs.length - 1; k >= 0; --k) list.push([subs[k], level, box]);
    }
    // Makes one row; its sub-topics join the list (a folded one's wait for it to unfold).
    function step(list) {
      var item = list.pop(), t = item[0];
      var el = renderTopic(t, item[1], hooks);
      item[2].appendChild(el);
      if (list === queue) ++made;
      var subs = Array.isArray(t.subs) ? t.subs : [];
      if (subs.length) {
        var box = div('subs');
        el.appendChild(box);
        if (whole || !t.isToggler) {
          queueSubs(list, subs, item[1] + 1, box);
        } else {
          el.unfoldRows = function () {
            el.unfoldRows = null;
            var own = [];
            queueSubs(own, subs, item[1] + 1, box);
            while (own.length) step(own);
          };
        }
      }
      return t;
    }
    function place() {
      if (whole) return;
      if (!queue.length) {
        if (spacer) spacer.remove();
        spacer = null;
        return;
      }
      if (!spacer) {
        spacer = div('rest');
        root.appendChild(spacer);
      } else if (spacer.nextSibling) {
        root.appendChild(spacer);
      }
      spacer.style.height = Math.round(Math.max(0, total - made) * rowHeight) + 'px';
    }
    // Rows still missing between the window's bottom and AHEAD screens below it.
    function wanted() {
      if (!spacer || !current()) return 0;
      var screen = Math.max(window.innerHeight || 0, 600);
      var top = spacer.getBoundingClientRect().top;
      var first = root.getBoundingClientRect().top;
      if (made > 0 && top > first) rowHeight = Math.min(Math.max((top - first) / made, 8), 400);
      var gap = screen * (1 + AHEAD) - top;
      blank = top < screen;
      return gap > 0 ? Math.ceil(gap / rowHeight) + 1 : 0;
    }
    function slice() {
      waiting = false;
      // Longer slices while the window shows no rows (the user jumped ahead).
      var n = wanted(), end = performance.now() + (blank ? 40 : 12);
      while (queue.length && n > 0 && performance.now() < end)
        for (var k = 0; k < 20 && queue.length && n > 0; ++k, --n) step(queue);
      place();
      fill.more();
    }
    var fill = {
      more: function () {
        if (waiting || !queue.length || !current()) return;
        if (wanted() <= 0) return;
        waiting = true;
        setTimeout(slice, 0);
      },
      // The row of a topic, made with the rows before it if need be.
      reveal: function (id) {
        var found = root.querySelector('.topic[data-id="' + id + '"]');
        while (!found && queue.length) if (String(step(queue).id) === String(id)) found = root.querySelector('.topic[data-id="' + id + '"]');
        place();
        if (!found) {
          fill.all();
          found = root.querySelector('.topic[data-id="' + id + '"]');
        }
        return found;
      },
      // Every row, folded branches' too.
      all: function () {
        while (queue.length) step(queue);
        place();
        var folded = root.querySelectorAll('.topic.folded');
        for (var f = 0; f < folded.length; ++f) if (folded[f].unfoldRows) folded[f].unfoldRows();
      },
      pending: function () { return queue.length; }
    };
    if (whole) {
      fill.all();
      return fill;
    }
    // First the rows that fill the window (about 20 pixels each), then those below it.
    var screen = Math.max(window.innerHeight || 0, 600);
    for (var made0 = 0; queue.length && made0 < screen / 20 + 10; ++made0) step(queue);
    place();
    if (current()) {
      live = fill;
      fill.more();
    }
    return fill;
  }

  // The page's outline fill (the outline's own element).
  function rows() {
    return live || { more: function () {}, reveal: function (id) { return document.querySelector('.topic[data-id="' + id + '"]'); },
                     all: function () {}, pending: function () { return 0; } };
  }

  window.OutlineRender = {
    PNG: PNG,
    decode: decode,
    plainOf: plainOf,
    setRich: setRich,
    div: div,
    renderTopic: renderTopic,
    renderTree: renderTree,
    rows: rows
  };
})();
