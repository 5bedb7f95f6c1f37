/*
 * Builds the JavaScript that reports a page's clicks and submits to the view and carries out what
 * the view leaves unhandled. A frame's listener cancels the event, keeps its element in pending
 * under a number and delivers a message to the hub. The hub's report files that number under an id
 * of its own and posts the message as JSON over the web channel. The answer returns through
 * decide, which finds the frame again, and settle, which follows the link or resubmits the form.
 * Listing, setting and focusing controls also go through the hub in the top frame.
 */
#include "platform/html/html_page_script.h"

#include <QFile>

namespace pf {

namespace {

// Runs at document creation in every frame of every page, in an isolated world: the page's own scripts
// can neither see nor change it, while it shares the page's DOM. The copy in the top frame is the hub:
// it alone holds the channel to the view. A frame's copy catches the frame's link clicks, submits and
// control clicks before the engine acts on them and hands them to the hub, directly when the top page
// is of the same origin, else by a message. The hub adds the frame's identity (taken from the sender,
// never from what it says) and a snapshot of every control it can read, and passes the event on; the
// view answers through decide(), and only an event that was not handled is carried out, by the frame
// that caught it.
const char* const OwnScript = R"JS(
(function () {
  'use strict';
  if (Object.prototype.hasOwnProperty.call(window, '__selvane')) return;
  const me = {};
  Object.defineProperty(window, '__selvane', { value: me });
  const isHub = window === window.top;
  const BASE = '__selvaneBase';  // the state the program last set, kept on the element in this world
  const pending = new Map();     // this frame's events awaiting the view's decision
  const letThrough = new WeakSet();
  let serial = 0;

  function attr(el, name) { const v = el.getAttribute(name); return v === null ? '' : v; }
  function kindOf(el) {
    const tag = el.localName;
    return tag === 'input' || tag === 'button' ? String(el.type || '').toLowerCase() : tag;
  }
  function isCheck(kind) { return kind === 'checkbox' || kind === 'radio'; }
  function stateOf(el, kind) {
    if (isCheck(kind)) return el.checked ? '1' : '0';
    if (kind === 'select') return Array.from(el.options, o => (o.selected ? '1' : '0')).join('');
    return String(el.value);
  }
  function loadedStateOf(el, kind) {
    if (isCheck(kind)) return el.defaultChecked ? '1' : '0';
    if (kind === 'select') {
      const opts = Array.from(el.options);
      let flags = opts.map(o => o.defaultSelected);
      if (!el.multiple) {
        // A single choice shows the last option marked selected, else the first that is enabled.
        const last = flags.lastIndexOf(true);
        flags = opts.map((o, i) => i === last);
        if (last < 0 && el.size <= 1) {
          const first = opts.findIndex(o => !o.disabled);
          if (first >= 0) flags[first] = true;
        }
      }
      return flags.map(f => (f ? '1' : '0')).join('');
    }
    return String(el.defaultValue);
  }
  function changedOf(el, kind) {
    if (el.localName === 'button' || ['submit', 'reset', 'button', 'image'].includes(kind)) return false;
    const base = Object.prototype.hasOwnProperty.call(el, BASE) ? el[BASE] : loadedStateOf(el, kind);
    return stateOf(el, kind) !== base;
  }
  function visibleOf(el, kind) {
    if (el.localName === 'input' && kind === 'hidden') return false;
    if (el.getClientRects().length === 0) return false;
    const view = el.ownerDocument.defaultView;
    const v = view ? view.getComputedStyle(el).visibility : 'visible';
    return v !== 'hidden' && v !== 'collapse';
  }
  function controlOf(el, frame, frameIndex) {
    const kind = kindOf(el);
    const check = isCheck(kind);
    return {
      frame: frame, frameIndex: frameIndex, name: attr(el, 'name'), id: attr(el, 'id'), kind: kind,
      value: check ? attr(el, 'value') : String(el.value === undefined ? '' : el.value),
      checked: check && el.checked, changed: changedOf(el, kind), visible: visibleOf(el, kind),
      onclick: attr(el, 'onclick')
    };
  }
  function controlsIn(doc) { return Array.from(doc.querySelectorAll('input,select,textarea,button')); }

  function docOf(win) { try { return win.document || null; } catch (e) { return null; } }
  function frameName(win, parentDoc) {
    try { return String(win.name); } catch (e) { /* another origin: the frame element tells */ }
    if (parentDoc) {
      for (const fe of parentDoc.querySelectorAll('frame,iframe'))
        if (fe.contentWindow === win) return attr(fe, 'name');
    }
    return '';
  }
  // The top page and its frames, depth first; a frame of another origin keeps its number, without a document.
  function frames() {
    const list = [];
    (function walk(win, name) {
      const doc = docOf(win);
      list.push({ win: win, doc: doc, name: name, index: list.length });
      let n = 0;
      try { n = win.frames.length; } catch (e) { n = 0; }
      for (let i = 0; i < n; i++) {
        let child = null;
        try { child = win.frames[i]; } catch (e) { child = null; }
        if (child) walk(child, frameName(child, doc));
      }
    })(window.top, '');
    return list;
  }
  function snapshot(list) {
    const out = [];
    for (const f of list) {
      if (!f.doc) continue;
      for (const el of controlsIn(f.doc)) out.push(controlOf(el, f.name, f.index));
    }
    return out;
  }
  function baseTarget(doc) {
    const b = doc.querySelector('base[target]');
    return b ? attr(b, 'target') : '';
  }
  function targetOf(el) { return attr(el, 'target') || baseTarget(el.ownerDocument); }

  // The name=value pairs the form submits, in tree order, the pressed button included.
  function entries(form, submitter) {
    const out = [];
    const els = Array.from(form.elements);
    if (submitter && !els.includes(submitter)) els.push(submitter);  // image buttons are not in elements
    for (const el of els) {
      if (el.matches(':disabled')) continue;
      const tag = el.localName;
      if (tag === 'fieldset' || tag === 'object' || tag === 'output') continue;
      const name = attr(el, 'name');
      const kind = kindOf(el);
      if (tag === 'button' || ['submit', 'reset', 'button', 'image'].includes(kind)) {
        if (el !== submitter) continue;
        if (kind === 'image') {
          const prefix = name ? name + '.' : '';
          out.push([prefix + 'x', '0'], [prefix + 'y', '0']);
        } else if (name) {
          out.push([name, String(el.value)]);
        }
        continue;
      }
      if (!name) continue;
      if (isCheck(kind)) {
        if (el.checked) out.push([name, el.hasAttribute('value') ? attr(el, 'value') : 'on']);
      } else if (tag === 'select') {
        for (const o of el.options) if (o.selected && !o.disabled) out.push([name, String(o.value)]);
      } else if (kind === 'file') {
        if (el.files.length === 0) out.push([name, '']);
        else for (const f of el.files) out.push([name, f.name]);
      } else {
        out.push([name, String(el.value)]);
      }
    }
    return out;
  }

  function targetWindow(name) {
    const t = name.trim();
    const l = t.toLowerCase();
    if (t === '' || l === '_self') return window;
    if (l === '_parent') return window.parent;
    if (l === '_top' || l === '_blank') return window.top;  // a view opens no windows of its own
    const f = frames().find(x => x.index > 0 && x.name === t);
    return f ? f.win : window.top;
  }
  // A script link runs in the page's own world, as the engine would run it; a script element is how
  // this world hands code over (navigating to the link from here would not run it).
  function runScriptLink(win, url) {
    let code = url.replace(/^javascript:/i, '');
    try { code = decodeURIComponent(code); } catch (e) { /* left as written */ }
    const doc = docOf(win);
    if (!doc || !doc.documentElement) return;
    const script = doc.createElement('script');
    script.textContent = code;
    doc.documentElement.appendChild(script);
    script.remove();
  }
  function addressOf(el) {
    const url = typeof el.href === 'string' ? el.href : '';
    if (url) return url;
    try { return new URL(attr(el, 'href'), el.baseURI).href; } catch (e) { return ''; }
  }
  // swap: the address the view gives a local page in place of the page's own (its owner's hook made
  // it); only a frame goes there, the top frame's own navigation the view takes itself.
  function follow(el, swap) {
    let url = addressOf(el);
    if (!url) return;
    const win = targetWindow(targetOf(el));
    if (/^javascript:/i.test(url)) { runScriptLink(win, url); return; }
    if (swap && win !== window.top) url = swap;
    try { win.location.href = url; } catch (e) { /* no address that frame may go to */ }
  }
  function resubmit(form, submitter) {
    letThrough.add(form);
    try {
      if (submitter && submitter.form === form) form.requestSubmit(submitter);
      else form.requestSubmit();
    } catch (e) {
      /* the form refused (gone, or invalid): nothing to carry out */
    } finally {
      letThrough.delete(form);
    }
  }
  me.settle = function (id, handled, swap) {
    const p = pending.get(id);
    if (!p) return;
    pending.delete(id);
    if (handled) return;
    if (p.kind === 'link') follow(p.el, typeof swap === 'string' ? swap : '');
    else if (p.kind === 'submit') resubmit(p.el, p.submitter);
  };

  function deliver(msg) {
    let hub = null;
    try { hub = window.top.__selvane; } catch (e) { hub = null; }
    if (hub && typeof hub.report === 'function') hub.report(msg, window, false);
    else window.top.postMessage({ __selvaneReport: msg }, '*');
  }
  window.addEventListener('click', function (e) {
    const t = e.target;
    const el = t instanceof Element ? t : (t && t.parentElement);
    if (!el) return;
    const ctl = el.closest('input,select,textarea,button');
    if (ctl && ctl.hasAttribute('onclick')) deliver({ kind: 'object', control: controlOf(ctl, '', 0) });
    const link = el.closest('a[href],area[href]');
    if (!link || ctl) return;
    e.preventDefault();
    const id = ++serial;
    pending.set(id, { kind: 'link', el: link });
    const toFrame = targetWindow(targetOf(link)) !== window.top;
    deliver({ kind: 'link', id: id, href: attr(link, 'href'), target: targetOf(link), url: toFrame ? addressOf(link) : '' });
  }, true);
  window.addEventListener('submit', function (e) {
    const form = e.target;
    if (!form || form.localName !== 'form' || letThrough.has(form)) return;
    e.preventDefault();
    const submitter = e.submitter || null;
    const id = ++serial;
    pending.set(id, { kind: 'submit', el: form, submitter: submitter });
    deliver({
      kind: 'submit', id: id, action: attr(form, 'action'), target: attr(form, 'target') || baseTarget(document),
      enctype: attr(form, 'enctype'), method: attr(form, 'method'), results: entries(form, submitter)
    });
  }, true);
  // The engine plays no background sound: the view hears the page's first one, as written.
  document.addEventListener('DOMContentLoaded', function () {
    const s = document.querySelector('bgsound[src]');
    if (s) deliver({ kind: 'sound', src: attr(s, 'src'), loop: attr(s, 'loop') });
  });
  window.addEventListener('message', function (e) {
    const d = e.data;
    if (!d || typeof d !== 'object') return;
    if (d.__selvaneDecide && e.source === window.top && !isHub)
      me.settle(Number(d.__selvaneDecide.id), !!d.__selvaneDecide.handled);
    // Only a frame the hub cannot reach reports by message; one it can reach would be a page's own forgery.
    if (d.__selvaneReport && isHub && e.source && e.source !== window && !docOf(e.source))
      me.report(d.__selvaneReport, e.source, true);
  });

  if (!isHub) return;

  let bridge = null;
  const queue = [];
  const sources = new Map();  // hub id -> the frame that caught the event and its own id
  function send(msg) {
    const text = JSON.stringify(msg);
    if (bridge) bridge.post(text);
    else queue.push(text);
  }
  if (typeof qt !== 'undefined' && qt.webChannelTransport && typeof QWebChannel === 'function') {
    new QWebChannel(qt.webChannelTransport, function (channel) {
      bridge = channel.objects.selvane;
      for (const text of queue.splice(0)) bridge.post(text);
    });
  }
  function str(v) { return v === undefined || v === null ? '' : String(v); }
  function plainControl(c, frame, frameIndex) {
    c = c && typeof c === 'object' ? c : {};
    return {
      frame: frame, frameIndex: frameIndex, name: str(c.name), id: str(c.id), kind: str(c.kind),
      value: str(c.value), checked: !!c.checked, changed: !!c.changed, visible: !!c.visible, onclick: str(c.onclick)
    };
  }
  me.report = function (msg, win, byMessage) {
    if (!msg || typeof msg !== 'object') return;
    const list = frames();
    const f = list.find(x => x.win === win);
    const frame = f ? f.name : '';
    const frameIndex = f ? f.index : -1;
    // Where the event happened is the frame's own document, read here, never taken from the report; a
    // frame that can only send messages is of another origin and names no document.
    let local = false;
    let page = '';
    if (!byMessage) {
      try { page = String(win.location.href); local = win.location.protocol === 'file:'; } catch (e) { page = ''; local = false; }
    }
    const out = {
      kind: str(msg.kind), frame: frame, frameIndex: frameIndex, page: page, local: local, controls: snapshot(list)
    };
    if (out.kind === 'object') {
      out.control = plainControl(msg.control, frame, frameIndex);
      send(out);
      return;
    }
    if (out.kind === 'sound') {
      out.src = str(msg.src);
      out.loop = str(msg.loop);
      delete out.controls;
      send(out);
      return;
    }
    if (out.kind !== 'link' && out.kind !== 'submit') return;
    out.id = 'h' + (++serial);
    sources.set(out.id, { win: win, id: Number(msg.id), byMessage: byMessage });
    out.target = str(msg.target);
    if (out.kind === 'link') {
      out.href = str(msg.href);
      out.url = str(msg.url);
    } else {
      out.action = str(msg.action);
      out.enctype = str(msg.enctype);
      out.method = str(msg.method);
      out.results = Array.isArray(msg.results)
        ? msg.results.filter(Array.isArray).map(r => [str(r[0]), str(r[1])]) : [];
    }
    send(out);
  };
  me.decide = function (hubId, handled, swap) {
    const s = sources.get(hubId);
    if (!s) return false;
    sources.delete(hubId);
    try {
      if (s.byMessage) s.win.postMessage({ __selvaneDecide: { id: s.id, handled: !!handled } }, '*');
      else s.win.__selvane.settle(s.id, !!handled, typeof swap === 'string' ? swap : '');
    } catch (e) {
      return false;  // the frame has gone meanwhile
    }
    return true;
  };

  me.list = function () { return JSON.stringify(snapshot(frames())); };
  function named(frameIndex, name) {
    const f = frames().find(x => x.index === frameIndex);
    return f && f.doc ? controlsIn(f.doc).filter(el => attr(el, 'name') === name) : [];
  }
  function fire(el) {
    el.dispatchEvent(new Event('input', { bubbles: true }));
    el.dispatchEvent(new Event('change', { bubbles: true }));
  }
  // A checkbox or radio name checks the controls of that name whose value attribute is the value ("" checks
  // none); any other control takes the value. The state set becomes the one Changed is measured from.
  me.setValue = function (frameIndex, name, value) {
    const els = named(frameIndex, name);
    if (els.length === 0) return false;
    if (isCheck(kindOf(els[0]))) {
      let found = value === '';
      for (const el of els) {
        const kind = kindOf(el);
        if (!isCheck(kind)) continue;
        const on = value !== '' && attr(el, 'value') === value;
        found = found || on;
        if (el.checked !== on) { el.checked = on; fire(el); }
      }
      for (const el of els) el[BASE] = stateOf(el, kindOf(el));
      return found;
    }
    const el = els[0];
    const kind = kindOf(el);
    el.value = value;
    fire(el);
    el[BASE] = stateOf(el, kind);
    return String(el.value) === value;
  };
  me.focus = function (frameIndex, name) {
    const els = named(frameIndex, name);
    const el = els.find(x => x.checked) || els[0];
    if (!el) return false;
    try { el.ownerDocument.defaultView.focus(); } catch (e) { /* focus stays where it is */ }
    el.focus();
    return el.ownerDocument.activeElement === el;
  };
})();
)JS";

}  // namespace

