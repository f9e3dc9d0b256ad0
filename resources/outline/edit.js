// Editing in the outline page: row texts, new rows, indenting, moving,
// deleting, the clipboard, styles, folding and drops. Every change is sent
// to the program, which applies it to the map as one undo step and sends
// the tree back.
(function () {
  'use strict';

  function call(name, arg) {
    var q = window.$qt;
    if (!q || typeof q[name] !== 'function') return;
    if (arguments.length > 1) q[name](arg); else q[name]();
  }

  // Text typed or pasted into a row: the same allow-list as the rows show.
  var PURIFY = {
    ALLOWED_TAGS: ['p', 'span', 'div', 'b', 'i', 'u', 's', 'strong', 'em', 'strike', 'del', 'ins', 'sub', 'sup',
                   'br', 'font', 'ul', 'ol', 'li', 'img'],
    ALLOWED_ATTR: ['style', 'src', 'width', 'height', 'color', 'face', 'size', 'align', 'alt', 'dir', 'data-src'],
    ALLOW_DATA_ATTR: false,
    ALLOWED_URI_REGEXP: /^data:image\/(?:png|jpe?g|gif|webp|bmp);base64,/i
  };

  function clean(html) {
    if (window.DOMPurify && typeof window.DOMPurify.sanitize === 'function')
      return window.DOMPurify.sanitize(html, PURIFY);
    var d = document.createElement('div');
    d.innerHTML = '';
    d.textContent = new DOMParser().parseFromString(html, 'text/html').body.textContent || '';
    return d.innerHTML;
  }

  // A row's text as the program stores it: paragraphs, never a bare text.
  function bodyOf(textEl) {
    var html = clean(window.OutlineRender.withOwnColours(textEl).innerHTML).replace(/^\s+|\s+$/g, '');
    if (!html) return '';
    if (!/^<(p|div|ul|ol)\b/i.test(html)) html = '<p>' + html + '</p>';
    return html;
  }

  // The page's outline (it makes only the rows near the window).
  function rows() { return window.OutlineRender.rows(); }

  function topicOf(node) {
    while (node && node !== document) {
      if (node.classList && node.classList.contains('topic')) return node;
      node = node.parentNode;
    }
    return null;
  }

  function idOf(topic) { return topic ? Number(topic.dataset.id) : 0; }
  function textOf(topic) { return topic ? topic.querySelector(':scope > .row .text') : null; }

  // The tree's structure by topic id, rows made or not.
  function infoOf(id) { return rows().info(id); }
  function isRoot(id) { var i = infoOf(id); return !!i && !i.parent; }
  function parentOf(id) { var i = infoOf(id); return i && i.parent ? i.parent.id : 0; }
  function siblingOf(id, step) {
    var i = infoOf(id), s = i && i.parent ? (i.parent.subs || [])[i.index + step] : null;
    return s ? s.id : 0;
  }

  function selectedIds() {
    var dm = window.DataManager;
    return dm && dm.selection ? dm.selection() : [];
  }
  function current() {
    if (editing) return idOf(editing.topic);
    var sel = selectedIds();
    return sel.length ? sel[sel.length - 1] : 0;
  }

  // ---- text editing -------------------------------------------------------------------

  var editing = null; // { topic, text, before, flags }
  // The row added by the last insertion while it is edited for the first
  // time, and the row it was added at.
  var fresh = 0, freshFrom = 0;
  var FLAG = { bold: 'textBoldChange', italic: 'textItalicChange', underline: 'textUnderlineChange',
               strikeThrough: 'textStrikeOutChange', foreColor: 'textColorChange', backColor: 'backColorChange' };

  function startEdit(topic, atEnd) {
    if (!topic) return;
    if (editing && editing.topic === topic) return;
    commit();
    var text = textOf(topic);
    if (!text) return;
    editing = { topic: topic, text: text, before: bodyOf(text), flags: {},
                wasEmpty: !(text.textContent || '').trim() && !text.querySelector('img') };
    text.contentEditable = 'true';
    text.classList.add('editing');
    text.focus();
    var range = document.createRange();
    range.selectNodeContents(text);
    if (atEnd) range.collapse(false);
    var sel = window.getSelection();
    sel.removeAllRanges();
    sel.addRange(range);
  }

  function stopEditing() {
    var e = editing;
    editing = null;
    fresh = 0;
    if (e) {
      e.text.contentEditable = 'false';
      e.text.classList.remove('editing');
    }
    return e;
  }

  function flagsOf(e, element) {
    Object.keys(FLAG).forEach(function (k) { element[FLAG[k]] = !!e.flags[k]; });
    return element;
  }

  // What an edited row sends: a row that was empty and got no formatting
  // sends plain paragraphs, so the topic keeps its theme's font on the map.
  function editedBody(e) {
    if (!e.wasEmpty || Object.keys(e.flags).length) return bodyOf(e.text);
    var lines = (e.text.innerText || '').replace(/\n+$/, '').split('\n');
    if (lines.length === 1 && !lines[0].trim()) return '';
    return lines.map(function (l) {
      var d = document.createElement('div');
      d.textContent = l;
      return '<p>' + d.innerHTML + '</p>';
    }).join('');
  }

  // Sends the edited text when it changed; true when it did.
  function commit() {
    var e = stopEditing();
    if (!e) return false;
    var now = editedBody(e);
    if ((now === e.before || (e.wasEmpty && !now)) && !Object.keys(e.flags).length) return false;
    call('jsCallChangeText', JSON.stringify([flagsOf(e, { id: idOf(e.topic), text: now })]));
    return true;
  }

  // Escape: the text as it was; a row just added for this edit goes again
  // (its insertion is the last step on the undo stack).
  function cancel() {
    var added = editing && fresh === idOf(editing.topic), from = freshFrom;
    var e = stopEditing();
    if (e) {
      e.text.innerHTML = clean(e.before.replace(/^<p>([\s\S]*)<\/p>$/, '$1'));
      if (!added) return;
      call('jsCallUndo');
      // The row the new one was added at is the selection again.
      var el = from ? rows().reveal(from) : null;
      var row = el && el.querySelector(':scope > .row');
      if (row) row.click();
    }
  }

  // ---- structure ---------------------------------------------------------------------

  var pendingFocus = null; // 'new' after an insertion
  var insertedAt = 0; // the row of the last insertion

  function insert(type) {
    var id = current();
    if (!id) return;
    if (isRoot(id) && type !== 'sub') type = 'sub';
    // The edited text is an undo step of its own, before the insertion's;
    // the target keeps its text in the insertion.
    commit();
    pendingFocus = 'new';
    insertedAt = id;
    call('jsCallInsertTopic', JSON.stringify({ targetId: id, type: type, newText: '' }));
  }

  var resumeId = 0; // a row edited while it moves is edited on at its new place

  function move(ids, targetId, mode) {
    if (!ids.length || !targetId || ids.indexOf(targetId) >= 0) return;
    // The edited text, then the move: two undo steps; editing goes on at the new place.
    resumeId = editing ? idOf(editing.topic) : 0;
    commit();
    call('jsCallMoveShape', JSON.stringify([{ dragIds: ids, targetId: targetId, mode: mode }]));
  }

  // The topics the structure keys act on (ids).
  function movable() {
    var list = editing ? [idOf(editing.topic)] : selectedIds();
    return list.filter(function (id) { return infoOf(id) && !isRoot(id); });
  }

  function indent() {
    var list = movable();
    var prev = list.length ? siblingOf(list[0], -1) : 0;
    if (prev) move(list, prev, 'child');
  }

  function outdent() {
    var list = movable();
    var parent = list.length ? parentOf(list[0]) : 0;
    if (parent && !isRoot(parent)) move(list, parent, 'after');
  }

  function moveUpDown(down) {
    var list = movable();
    if (list.length !== 1) return;
    var other = siblingOf(list[0], down ? 1 : -1);
    if (other) move(list, other, down ? 'after' : 'before');
  }

  function removeSelected() {
    var list = selectedIds().filter(function (id) { return infoOf(id) && !isRoot(id); });
    if (!list.length) return;
    call('jsCallDeleteShape', '[' + list.join(',') + ']');
  }

  // What the indent buttons can do for the current rows.
  function reportIndent() {
    var first = movable()[0];
    var parent = first ? parentOf(first) : 0;
    call('jsCallSetTabValue', JSON.stringify({
      tab: !!(first && siblingOf(first, -1)),
      shiftTab: !!(parent && !isRoot(parent))
    }));
  }

  // ---- keys ----------------------------------------------------------------------------

  function style(type) {
    if (editing) {
      var cmd = type === 'strikeThrough' ? 'strikeThrough' : type;
      document.execCommand(cmd, false, null);
      editing.flags[type] = true;
      return;
    }
    call('jsCallMultiSetStyle', JSON.stringify({ type: type }));
  }

  document.addEventListener('keydown', function (e) {
    var ctrl = e.ctrlKey || e.metaKey;
    var topic = current();
    if (ctrl && (e.key === 'f' || e.key === 'F')) {
      e.preventDefault();
      setFind();
      return;
    }
    if (finder && e.target && finder.bar.contains(e.target)) return;
    if (e.key === 'Tab') {
      e.preventDefault();
      if (e.shiftKey) outdent(); else indent();
      return;
    }
    if (ctrl && !e.shiftKey && /^[biu]$/i.test(e.key)) {
      e.preventDefault();
      style({ b: 'bold', i: 'italic', u: 'underline' }[e.key.toLowerCase()]);
      return;
    }
    if (ctrl && e.shiftKey && (e.key === 'X' || e.key === 'x')) {
      e.preventDefault();
      style('strikeThrough');
      return;
    }
    if (e.altKey && (e.key === 'ArrowUp' || e.key === 'ArrowDown')) {
      e.preventDefault();
      moveUpDown(e.key === 'ArrowDown');
      return;
    }
    if (editing) {
      // As on the map: the edit ends (its text a step of its own) and the step is taken back
      // or done again; saving takes the text first.
      if (ctrl && /^[zy]$/i.test(e.key)) {
        e.preventDefault();
        e.stopImmediatePropagation();
        commit();
        call(/^z$/i.test(e.key) && !e.shiftKey ? 'jsCallUndo' : 'jsCallRedo');
        return;
      }
      if (ctrl && (e.key === 's' || e.key === 'S')) {
        commit();
        return;
      }
      if (e.key === 'Enter' && !e.shiftKey) {
        e.preventDefault();
        insert(ctrl ? 'sub' : 'next');
      } else if (e.key === 'Escape') {
        e.preventDefault();
        cancel();
      }
      return;
    }
    if (!topic) return;
    if (e.key === 'Enter') {
      e.preventDefault();
      insert(e.shiftKey ? 'prev' : ctrl ? 'sub' : 'next');
    } else if (e.key === 'Insert') {
      e.preventDefault();
      insert('sub');
    } else if (e.key === 'F2') {
      e.preventDefault();
      startEdit(rows().reveal(topic), true);
    } else if (e.key === 'Delete' || e.key === 'Backspace') {
      e.preventDefault();
      removeSelected();
    } else if (ctrl && (e.key === 'c' || e.key === 'C')) {
      e.preventDefault();
      call('jsCallCopySlotInOutline', String(topic));
    } else if (ctrl && (e.key === 'x' || e.key === 'X')) {
      e.preventDefault();
      call('jsCallCutSlotInOutline', String(topic));
    } else if (ctrl && (e.key === 'v' || e.key === 'V')) {
      e.preventDefault();
      call('jsCallPasteSlotInOutline', String(topic));
    }
  }, true);

  // ---- mouse ------------------------------------------------------------------------

  var outline = function () { return document.getElementById('outline'); };

  document.addEventListener('dblclick', function (e) {
    var topic = topicOf(e.target);
    if (topic && e.target.closest && e.target.closest('.row') && !e.target.closest('.bullet, .chip, .note, .pictures, .marks'))
      startEdit(topic, false);
  });

  document.addEventListener('focusout', function (e) {
    if (editing && e.target === editing.text) commit();
  });

  function drill(topic, type) {
    call('jsCallDrillTopic', JSON.stringify({ id: idOf(topic), type: type }));
  }

  document.addEventListener('click', function (e) {
    var exit = e.target.closest && e.target.closest('.drill-exit');
    if (exit) {
      e.stopPropagation();
      drill(topicOf(exit), 'stopDrill');
      return;
    }
    var bullet = e.target.closest && e.target.closest('.bullet.folder');
    if (bullet) {
      var topic = topicOf(bullet);
      // The program folds the branch on the map too and sends the tree back.
      call('jsCallTogglerTopic', JSON.stringify({ id: idOf(topic),
                                                  type: topic.classList.contains('folded') ? 'stopToggle' : 'toggle' }));
      return;
    }
    if (!editing || !editing.text.contains(e.target)) setTimeout(reportIndent, 0);
  }, true);

  // Rows dragged onto other rows: above, below or (in the middle right) under them.
  var dragged = null;

  function dropMode(row, e) {
    var r = row.getBoundingClientRect();
    var y = (e.clientY - r.top) / Math.max(1, r.height);
    if (y < 0.3) return 'before';
    if (y > 0.7) return 'after';
    return 'child';
  }

  function clearMarks() {
    var marked = document.querySelectorAll('.drop-before, .drop-after, .drop-child');
    for (var i = 0; i < marked.length; ++i) marked[i].classList.remove('drop-before', 'drop-after', 'drop-child');
  }

  document.addEventListener('dragstart', function (e) {
    var row = e.target.closest && e.target.closest('.row');
    var topic = topicOf(row), id = idOf(topic);
    if (!row || !topic || isRoot(id) || editing) return;
    var sel = selectedIds();
    dragged = sel.indexOf(id) >= 0 ? sel.filter(function (s) { return infoOf(s) && !isRoot(s); }) : [id];
    e.dataTransfer.effectAllowed = 'move';
    e.dataTransfer.setData('application/x-ramiflow-rows', dragged.join(','));
  });

  document.addEventListener('mousedown', function (e) {
    if (editing && !editing.text.contains(e.target)) commit();
    var row = e.target.closest && e.target.closest('.row');
    if (row && !isRoot(idOf(topicOf(row))) && !(editing && editing.text.contains(e.target))) row.draggable = true;
  }, true);

  document.addEventListener('dragover', function (e) {
    var row = e.target.closest && e.target.closest('.row');
    clearMarks();
    // A row dragged away from the window is dropped from the page and its
    // drag's end may not reach here: a drag of something else is not a row's.
    var types = e.dataTransfer ? Array.prototype.slice.call(e.dataTransfer.types || []) : [];
    if (dragged && types.indexOf('application/x-ramiflow-rows') < 0) dragged = null;
    if (!row) return;
    var topic = topicOf(row);
    if (dragged) {
      if (dragged.indexOf(idOf(topic)) >= 0) return;
      var mode = isRoot(idOf(topic)) ? 'child' : dropMode(row, e);
      row.classList.add('drop-' + mode);
      e.dataTransfer.dropEffect = 'move';
    } else {
      row.classList.add('drop-child');
      e.dataTransfer.dropEffect = 'copy';
    }
    e.preventDefault();
  });

  document.addEventListener('dragleave', function (e) {
    if (!e.relatedTarget) clearMarks();
  });

  document.addEventListener('drop', function (e) {
    var row = e.target.closest && e.target.closest('.row');
    clearMarks();
    e.preventDefault();
    var topic = topicOf(row);
    if (!topic) { dragged = null; return; }
    if (dragged) {
      var ids = dragged;
      dragged = null;
      // A row never goes under itself or one of its own rows.
      for (var p = idOf(topic); p; p = parentOf(p)) if (ids.indexOf(p) >= 0) return;
      move(ids, idOf(topic), isRoot(idOf(topic)) ? 'child' : dropMode(row, e));
      return;
    }
    // Files, links or text from another program: the program reads what was
    // dragged and asks what to do with it.
    call('jsCallOutDragEvent', JSON.stringify({ id: idOf(topic), positionX: e.screenX, positionY: e.screenY }));
  });

  document.addEventListener('dragend', function () { dragged = null; clearMarks(); });


  // ---- find and replace --------------------------------------------------------------

  var finder = null; // { bar, find, replace, caseBox, wholeBox, info, matches, at }

  function escapeRe(t) { return t.replace(/[.*+?^${}()|[\]\\]/g, '\\$&'); }

  function findPattern() {
    var text = finder.find.value;
    if (!text) return null;
    var body = escapeRe(text);
    if (finder.wholeBox.checked) body = '\\b' + body + '\\b';
    return new RegExp(body, finder.caseBox.checked ? 'g' : 'gi');
  }

  // Every occurrence in the topics' texts, folded branches' too, in the
  // outline's order: its topic and its index within that text.
  function collect() {
    var re = findPattern();
    var out = [];
    if (!re) return out;
    var plainText = window.OutlineRender.plainText;
    (function walk(list) {
      for (var i = 0; i < list.length; ++i) {
        var content = plainText(list[i]), n = 0;
        re.lastIndex = 0;
        while (re.exec(content)) {
          out.push({ id: list[i].id, index: n++ });
          if (re.lastIndex === 0) break;
        }
        walk(list[i].subs || []);
      }
    })(window.DataManager.tree());
    return out;
  }

  function showMatch() {
    var m = finder.matches[finder.at];
    finder.info.textContent = finder.matches.length ? (finder.at + 1) + ' / ' + finder.matches.length : '0 / 0';
    if (!m) return;
    // A match inside a folded branch unfolds it on the map too.
    if (rows().unfoldTo(m.id)) call('jsCallStopTogglerByFind', String(m.id));
    var el = rows().reveal(m.id);
    if (!el) return;
    var row = el.querySelector(':scope > .row');
    if (row) row.click();
    el.scrollIntoView({ block: 'nearest' });
  }

  function findNext(step) {
    finder.matches = collect();
    if (!finder.matches.length) { finder.at = -1; showMatch(); return; }
    finder.at = (finder.at + step + finder.matches.length) % finder.matches.length;
    showMatch();
  }

  function replace(all) {
    var m = finder.matches[finder.at];
    if (!finder.find.value || (!all && !m)) return;
    call('jsCallReplaceTextByFind', JSON.stringify({
      findStr: finder.find.value, replaceStr: finder.replace.value, whole: finder.wholeBox.checked,
      caseSev: finder.caseBox.checked, isAll: all, id: m ? m.id : 0, index: m ? m.index : 0 }));
    finder.at = all ? -1 : finder.at - 1;
  }

  function el(tag, cls, text) {
    var e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text) e.textContent = text;
    return e;
  }

  function setFind() {
    if (!finder) {
      var bar = el('div', 'find-bar');
      var f = el('input'), r = el('input');
      f.placeholder = 'Find';
      r.placeholder = 'Replace with';
      var caseBox = el('input'), wholeBox = el('input');
      caseBox.type = wholeBox.type = 'checkbox';
      var caseLabel = el('label', '', ' Match case'), wholeLabel = el('label', '', ' Whole word');
      caseLabel.insertBefore(caseBox, caseLabel.firstChild);
      wholeLabel.insertBefore(wholeBox, wholeLabel.firstChild);
      var prev = el('button', '', '\u2191'), next = el('button', '', '\u2193');
      var one = el('button', '', 'Replace'), all = el('button', '', 'Replace All'), close = el('button', 'close', '\u00D7');
      var info = el('span', 'info', '');
      [f, prev, next, info, r, one, all, caseLabel, wholeLabel, close].forEach(function (c) { bar.appendChild(c); });
      document.body.appendChild(bar);
      finder = { bar: bar, find: f, replace: r, caseBox: caseBox, wholeBox: wholeBox, info: info, matches: [], at: -1 };
      f.addEventListener('keydown', function (e) {
        if (e.key === 'Enter') { e.preventDefault(); findNext(e.shiftKey ? -1 : 1); }
        else if (e.key === 'Escape') { e.preventDefault(); closeFind(); }
        e.stopPropagation();
      });
      r.addEventListener('keydown', function (e) {
        if (e.key === 'Enter') { e.preventDefault(); replace(false); }
        else if (e.key === 'Escape') { e.preventDefault(); closeFind(); }
        e.stopPropagation();
      });
      f.addEventListener('input', function () { finder.at = -1; finder.matches = collect(); showMatch(); });
      prev.addEventListener('click', function () { findNext(-1); });
      next.addEventListener('click', function () { findNext(1); });
      one.addEventListener('click', function () { replace(false); });
      all.addEventListener('click', function () { replace(true); });
      close.addEventListener('click', closeFind);
    }
    finder.bar.classList.remove('hidden');
    finder.find.focus();
    finder.find.select();
  }

  // Closed, the keys go back to the rows.
  function closeFind() {
    finder.bar.classList.add('hidden');
    var outline = document.getElementById('outline');
    if (outline) outline.focus();
  }

  // Another document, or the outline shown again: a search starts afresh.
  function resetFind() {
    if (!finder) return;
    finder.bar.classList.add('hidden');
    finder.find.value = finder.replace.value = '';
    finder.matches = [];
    finder.at = -1;
    finder.info.textContent = '';
  }

  function afterReplace(callType) {
    if (!finder || (callType !== 'cefReplaceTextByFindSingle' && callType !== 'cefReplaceTextByFindAll')) return;
    requestAnimationFrame(function () { findNext(1); });
  }

  // ---- a row's content: links, attachments, comments, tags, marks, pictures, notes -------

  var decode = window.OutlineRender.decode;

  // The chip's place among the row's chips of its kind.
  function chipIndex(chip, kind) {
    var row = chip.closest('.row');
    var all = row ? row.querySelectorAll('.chip.' + kind) : [];
    return Array.prototype.indexOf.call(all, chip);
  }

  // What a content item of a row offers: [label, function] pairs.
  function contentActions(target) {
    var topic = topicOf(target);
    // The row's topic as the tree gave it.
    var t = topic && topic.outlineTopic;
    if (!t) return null;
    var chip = target.closest('.chip');
    if (chip) {
      var i = chipIndex(chip, chip.classList.contains('link') ? 'link' : chip.classList.contains('attach') ? 'attach'
                        : chip.classList.contains('comment') ? 'comment' : 'tag');
      if (chip.classList.contains('link') && t.hyperLink && t.hyperLink[i]) {
        var lid = String(t.hyperLink[i].hyperLinkId);
        return [['Open Hyperlink', function () { call('jsCallOpenHyperlink', lid); }],
                ['Edit Hyperlink', function () { call('jsCallEditHyperlink', lid); }],
                ['Delete Hyperlink', function () { call('jsCallDeleteHyperlink', lid); }]];
      }
      if (chip.classList.contains('attach') && i >= 0) {
        return [['Open Attachment', function () { call('jsCallOpenAttach', String(i)); }],
                ['Edit Attachment', function () { call('jsCallEditAttach', String(i)); }],
                ['Delete Attachment', function () { call('jsCallDeleteAttach', String(i)); }]];
      }
      if (chip.classList.contains('comment') && i >= 0) {
        return [['Edit Comment', function () { call('jsCallEditComment', String(i)); }],
                ['Delete Comment', function () { call('jsCallRemoveComment', String(i)); }]];
      }
      if (chip.classList.contains('tag') && t.tags && t.tags[i]) {
        var tag = { groupName: t.tags[i].groupName, tagName: decode(t.tags[i].tagName) };
        return [['Remove Tag', function () { call('jsCallRemoveTag', JSON.stringify(tag)); }]];
      }
      return null;
    }
    var img = target.closest('img');
    if (img && img.closest('.marks')) {
      var marks = topic.querySelector(':scope > .row').querySelectorAll('.marks img');
      var m = t.marks && t.marks[Array.prototype.indexOf.call(marks, img)];
      if (!m) return null;
      var name = decode(m.markName);
      return [['Remove Mark', function () {
        call('jsCallChangeMarkItem', JSON.stringify({ groupName: m.groupName, oldName: name, newName: 'delete' }));
      }]];
    }
    if (img && img.closest('.pictures') && img.dataset.id) {
      var pid = img.dataset.id;
      return [['Delete Picture', function () { call('jsCallDeletePic', pid); }]];
    }
    if (target.closest('.note')) {
      return [['Edit Note', function () { call('jsCallShapeEditNote'); }],
              ['Delete Note', function () { call('jsCallDeleteNote'); }]];
    }
    if (!target.closest('.row')) return null;
    if (isRoot(t.id) && topic.classList.contains('drilled'))
      return [['Leave Drill-Down', function () { drill(topic, 'stopDrill'); }]];
    if (!isRoot(t.id) && (t.subs || []).length)
      return [['Drill Down', function () { drill(topic, 'drill'); }]];
    return null;
  }

  var menu = null;

  function closeMenu() { if (menu) { menu.remove(); menu = null; } }

  function openMenu(actions, x, y) {
    closeMenu();
    menu = el('div', 'content-menu');
    actions.forEach(function (a) {
      var b = el('button', '', a[0]);
      b.addEventListener('click', function (e) { e.stopPropagation(); closeMenu(); a[1](); });
      menu.appendChild(b);
    });
    menu.style.left = x + 'px';
    menu.style.top = y + 'px';
    document.body.appendChild(menu);
  }

  document.addEventListener('contextmenu', function (e) {
    var actions = contentActions(e.target);
    if (!actions) { closeMenu(); return; }
    e.preventDefault();
    var row = e.target.closest('.row');
    if (row) row.click();
    openMenu(actions, e.clientX + window.scrollX, e.clientY + window.scrollY);
  });

  document.addEventListener('click', function (e) {
    if (menu && !menu.contains(e.target)) closeMenu();
  });

  // A double-click on a link opens it, on a note opens the note editor.
  document.addEventListener('dblclick', function (e) {
    var actions = !e.target.closest('.text') && contentActions(e.target);
    if (actions && actions.length > 1) actions[0][1]();
  }, true);

  // ---- the program's calls ---------------------------------------------------------------

  function wrap() {
    var dm = window.DataManager;
    if (!dm || dm.__edits) return;
    dm.__edits = true;
    var update = dm.updateDataByPC;
    dm.updateDataByPC = function (json, callType) {
      closeMenu();
      // The topics before an insertion: the new one is the one not among them.
      var known = pendingFocus === 'new' && callType === 'cefInsertTopic' ? dm.topicIds() : null;
      // The text sent ahead of a move comes back first: the move's tree resumes the editing.
      var wasEditing = callType === 'cefChangeText' ? 0 : resumeId;
      if (callType !== 'cefChangeText') resumeId = 0;
      if (editing) stopEditing();
      if (callType === 'showEvent') resetFind();
      update.call(dm, json, callType);
      if (pendingFocus === 'new' && callType === 'cefInsertTopic') {
        pendingFocus = null;
        focusNew(dm.tree(), known);
      } else if (wasEditing && (callType === 'cefMoveInEdit' || callType === 'cefMoveShape')) {
        whenShown(wasEditing, function (el) { startEdit(el, true); });
      }
      reportIndent();
      afterReplace(callType);
    };
    dm.setFind = setFind;
    var showSel = dm.showSelection;
    dm.showSelection = function (list) {
      if (editing) commit();
      showSel.call(dm, list);
      reportIndent();
    };
    var init = window.initDataManager;
    if (typeof init === 'function')
      window.initDataManager = function (json) {
        init(json);
        reportIndent();
      };
    dm.setIndent = function (which) {
      if (which === 'tab') indent();
      else if (which === 'shiftTab') outdent();
      else reportIndent();
    };
    dm.setItemBlur = function () { commit(); if (document.activeElement) document.activeElement.blur(); };
  }

  // Calls back with a row once the page shows it (rows are made in slices).
  function whenShown(id, then) {
    (function wait(n) {
      var el = rows().reveal(id);
      if (el) then(el);
      else if (n < 120) requestAnimationFrame(function () { wait(n + 1); });
    })(0);
  }

  // The row the program has just added: found in the new tree, selected and edited once shown.
  function focusNew(tree, known) {
    var id = null;
    (function walk(list) {
      for (var i = 0; i < list.length && id === null; ++i) {
        if (!known[String(list[i].id)]) id = list[i].id; else walk(list[i].subs || []);
      }
    })(tree);
    if (id === null) return;
    whenShown(id, function (el) {
      var row = el.querySelector(':scope > .row');
      if (row) row.click();
      el.scrollIntoView({ block: 'nearest' });
      startEdit(el, true);
      fresh = id;
      freshFrom = insertedAt;
    });
  }

  wrap();
  document.addEventListener('DOMContentLoaded', wrap);
})();
