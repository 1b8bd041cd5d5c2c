// The game told to screen readers: the platform's accessibility tree (platform/accessibility.h,
// handed over whenever it changed) made into transparent elements lying over the canvas where
// their windows are drawn, with roles, states and the game's focus, and a polite live region
// for what happened. Activating an element taps the canvas in its middle; keys go to the game
// as ever (web/page.js), and the focus here follows the game's.
'use strict';

(() => {
  const SCREEN_WIDTH = 240;
  const FRAME_HEIGHT = 320 + 24;
  const FRAME = [0, 0, SCREEN_WIDTH, FRAME_HEIGHT];
  const SAID_KEPT = 5;  // the live region's last paragraphs; older ones go quietly
  const SAID_RECORDS_KEPT = 1000;  // state.said, for tests: at least this many of the latest

  const main = document.createElement('main');
  main.id = 'a11y';
  main.setAttribute('aria-label', 'Tarnovelle');
  const layer = document.createElement('div');
  layer.className = 'a11y-layer';
  const live = document.createElement('div');
  live.id = 'a11y-said';
  live.setAttribute('role', 'status');
  live.setAttribute('aria-live', 'polite');
  main.append(layer, live);

  const style = document.createElement('style');
  // Transparent and out of the pointer's way: the canvas below keeps every tap and drag,
  // while a reader's touch exploration finds each element where its window is drawn.
  style.textContent = `
    #a11y { position: fixed; left: 0; top: 0; width: 0; height: 0; pointer-events: none; }
    #a11y .a11y-layer { position: absolute; inset: 0; }
    #a11y .a11y-layer * {
      position: absolute; box-sizing: border-box; margin: 0; padding: 0; overflow: hidden;
      color: transparent; background: transparent; font-size: 8px; line-height: 1;
      white-space: nowrap; pointer-events: none; outline: none;
    }
    #a11y-said {
      position: absolute; width: 1px; height: 1px; overflow: hidden; clip-path: inset(50%);
      white-space: nowrap;
    }`;
  document.head.append(style);

  let page = null;    // what page.js lends: tap(x, y)
  let canvas = null;
  let focusedId = null;
  let rovingAt = null;  // the element with tabindex 0
  const elements = new Map();  // node id → element
  const state = { said: [], updates: 0, tree: null };

  function placeLayer() {
    if (!canvas || canvas.hidden) return;
    const box = canvas.getBoundingClientRect();
    Object.assign(main.style, { left: `${box.left}px`, top: `${box.top}px`,
                                width: `${box.width}px`, height: `${box.height}px` });
  }

  // Each element lies at its node's place, as a share of its parent's.
  // A clock tick changes one text: the others keep their place untouched.
  function placeElement(element, place, parentPlace) {
    const key = `${place}|${parentPlace}`;
    if (element.dataset.placed === key) return;
    element.dataset.placed = key;
    const [left, top, right, bottom] = place;
    const [pl, pt, pr, pb] = parentPlace;
    const width = Math.max(1, pr - pl);
    const height = Math.max(1, pb - pt);
    Object.assign(element.style, {
      left: `${(left - pl) * 100 / width}%`, top: `${(top - pt) * 100 / height}%`,
      width: `${(right - left) * 100 / width}%`, height: `${(bottom - top) * 100 / height}%`,
    });
  }

  function setAttribute(element, name, value) {
    if (value === null || value === undefined || value === false) {
      if (element.hasAttribute(name)) element.removeAttribute(name);
    } else if (element.getAttribute(name) !== String(value)) {
      element.setAttribute(name, String(value));
    }
  }

  function setText(element, text) {
    if (element.textContent !== text) element.textContent = text;
  }

  // The element for a node: its tag, role, name and states. Kinds a reader acts on are
  // focusable (the roving tabindex is set afterwards).
  const TAGS = { title: 'h1' };
  const ROLES = {
    window: 'region', dialog: 'dialog', question: 'alertdialog', menubar: 'menubar',
    menu: 'menu', menuitem: 'menuitem', picture: 'img', button: 'button', checkbox: 'checkbox',
    combobox: 'combobox', list: 'listbox', listitem: 'option', grid: 'grid', row: 'row',
    cell: 'gridcell', bar: 'toolbar',
  };
  const ACTIVE = new Set(['button', 'checkbox', 'combobox', 'listitem', 'cell', 'menuitem',
                          'window', 'menu']);

  function elementFor(node) {
    let element = elements.get(node.id);
    const tag = TAGS[node.role] || 'div';
    if (!element || element.tagName.toLowerCase() !== tag) {
      element = document.createElement(tag);
      element.dataset.id = node.id;
      // The element itself, not the one that holds it: one click, one tap.
      element.addEventListener('click', (event) => {
        event.preventDefault();
        event.stopPropagation();
        activate(element);
      });
      elements.set(node.id, element);
    }
    // A clock tick changes one node: the others, unchanged, are left as they are.
    const signature = [node.role, node.name, node.value, node.place, node.focused, node.checked,
                       node.disabled, node.expanded, node.selected, node.position, node.count].join('|');
    if (element.dataset.signature === signature) return element;
    element.dataset.signature = signature;
    element.dataset.place = node.place.join(',');
    setAttribute(element, 'role', ROLES[node.role] || null);
    const labelled = ['window', 'dialog', 'question', 'menubar', 'menu', 'picture', 'checkbox',
                      'combobox', 'list', 'grid', 'cell', 'bar'].includes(node.role);
    setAttribute(element, 'aria-label', labelled && node.name ? node.name : null);
    const texts = ['title', 'text', 'button', 'menuitem', 'listitem'].includes(node.role);
    setText(element, texts ? node.name : node.role === 'combobox' ? node.value || '' : '');
    setAttribute(element, 'aria-disabled', node.disabled ? 'true' : null);
    setAttribute(element, 'aria-checked', node.role === 'checkbox' ? String(!!node.checked) : null);
    setAttribute(element, 'aria-expanded',
                 node.role === 'combobox' || (node.role === 'menuitem' && node.id.startsWith('menubar'))
                   ? String(!!node.expanded) : null);
    setAttribute(element, 'aria-haspopup', node.role === 'combobox' ? 'listbox'
                 : node.role === 'menuitem' && node.id.startsWith('menubar') ? 'menu' : null);
    setAttribute(element, 'aria-selected',
                 node.role === 'listitem' ? String(!!node.selected)
                 : node.role === 'cell' && node.selected ? 'true' : null);
    setAttribute(element, 'aria-posinset', node.count ? node.position : null);
    setAttribute(element, 'aria-setsize', node.count ? node.count : null);
    setAttribute(element, 'aria-colindex', node.role === 'cell' ? node.column : null);
    setAttribute(element, 'aria-modal', node.role === 'question' ? 'true' : null);
    if (!ACTIVE.has(node.role)) setAttribute(element, 'tabindex', null);
    else if (!element.hasAttribute('tabindex')) element.setAttribute('tabindex', '-1');
    return element;
  }

  // A grid's cells go in rows, as a grid's reader expects.
  function gridRows(grid) {
    const rows = new Map();
    for (const cell of grid.children || []) {
      if (!rows.has(cell.row)) {
        rows.set(cell.row, { role: 'row', id: `${grid.id}-row-${cell.row}`, name: '',
                             place: [...cell.place], children: [], rowIndex: cell.row });
      }
      const row = rows.get(cell.row);
      row.place = [Math.min(row.place[0], cell.place[0]), Math.min(row.place[1], cell.place[1]),
                   Math.max(row.place[2], cell.place[2]), Math.max(row.place[3], cell.place[3])];
      row.children.push(cell);
    }
    return [...rows.values()];
  }

  // A question box's words describe it; a menu or list belongs to the control that opened it.
  function relate(node, element) {
    if (node.role === 'question') {
      const text = (node.children || []).find((child) => child.role === 'text');
      setAttribute(element, 'aria-describedby', text ? `a11y-${text.id}` : null);
    }
    if (node.role === 'menu') setAttribute(element, 'aria-labelledby', `a11y-menubar-${node.id.slice(5)}`);
    if (node.role === 'combobox') setAttribute(element, 'aria-controls', node.expanded ? 'a11y-list' : null);
  }

  function build(node, parentElement, parentPlace, seen, focus) {
    const children = node.role === 'grid' ? gridRows(node) : node.children || [];
    const element = elementFor(node);
    element.id = `a11y-${node.id}`;
    if (node.role === 'row') {
      setAttribute(element, 'aria-rowindex', node.rowIndex);
      setAttribute(element, 'aria-label', `Row ${node.rowIndex}`);
    }
    if (node.role === 'grid') {
      setAttribute(element, 'aria-rowcount', 10);
      setAttribute(element, 'aria-colcount', 10);
    }
    relate(node, element);
    placeElement(element, node.place, parentPlace);
    seen.add(node.id);
    if (node.focused) focus.element = element;
    let index = 0;
    for (const child of children) {
      const childElement = build(child, element, node.place, seen, focus);
      // Moved only when out of order: moving an element would take the focus from it.
      if (element.children[index] !== childElement) {
        element.insertBefore(childElement, element.children[index] || null);
      }
      index += 1;
    }
    return element;
  }

  function update(json) {
    let message;
    try {
      message = JSON.parse(json);
    } catch (error) {
      return;
    }
    state.updates += 1;
    state.tree = message.tree;
    placeLayer();
    const seen = new Set();
    const focus = { element: null };
    let index = 0;
    for (const child of message.tree.children || []) {
      const element = build(child, layer, FRAME, seen, focus);
      if (layer.children[index] !== element) layer.insertBefore(element, layer.children[index] || null);
      index += 1;
    }
    for (const [id, element] of elements) {
      if (!seen.has(id)) {
        element.remove();
        elements.delete(id);
      }
    }
    // Roving tabindex: the one the game's keys are on takes the reader's focus.
    if (rovingAt && rovingAt !== focus.element && rovingAt.hasAttribute('tabindex')) {
      rovingAt.setAttribute('tabindex', '-1');
    }
    if (focus.element) focus.element.setAttribute('tabindex', '0');
    rovingAt = focus.element;
    if (focus.element && document.activeElement !== focus.element) {
      const id = focus.element.dataset.id;
      const ours = document.activeElement === document.body || main.contains(document.activeElement) ||
                   !document.activeElement;
      if (ours || id !== focusedId) focus.element.focus({ preventScroll: true });
    }
    focusedId = focus.element ? focus.element.dataset.id : null;
    say(message.said || []);
  }

  function say(lines) {
    if (!lines.length) return;
    const text = lines.join(' ');
    state.said.push(...lines);
    // What tests read; a long session keeps only the latest.
    if (state.said.length > 2 * SAID_RECORDS_KEPT) state.said.splice(0, SAID_RECORDS_KEPT);
    const paragraph = document.createElement('p');
    paragraph.textContent = text;
    live.append(paragraph);
    while (live.children.length > SAID_KEPT) live.firstElementChild.remove();
  }

  // What a tap in the middle of the element's window does.
  function activate(element) {
    if (!page || !element.dataset.place) return;
    const [left, top, right, bottom] = element.dataset.place.split(',').map(Number);
    page.tap(Math.floor((left + right) / 2), Math.floor((top + bottom) / 2));
  }

  window.tarnovelleAccessibility = {
    // page.js lends its canvas and its taps.
    attach(api) {
      page = api;
      canvas = api.canvas;
      canvas.setAttribute('aria-hidden', 'true');
      document.body.append(main);
      placeLayer();
    },
    placed: placeLayer,
    update,
    // The game has ended: its elements go, and the reader hears why.
    ended(text) {
      const title = document.createElement('h1');
      title.textContent = 'Tarnovelle';
      layer.replaceChildren(title);
      elements.clear();
      say([text]);
    },
    state,
  };
})();
