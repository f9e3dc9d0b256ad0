// The outline page: shows the program's topic tree (a JSON array holding the
// root topic) and reports the user's requests through the bridge ($qt).
(function () {
  'use strict';

  // changes: the program's changes applied since its last whole tree
  // (-1: the page asked for the whole tree); byId: the tree's topics.
  var state = { tree: null, selected: [], generation: 0, keep: null, changes: -1, byId: null };

  function call(name, arg) {
    var q = window.$qt;
    if (!q || typeof q[name] !== 'function') return;
    if (arguments.length > 1) q[name](arg); else q[name]();
  }

  var R = window.OutlineRender;
  var decode = R.decode, plainOf = R.plainOf, div = R.div, PNG = R.PNG;

  function renderTree(tree, root, generation, scroll, keep) {
    return R.renderTree(tree, root, {
      isSelected: function (id) { return state.selected.indexOf(id) >= 0; },
      onRowClick: function (t, e) { select(t.id, e.ctrlKey || e.metaKey); },
      isCurrent: function () { return generation === state.generation; }
    }, false, scroll, keep);
  }

  function showSelection() {
    var all = document.querySelectorAll('.topic');
    for (var i = 0; i < all.length; ++i)
      all[i].classList.toggle('selected', state.selected.indexOf(Number(all[i].dataset.id)) >= 0);
  }

  function select(id, add) {
    if (add) {
      var at = state.selected.indexOf(id);
      if (at >= 0) state.selected.splice(at, 1); else state.selected.push(id);
    } else {
      state.selected = [id];
    }
    showSelection();
    call('jsCallSetActiveTopic', '[' + state.selected.join(',') + ']');
  }

  function ids(t, out) {
    out.push(t.id);
    (t.subs || []).forEach(function (s) { ids(s, out); });
    return out;
  }

  // Lists of a topic the page only reads: every empty one is this one.
  var NONE = Object.freeze([]);
  // A tree text from which on the page has the script engine collect soon.
  var LARGE_TREE = 1000000;

  function shareEmptyLists(tree) {
    var stack = tree.slice();
    while (stack.length) {
      var t = stack.pop();
      if (!t || typeof t !== 'object') continue;
      if (Array.isArray(t.attachment) && !t.attachment.length) t.attachment = NONE;
      if (Array.isArray(t.cliparts) && !t.cliparts.length) t.cliparts = NONE;
      if (Array.isArray(t.comment) && !t.comment.length) t.comment = NONE;
      if (Array.isArray(t.hyperLink) && !t.hyperLink.length) t.hyperLink = NONE;
      if (Array.isArray(t.marks) && !t.marks.length) t.marks = NONE;
      if (Array.isArray(t.pictures) && !t.pictures.length) t.pictures = NONE;
      if (Array.isArray(t.tags) && !t.tags.length) t.tags = NONE;
      if (!Array.isArray(t.subs)) continue;
      if (!t.subs.length) t.subs = NONE;
      for (var i = 0; i < t.subs.length; ++i) stack.push(t.subs[i]);
    }
  }

  // The topic's own members as sent, its lists read-only when empty.
  function shareOwnLists(t) {
    ['attachment', 'cliparts', 'comment', 'hyperLink', 'marks', 'pictures', 'tags'].forEach(function (k) {
      if (Array.isArray(t[k]) && !t[k].length) t[k] = NONE;
    });
  }

  function indexTree(tree) {
    var byId = new Map(), stack = tree.slice();
    while (stack.length) {
      var t = stack.pop();
      byId.set(t.id, t);
      for (var i = 0; i < (t.subs || NONE).length; ++i) stack.push(t.subs[i]);
    }
    return byId;
  }

  // The program's changes to the tree shown: topics' own members (new
  // topics among them) and topics' sub-topic lists by id: the topics changed
  // (own, parents) and the ids gone. False, the tree untouched, when they are
  // not changes to this tree.
  function applyChanges(c) {
    if (!state.tree || !state.tree.length || c.base !== state.changes) return false;
    var own = Array.isArray(c.own) ? c.own : [], subs = Array.isArray(c.subs) ? c.subs : [];
    var byId = state.byId || (state.byId = indexTree(state.tree));
    var sent = new Map();
    for (var i = 0; i < own.length; ++i) {
      if (!own[i] || typeof own[i].id !== 'number') return false;
      sent.set(own[i].id, own[i]);
    }
    function known(id) { return byId.has(id) || sent.has(id); }
    for (var j = 0; j < subs.length; ++j) {
      if (!Array.isArray(subs[j]) || !known(subs[j][0]) || !Array.isArray(subs[j][1])) return false;
      if (!subs[j][1].every(known)) return false;
    }
    // A topic the page changed itself (a fold) comes back as the program has it.
    var touched = R.touched();
    for (var id of touched) if (!sent.has(id) && byId.has(id)) return false;
    touched.clear();
    sent.forEach(function (o, id) {
      shareOwnLists(o);
      var t = byId.get(id);
      if (!t) {
        o.subs = NONE;
        byId.set(id, o);
        return;
      }
      Object.keys(t).forEach(function (k) { if (k !== 'subs') delete t[k]; });
      Object.keys(o).forEach(function (k) { t[k] = o[k]; });
    });
    // A topic left out of every list sent that was in one before is gone,
    // with its branch but for the topics the lists sent hold.
    var listed = new Set(), left = [];
    subs.forEach(function (s) {
      var was = byId.get(s[0]).subs || NONE;
      for (var i = 0; i < was.length; ++i) left.push(was[i]);
      s[1].forEach(function (id) { listed.add(id); });
    });
    subs.forEach(function (s) {
      var list = s[1].map(function (id) { return byId.get(id); });
      byId.get(s[0]).subs = list.length ? list : NONE;
    });
    var gone = [];
    while (left.length) {
      var g = left.pop();
      if (listed.has(g.id) || byId.get(g.id) !== g) continue;
      byId.delete(g.id);
      gone.push(g.id);
      for (var k = 0; k < (g.subs || NONE).length; ++k) left.push(g.subs[k]);
    }
    var changed = { own: [], parents: [], gone: gone };
    sent.forEach(function (o, id) { changed.own.push(byId.get(id)); });
    subs.forEach(function (s) { changed.parents.push(byId.get(s[0])); });
    return changed;
  }

  function load(json) {
    window.OutlineRender.cancelCollect();
    var tree;
    try {
      tree = JSON.parse(json);
    } catch (e) {
      return false;
    }
    var change = null;
    if (tree && !Array.isArray(tree) && tree.outlineChanges) {
      change = applyChanges(tree.outlineChanges);
      if (!change) {
        // Not changes to this tree: the whole one is asked for.
        state.changes = -1;
        call('jsCallOutline');
        return false;
      }
      state.changes += 1;
      tree = state.tree;
    } else {
      if (!Array.isArray(tree)) return false;
      shareEmptyLists(tree);
      state.tree = tree;
      state.byId = null;
      state.changes = 0;
      R.touched().clear();
      R.warmTexts(tree);
    }
    var root = document.getElementById('outline');
    var scroll = document.scrollingElement ? document.scrollingElement.scrollTop : 0;
    // The window stays at its row. A tree of the first rows only may lack it:
    // the whole tree that follows gets it.
    var keep = state.keep || R.rows().place();
    state.keep = null;
    if (state.selected.length) {
      var known = state.byId || (state.byId = indexTree(tree));
      state.selected = state.selected.filter(function (id) { return known.has(id); });
    }
    // Changes keep the outline shown, its unchanged rows with it.
    var shown = change ? R.rows().change(tree, change, scroll, keep) : null;
    if (!shown) {
      state.generation += 1;
      root.textContent = '';
      shown = renderTree(tree, root, state.generation, scroll, keep);
    }
    if (keep && !keep.again && shown && !shown.kept) state.keep = { id: keep.id, into: keep.into, again: true };
    if (json.length > LARGE_TREE) window.OutlineRender.collectSoon();
    return true;
  }

  // ---- export -----------------------------------------------------------------------

  function fileName(b64, ending) {
    var name = decode(b64).replace(/\.[A-Za-z0-9]{1,5}$/, '').replace(/[\\/:*?"<>|\u0000-\u001f]/g, '_').trim();
    return (name || 'Outline') + '.' + ending;
  }

  function escapeXml(s) {
    return String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
  }

  var CRC_TABLE = (function () {
    var t = new Uint32Array(256);
    for (var n = 0; n < 256; ++n) {
      var c = n;
      for (var k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
      t[n] = c >>> 0;
    }
    return t;
  })();

  function crc32(bytes) {
    var c = 0xFFFFFFFF;
    for (var i = 0; i < bytes.length; ++i) c = CRC_TABLE[(c ^ bytes[i]) & 0xFF] ^ (c >>> 8);
    return (c ^ 0xFFFFFFFF) >>> 0;
  }

  // A zip archive of stored (uncompressed) entries.
  function zip(files) {
    var enc = new TextEncoder();
    var parts = [], central = [], offset = 0;
    function u16(v) { return [v & 0xFF, (v >>> 8) & 0xFF]; }
    function u32(v) { return [v & 0xFF, (v >>> 8) & 0xFF, (v >>> 16) & 0xFF, (v >>> 24) & 0xFF]; }
    files.forEach(function (f) {
      var name = enc.encode(f.name), data = f.data || enc.encode(f.text), crc = crc32(data);
      var common = [].concat(u16(20), u16(0x0800), u16(0), u16(0), u16(0x21), u32(crc), u32(data.length),
                             u32(data.length), u16(name.length), u16(0));
      var local = new Uint8Array([].concat(u32(0x04034b50), common));
      parts.push(local, name, data);
      central.push(new Uint8Array([].concat(u32(0x02014b50), u16(20), common, u16(0), u16(0), u16(0), u32(0),
                                            u32(offset))), name);
      offset += local.length + name.length + data.length;
    });
    var size = central.reduce(function (n, p) { return n + p.length; }, 0);
    var end = new Uint8Array([].concat(u32(0x06054b50), u16(0), u16(0), u16(files.length), u16(files.length),
                                       u32(size), u32(offset), u16(0)));
    return new Blob(parts.concat(central, [end]), { type: 'application/vnd.openxmlformats-officedocument.wordprocessingml.document' });
  }

  function base64Bytes(b64) {
    var bin = atob(b64), bytes = new Uint8Array(bin.length);
    for (var i = 0; i < bin.length; ++i) bytes[i] = bin.charCodeAt(i);
    return bytes;
  }

  // A note's paragraphs as plain texts.
  function noteParagraphs(html) {
    var doc = new DOMParser().parseFromString(html || '', 'text/html'), out = [];
    (function walk(el) {
      var inline = '';
      function flush() { var t = inline.replace(/\s+/g, ' ').trim(); if (t) out.push(t); inline = ''; }
      for (var c = el.firstChild; c; c = c.nextSibling) {
        if (c.nodeType === 3) { inline += c.nodeValue; continue; }
        if (c.nodeType !== 1) continue;
        if (/^(P|DIV|LI|H[1-6]|TR|BLOCKQUOTE|PRE|UL|OL|TABLE|TBODY|THEAD)$/.test(c.tagName)) { flush(); walk(c); }
        else if (c.tagName === 'BR') flush();
        else inline += c.textContent;
      }
      flush();
    })(doc.body || doc.documentElement);
    return out;
  }

  var W_NS = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"' +
             ' xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"' +
             ' xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"' +
             ' xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"' +
             ' xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture"';

  // The topics' clip art (SVG, base64) drawn as PNG: SVG -> { url, width, height }.
  function clipartPictures() {
    var svgs = {};
    (function walk(list) {
      list.forEach(function (t) {
        (t.cliparts || []).forEach(function (c) { if (typeof c === 'string' && /^[A-Za-z0-9+/=]+$/.test(c)) svgs[c] = null; });
        walk(t.subs || []);
      });
    })(state.tree || []);
    var pictures = {};
    return Promise.all(Object.keys(svgs).map(function (c) {
      var img = new Image();
      img.src = 'data:image/svg+xml;base64,' + c;
      return img.decode().then(function () {
        var w = img.naturalWidth || 64, h = img.naturalHeight || 64;
        var canvas = document.createElement('canvas');
        canvas.width = w;
        canvas.height = h;
        canvas.getContext('2d').drawImage(img, 0, 0, w, h);
        pictures[c] = { url: canvas.toDataURL('image/png'), width: w, height: h };
      }).catch(function () {});
    })).then(function () { return pictures; });
  }

  // The outline as a Word document: each topic a paragraph indented by its
  // level with its marks before its text, then its pictures and clip art
  // (cliparts: clipartPictures()) and its note.
  function wordBlob(cliparts) {
    var media = [], byUrl = {}, shapes = 0;
    // A PNG data URL as an inline picture of w x h CSS pixels (at most the text's width).
    function picture(url, w, h) {
      if (typeof url !== 'string' || url.indexOf(PNG) !== 0 || url.length <= PNG.length) return '';
      var m = byUrl[url];
      if (!m) {
        var bytes;
        try { bytes = base64Bytes(url.slice(PNG.length)); } catch (e) { return ''; }
        m = byUrl[url] = { id: 'rIdImg' + (media.length + 1), name: 'media/image' + (media.length + 1) + '.png', data: bytes };
        media.push(m);
      }
      w = w > 0 ? w : 16; h = h > 0 ? h : 16;
      var fit = Math.min(1, 600 / w), cx = Math.round(w * fit * 9525), cy = Math.round(h * fit * 9525), n = ++shapes;
      return '<w:r><w:drawing><wp:inline distT="0" distB="0" distL="0" distR="0"><wp:extent cx="' + cx + '" cy="' + cy +
             '"/><wp:docPr id="' + n + '" name="Picture ' + n + '"/><a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture">' +
             '<pic:pic><pic:nvPicPr><pic:cNvPr id="' + n + '" name="image' + n + '.png"/><pic:cNvPicPr/></pic:nvPicPr>' +
             '<pic:blipFill><a:blip r:embed="' + m.id + '"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>' +
             '<pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="' + cx + '" cy="' + cy + '"/></a:xfrm>' +
             '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic>' +
             '</wp:inline></w:drawing></w:r>';
    }
    function run(text, props) {
      return '<w:r><w:rPr>' + props + '</w:rPr><w:t xml:space="preserve">' + escapeXml(text) + '</w:t></w:r>';
    }
    function paragraph(level, runs) {
      return '<w:p><w:pPr><w:ind w:left="' + (level * 420) + '"/></w:pPr>' + runs + '</w:p>';
    }
    var body = [];
    (function walk(list, level) {
      list.forEach(function (t) {
        var size = level === 0 ? 36 : level === 1 ? 28 : 22;
        var marks = (t.marks || []).map(function (m) { return picture(m.url, 16, 16); }).join('');
        var number = typeof t.numbering === 'string' && t.numbering ? t.numbering + ' ' : '';
        var text = number + plainOf(decode(t.text)).replace(/\s+/g, ' ').trim();
        body.push(paragraph(level, marks + run(text, (level === 0 ? '<w:b/>' : '') + '<w:sz w:val="' + size + '"/>')));
        var pictures = (t.pictures || []).map(function (p) { return picture(p.url, p.width, p.height); })
          .concat((t.cliparts || []).map(function (c) {
            var p = cliparts && cliparts[c];
            return p ? picture(p.url, p.width, p.height) : '';
          })).join('');
        if (pictures) body.push(paragraph(level, pictures));
        noteParagraphs(decode(t.note)).forEach(function (line) {
          body.push(paragraph(level + 1, run(line, '<w:color w:val="5A5A5A"/><w:sz w:val="20"/>')));
        });
        walk(t.subs || [], level + 1);
      });
    })(state.tree || [], 0);
    var rels = media.map(function (m) {
      return '<Relationship Id="' + m.id + '" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="' + m.name + '"/>';
    }).join('');
    return zip([
      { name: '[Content_Types].xml', text: '<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Default Extension="png" ContentType="image/png"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>' },
      { name: '_rels/.rels', text: '<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>' },
      { name: 'word/document.xml', text: '<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document ' + W_NS + '><w:body>' + body.join('') + '</w:body></w:document>' },
      { name: 'word/_rels/document.xml.rels', text: '<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">' + rels + '</Relationships>' }
    ].concat(media.map(function (m) { return { name: 'word/' + m.name, data: m.data }; })));
  }

  // The whole outline at once, whatever the window shows yet: the rows as the
  // window shows them, without the selection.
  function wholeOutline() {
    var box = div('outline');
    R.renderTree(state.tree || [], box, null, true);
    Array.prototype.forEach.call(box.querySelectorAll('.drill-bar'), function (b) { b.remove(); });
    return box;
  }

  var EXPORT_BASE = 'font-family:sans-serif;font-size:14px;color:#1e1e1e;background-color:#ffffff;';

  // What makes the rows' look. The page's style sheets cannot be read back
  // (local files), so an export's copy carries each element's computed look.
  var LOOK = ['display', 'flex-direction', 'flex-grow', 'flex-shrink', 'flex-basis', 'align-items', 'box-sizing',
              'min-width', 'max-width', 'margin-top', 'margin-right', 'margin-bottom', 'margin-left',
              'padding-top', 'padding-right', 'padding-bottom', 'padding-left',
              'border-top-width', 'border-top-style', 'border-top-color', 'border-right-width', 'border-right-style',
              'border-right-color', 'border-bottom-width', 'border-bottom-style', 'border-bottom-color',
              'border-left-width', 'border-left-style', 'border-left-color', 'border-top-left-radius',
              'border-top-right-radius', 'border-bottom-left-radius', 'border-bottom-right-radius',
              'background-color', 'vertical-align', 'text-decoration-line', 'text-decoration-color',
              'text-decoration-style', 'border-collapse', 'list-style-type',
              'color', 'font-family', 'font-size', 'font-weight', 'font-style', 'line-height', 'text-align',
              'white-space', 'text-indent'];
  var INHERITED = { 'color': 1, 'font-family': 1, 'font-size': 1, 'font-weight': 1, 'font-style': 1, 'line-height': 1,
                    'text-align': 1, 'white-space': 1, 'text-indent': 1, 'border-collapse': 1, 'list-style-type': 1 };

  // A copy of the laid-out outline carrying its look: per element what differs
  // from a bare element of its kind (inherited values where they differ from
  // the parent's), the size of fixed flex items (bullets, numbers), ::before
  // texts as text. Elements of the same kind in the same place share a look.
  function copyLook(host) {
    var bare = {}, looks = {};
    function bareLook(tag) {
      if (bare[tag]) return bare[tag];
      var probe = document.createElement(tag);
      host.appendChild(probe);
      var cs = getComputedStyle(probe), look = {};
      LOOK.forEach(function (p) { look[p] = cs.getPropertyValue(p); });
      probe.remove();
      return (bare[tag] = look);
    }
    function lookOf(from, key, parent) {
      var known = looks[key];
      if (known) return known;
      var cs = getComputedStyle(from), plain = bareLook(from.tagName.toLowerCase()), values = {}, css = '';
      LOOK.forEach(function (p) {
        var v = cs.getPropertyValue(p);
        values[p] = v;
        if (INHERITED[p] ? !parent || v !== parent.values[p] : v !== plain[p]) css += p + ':' + v + ';';
      });
      var before = getComputedStyle(from, '::before').getPropertyValue('content'), text = null;
      if (/^".*"$/.test(before)) {
        try { text = JSON.parse(before); } catch (e) { text = null; }
      }
      return (looks[key] = { values: values, css: css, before: text,
                             fixed: values['flex-grow'] === '0' && values['flex-shrink'] === '0' });
    }
    function copy(from, to, parentKey, parent) {
      var key = parentKey + '>' + from.tagName + '.' + from.className + '[' + (from.getAttribute('style') || '') + ']';
      var look = lookOf(from, key, parent), css = look.css;
      if (look.fixed) {
        var r = from.getBoundingClientRect();
        css += 'width:' + r.width + 'px;height:' + r.height + 'px;';
      }
      to.setAttribute('style', css);
      if (look.before !== null) to.insertBefore(document.createTextNode(look.before), to.firstChild);
      for (var i = 0; i < from.children.length; ++i) copy(from.children[i], to.children[i], key, look);
    }
    var root = host.firstChild, out = root.cloneNode(true);
    copy(root, out, '', null);
    return out;
  }

  // The whole outline laid out at a width (CSS pixels) in a hidden box of the
  // page in the light look, once its pictures are in: a copy carrying its
  // look, its height and every topic's vertical extent by id.
  function layOut(width) {
    var host = document.createElement('div');
    host.setAttribute('aria-hidden', 'true');
    host.style.cssText = 'position:absolute;left:-100000px;top:0;visibility:hidden;width:' + width + 'px;' + EXPORT_BASE;
    host.appendChild(wholeOutline());
    document.body.appendChild(host);
    var imgs = Array.prototype.slice.call(host.querySelectorAll('img'));
    return Promise.all(imgs.map(function (img) { return img.decode().catch(function () {}); })).then(function () {
      // Read at once: the page is not drawn in between.
      var dark = document.body.classList.contains('dark');
      document.body.classList.remove('dark');
      var top = host.getBoundingClientRect().top;
      function extent(el) {
        var b = el.getBoundingClientRect();
        return [b.top - top, b.bottom - top];
      }
      var topics = {};
      Array.prototype.forEach.call(host.querySelectorAll('.topic'), function (t) { topics[t.dataset.id] = extent(t); });
      var height = Math.max(1, Math.ceil(host.getBoundingClientRect().height));
      var box = copyLook(host);
      if (dark) document.body.classList.add('dark');
      host.remove();
      return { box: box, width: width, height: height, topics: topics };
    });
  }

  function htmlBlob(title) {
    return layOut(900).then(function (layout) {
      var page = '<!DOCTYPE html><html><head><meta charset="utf-8"><title>' + escapeXml(title) + '</title></head>' +
                 '<body style="margin:0;' + EXPORT_BASE + '"><div style="max-width:' + layout.width + 'px">' +
                 layout.box.outerHTML + '</div></body></html>';
      return new Blob([page], { type: 'text/html' });
    });
  }

  // The part of the laid-out outline between two heights: topics wholly above
  // it become one gap per level, those below it are left out, so each part
  // stays small however long the outline is.
  function partOf(layout, start, end) {
    function fill(from, to) {
      var gap = 0;
      function flush() {
        if (gap <= 0) return;
        var spacer = document.createElement('div');
        spacer.setAttribute('style', 'height:' + gap + 'px');
        to.appendChild(spacer);
        gap = 0;
      }
      for (var c = from.firstChild; c; c = c.nextSibling) {
        var at = c.nodeType === 1 && c.classList.contains('topic') ? layout.topics[c.dataset.id] : null;
        if (!at) {
          flush();
          to.appendChild(c.cloneNode(true));
          continue;
        }
        if (at[1] <= start) {
          gap += at[1] - at[0];
          continue;
        }
        if (at[0] >= end) break;
        flush();
        var topic = c.cloneNode(false);
        for (var p = c.firstChild; p; p = p.nextSibling) {
          if (p.nodeType === 1 && p.classList.contains('subs')) {
            var subs = p.cloneNode(false);
            fill(p, subs);
            topic.appendChild(subs);
          } else {
            topic.appendChild(p.cloneNode(true));
          }
        }
        to.appendChild(topic);
      }
      flush();
    }
    var part = layout.box.cloneNode(false);
    fill(layout.box, part);
    return part;
  }

  // The outline between two heights as a picture (an SVG image of the page's own rendering).
  function partPicture(layout, start, end) {
    var svg = '<svg xmlns="http://www.w3.org/2000/svg" width="' + layout.width + '" height="' + (end - start) + '">' +
              '<foreignObject x="0" y="0" width="100%" height="100%">' +
              '<div xmlns="http://www.w3.org/1999/xhtml" style="position:relative;top:' + (-start) + 'px;' + EXPORT_BASE + '">' +
              new XMLSerializer().serializeToString(partOf(layout, start, end)) + '</div></foreignObject></svg>';
    var img = new Image();
    img.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(svg);
    return img.decode().then(function () { return img; });
  }

  // Draws the outline's parts one after another, each at its place.
  function drawParts(layout, parts, draw) {
    return parts.reduce(function (done, part) {
      return done.then(function () {
        return partPicture(layout, part[0], part[1]).then(function (img) { draw(img, part); });
      });
    }, Promise.resolve());
  }

  function whiteCanvas(width, height) {
    var canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    var ctx = canvas.getContext('2d');
    ctx.fillStyle = '#ffffff';
    ctx.fillRect(0, 0, width, height);
    return canvas;
  }

  // The outline on one canvas (at most 32,000 pixels high), drawn in bands.
  function drawWhole(width, margin, scale) {
    return layOut(Math.floor((width - 2 * margin) / scale)).then(function (layout) {
      var limit = 32000;
      var shown = Math.min(layout.height, (limit - 2 * margin) / scale);
      var canvas = whiteCanvas(width, Math.ceil(shown * scale + 2 * margin));
      var ctx = canvas.getContext('2d'), band = 2000, parts = [];
      for (var y = 0; y < shown; y += band) parts.push([y, Math.min(y + band, shown)]);
      return drawParts(layout, parts, function (img, part) {
        ctx.drawImage(img, margin, margin + part[0] * scale, layout.width * scale, (part[1] - part[0]) * scale);
      }).then(function () { return canvas; });
    });
  }

  function canvasBlob(canvas, type, quality) {
    return new Promise(function (resolve, reject) {
      canvas.toBlob(function (b) { if (b) resolve(b); else reject(new Error('no picture')); }, type, quality);
    });
  }

  function imageBlob() {
    return drawWhole(1400, 40, 1.5).then(function (canvas) { return canvasBlob(canvas, 'image/png'); });
  }

  // The PDF: the engine prints the page, whose print style sheet shows only
  // a copy of the whole outline (.print-copy) as text on white pages; the
  // program hands the file back (DataManager.pdfPrinted). One at a time.
  var printed = Promise.resolve(), printDone = null;
  function pdfBlob() {
    var made = printed.then(function () {
      if (!window.$qt || typeof window.$qt.jsCallPrintPdf !== 'function') throw new Error('no printing');
      var copy = wholeOutline();
      copy.removeAttribute('id');
      copy.classList.add('print-copy');
      document.body.appendChild(copy);
      var imgs = Array.prototype.slice.call(copy.querySelectorAll('img'));
      return Promise.all(imgs.map(function (img) { return img.decode().catch(function () {}); }))
        .then(function () {
          return new Promise(function (resolve) {
            printDone = resolve;
            call('jsCallPrintPdf');
          });
        })
        .then(function (b64) {
          copy.remove();
          if (!b64) throw new Error('not printed');
          return new Blob([base64Bytes(b64)], { type: 'application/pdf' });
        }, function (e) { copy.remove(); throw e; });
    });
    printed = made.catch(function () {});
    return made;
  }

  var KINDS = { pdf: 'pdf', image: 'png', word: 'docx', html: 'html' };

  function build(kind, nameB64) {
    var name = fileName(nameB64, KINDS[kind]);
    var made = kind === 'pdf' ? pdfBlob() : kind === 'image' ? imageBlob()
             : kind === 'word' ? clipartPictures().then(wordBlob) : htmlBlob(name);
    return made.then(function (blob) { return { name: name, blob: blob }; });
  }

  function download(file) {
    var a = document.createElement('a');
    a.href = URL.createObjectURL(file.blob);
    a.download = file.name;
    document.body.appendChild(a);
    a.click();
    setTimeout(function () { URL.revokeObjectURL(a.href); a.remove(); }, 60000);
  }

  // ---- the program's calls ------------------------------------------------------------

  window.initDataManager = function (json) { load(json); };

  window.DataManager = {
    updateDataByPC: function (json, callType) { load(json); },
    // The tree shown and its ids (as keys), rows made or not.
    tree: function () { return state.tree || []; },
    // The selected topics' ids, their rows made or not.
    selection: function () { return state.selected.slice(); },
    topicIds: function () {
      var known = {};
      (state.tree || []).forEach(function (t) { ids(t, []).forEach(function (id) { known[id] = true; }); });
      return known;
    },
    setTheme: function (name) { document.body.classList.toggle('dark', name === 'dark'); },
    setItemBlur: function () { if (document.activeElement) document.activeElement.blur(); },
    // Indenting comes with the outline's editing; both directions are reported unavailable.
    setIndent: function () { call('jsCallSetTabValue', JSON.stringify({ tab: false, shiftTab: false })); },
    outputFile: function (kind, nameB64) {
      if (!KINDS[kind]) return;
      build(kind, nameB64).then(download, function () {});
    },
    // The export as base64 text with its file name (for checks without a download).
    outputText: function (kind, nameB64) {
      if (!KINDS[kind]) return Promise.resolve(null);
      return build(kind, nameB64).then(function (file) {
        return file.blob.arrayBuffer().then(function (buf) {
          var bytes = new Uint8Array(buf), bin = '';
          for (var i = 0; i < bytes.length; i += 0x8000) bin += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
          return { name: file.name, data: btoa(bin) };
        });
      });
    },
    // The program's answer to jsCallPrintPdf: the PDF file as base64, empty when it failed.
    pdfPrinted: function (b64) {
      var done = printDone;
      printDone = null;
      if (done) done(typeof b64 === 'string' ? b64 : '');
    },
    setFind: function () {},
    // Asked after a tree of the first rows only: the program sends the rest
    // once they are on the screen (a frame drawn with them).
    tellWhenShown: function () {
      requestAnimationFrame(function () {
        requestAnimationFrame(function () { setTimeout(function () { call('jsCallRowsShown'); }, 0); });
      });
    },
    // The map's selection shown (on entering the outline): its last row in the window.
    showSelection: function (list) {
      var known = window.DataManager.topicIds();
      state.selected = (Array.isArray(list) ? list : []).filter(function (id) { return known[id]; });
      showSelection();
      var last = state.selected[state.selected.length - 1];
      var el = last ? R.rows().reveal(last) : null;
      var row = el && el.querySelector(':scope > .row');
      if (row) row.scrollIntoView({ block: 'nearest' });
    },
    getHighPicture: function (id, effect, url) {
      if (typeof url !== 'string' || url.indexOf(PNG) !== 0) return;
      var imgs = document.querySelectorAll('.pictures img');
      for (var i = 0; i < imgs.length; ++i) if (imgs[i].dataset.id === String(id)) imgs[i].src = url;
      // Rows made later show it too.
      (function walk(list) {
        list.forEach(function (t) {
          (t.pictures || []).forEach(function (p) {
            if (String(p.id) !== String(id)) return;
            p.url = url;
            R.touched().add(t.id);
          });
          walk(t.subs || []);
        });
      })(state.tree || []);
    },
    focusDocument: function () { document.getElementById('outline').focus(); }
  };

  document.addEventListener('keydown', function (e) {
    var ctrl = e.ctrlKey || e.metaKey;
    var zoom = ctrl && (e.key === '+' || e.key === '=') ? '+' : ctrl && e.key === '-' ? '-' : ctrl && e.key === '0' ? '0' : '';
    if (zoom) { e.preventDefault(); call('jsCallZoomChange', zoom); return; }
    if (e.key === 'F10' || (ctrl && e.shiftKey && (e.key === 'M' || e.key === 'm'))) {
      e.preventDefault();
      call('jsCallChangeMapMode');
      return;
    }
    if (ctrl && (e.key === 's' || e.key === 'S')) {
      e.preventDefault();
      call(e.shiftKey ? 'jsCallShortcutsSaveAs' : 'jsCallShortcutsSave');
      return;
    }
    if (ctrl && !e.shiftKey && (e.key === 'z' || e.key === 'Z')) { e.preventDefault(); call('jsCallUndo'); return; }
    if (ctrl && (e.key === 'y' || e.key === 'Y' || (e.shiftKey && (e.key === 'z' || e.key === 'Z')))) {
      e.preventDefault();
      call('jsCallRedo');
    }
  });
  document.addEventListener('wheel', function (e) {
    if (!e.ctrlKey) return;
    e.preventDefault();
    call('jsCallZoomChange', e.deltaY < 0 ? '+' : '-');
  }, { passive: false });

  document.addEventListener('DOMContentLoaded', function () {
    if (/[?&]theme=dark(&|$)/.test(window.location.search)) document.body.classList.add('dark');
    call('jsCallOutline');
  });
})();