// The view must publish a channel object named "selvane" with a post method taking text, and
// answer with the id it received. On a fresh top page the first link click gets number 1 in
// pending, and the hub, counting with the same serial, sends it as "h2". decide("h2", false) looks
// up 1 and settle follows the link; with true the entry is just dropped. Both tables forget an id
// when it is used, so a second answer to "h2" returns false and does nothing.
QString HtmlPageScript()
{
    // The channel's client half ships inside Qt's web channel library.
    QFile client(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    // Holds the client library's text, and stays empty when that cannot be read. The result is put
    // together on each call and nothing is kept between calls. Messages sent before the channel is
    // ready wait in the hub's queue and are posted in order once it connects; without the client
    // no channel is ever made, so they stay there.
    QString source;
    // The path names a resource compiled into the program, not a file on disk, so opening it fails
    // when the web channel library's resources are not linked in. That is not fatal: the warning
    // is logged and the function still returns OwnScript, whose hub tests for QWebChannel before
    // using it, so the functions reached without the channel, such as list and setValue, are still
    // defined.
    if (client.open(QIODevice::ReadOnly))
        source = QString::fromUtf8(client.readAll());
    else
        qWarning("HTML view: the web channel client script is missing; pages report no clicks");
    // The client has to come first: OwnScript tests for QWebChannel a single time, while it runs,
    // and would find nothing if the order were reversed. The newline keeps a client text that ends
    // in a line comment from swallowing the start of OwnScript. Running the joined text twice in
    // one document adds no second set of listeners, because OwnScript returns at once when its
    // object is already on the window. Both parts are decoded as UTF-8, so OwnScript may contain
    // characters beyond ASCII.
    return source + QLatin1Char('\n') + QString::fromUtf8(OwnScript);
}

}  // namespace pf
