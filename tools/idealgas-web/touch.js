// The page on a tablet and for a screen reader (after page.js): the on-screen keys, the
// box view's buttons as the page's own, and the live region.
//
// The keys are shown where the page's main pointer is coarse (a finger), or with touch=1
// in the link (touch=0 hides them): the keys that answer the screen's question, as the
// program names them (web/WebQuestion.cpp), each a button whose data-key is the key in
// idealgas-script's notation; a tap types it into the same queue as a key of the
// keyboard.  With the box view open its buttons come beside them, acting as the view's
// keys.  The live region (role status, polite) says the screen's question and the answer
// typed so far, and during a run what the program tells of it once a second.
'use strict';

(function () {
  const page = window.idealgasPage;
  const params = new URLSearchParams(location.search);
  const touch = params.get('touch');
  const coarse = typeof matchMedia === 'function' && matchMedia('(pointer: coarse)').matches;
  const shown = touch === '1' || (touch !== '0' && coarse);
  const lang = document.documentElement.lang;

  // The names of the keys that type no character, for the buttons' labels and for a
  // screen reader; a character's button shows the character.
  const Named = {
    de: {Enter: 'Eingabe', Backspace: 'Rücktaste', Esc: 'Esc', Up: 'hoch', Down: 'runter',
         Left: 'links', Right: 'rechts', Space: 'Leertaste', keys: 'Tasten', view: 'Ansicht'},
    en: {Enter: 'Enter', Backspace: 'Backspace', Esc: 'Esc', Up: 'up', Down: 'down',
         Left: 'left', Right: 'right', Space: 'Space', keys: 'Keys', view: 'View'},
    fr: {Enter: 'Entrée', Backspace: 'Retour arrière', Esc: 'Échap', Up: 'haut', Down: 'bas',
         Left: 'gauche', Right: 'droite', Space: 'Espace', keys: 'Touches', view: 'Vue'},
    es: {Enter: 'Intro', Backspace: 'Retroceso', Esc: 'Esc', Up: 'arriba', Down: 'abajo',
         Left: 'izquierda', Right: 'derecha', Space: 'Espacio', keys: 'Teclas', view: 'Vista'},
  }[lang] || {};
  const Symbols = {Enter: '↵', Backspace: '⌫', Esc: 'Esc', Up: '↑', Down: '↓', Left: '←',
                   Right: '→', Space: '␣'};
  // A key in the notation ('7', '<Enter>') -> its name ('Enter') or null for a character.
  const nameOf = key => (/^<([A-Za-z0-9]+)>$/.exec(key) || [])[1] || null;

  // ---- The live region, visually hidden.
  const style = document.createElement('style');
  style.textContent = `
    .idealgas-hidden { position: absolute; width: 1px; height: 1px; margin: -1px; padding: 0;
                       overflow: hidden; clip-path: inset(50%); white-space: pre-wrap; border: 0; }
    #touchkeys, #touchview { display: flex; flex-wrap: wrap; gap: 6px; margin: 0.4em 0 0.8em; }
    #touchkeys button, #touchview button { font: 18px/1 sans-serif; min-width: 48px; min-height: 48px;
      padding: 4px 8px; color: #fff; background: #333; border: 1px solid #777; border-radius: 6px;
      touch-action: manipulation; }
    #touchview button { font-size: 14px; }
    #touchkeys button:active, #touchview button:active { background: #555; }`;
  document.head.append(style);
  const live = document.createElement('div');
  live.id = 'spoken';
  live.className = 'idealgas-hidden';
  live.setAttribute('role', 'status');
  live.setAttribute('aria-live', 'polite');
  document.body.append(live);
  const said = [];  // for the tests: what the region said, and when (ms of the page's clock)
  function say(text) {
    if (live.textContent === text) return;
    live.textContent = text;
    said.push({text, at: performance.now()});
    if (said.length > 200) said.shift();
  }
  window.idealgasSpoken = () => said.slice();

  // ---- The buttons, at the top of the side panel.
  const side = document.getElementById('side');
  const keysBox = document.createElement('div');
  keysBox.id = 'touchkeys';
  keysBox.setAttribute('role', 'group');
  keysBox.setAttribute('aria-label', Named.keys || '');
  const viewBox = document.createElement('div');
  viewBox.id = 'touchview';
  viewBox.setAttribute('role', 'group');
  viewBox.setAttribute('aria-label', Named.view || '');
  viewBox.hidden = true;
  if (shown && side) side.prepend(keysBox, viewBox);

  // A button of `key` (the notation) showing `label`, doing `act` when pressed.  A press
  // leaves the keyboard's focus where it was (the program's canvas).
  function button(key, label, act) {
    const b = document.createElement('button');
    b.type = 'button';
    b.dataset.key = key;
    b.textContent = label;
    const name = nameOf(key);
    if (name && Named[name]) b.setAttribute('aria-label', Named[name]);
    b.addEventListener('mousedown', e => e.preventDefault());
    b.addEventListener('click', act);
    return b;
  }
  const labelOf = key => {
    const name = nameOf(key);
    return name ? (Symbols[name] || name) : key;
  };

  let offered = '';
  function offer(keys) {
    if (!shown || keys === offered) return;
    offered = keys;
    keysBox.replaceChildren(...keys.split(' ').filter(Boolean).map(key => button(key, labelOf(key), () => {
      const name = nameOf(key);
      page.type(name !== null ? name : key.codePointAt(0));
    })));
  }

  // ---- What the program calls (web/WebQuestion.cpp).
  page.ask = (keys, text, typed) => {
    offer(keys);
    say(typed ? text + ' ' + typed : text);
  };
  page.runReport = text => say(text);
  // The box view's buttons: their keys and labels, one a line; then the cursor keys that
  // turn the box.
  page.viewButtons = (keys, labels) => {
    const view = page.view;
    if (!shown || !view) return;
    const k = keys.split('\n'), l = labels.split('\n');
    const press = key => () => {
      const name = nameOf(key);
      const domKey = name === 'Space' ? ' ' : name ? 'Arrow' + name : key;
      view.key({key: domKey});
    };
    const all = [];
    for (let i = 0; i < k.length; ++i) if (k[i]) all.push(button(k[i], l[i] || labelOf(k[i]), press(k[i])));
    for (const key of ['<Left>', '<Right>', '<Up>', '<Down>']) all.push(button(key, labelOf(key), press(key)));
    viewBox.replaceChildren(...all);
    viewBox.hidden = false;
    // Closed, the view takes no more keys.
    const close = view.canvas.parentNode && view.canvas.parentNode.querySelector('button');
    if (close) close.addEventListener('click', () => { viewBox.hidden = true; });
  };
  // The program has ended: no key answers any more.
  const end = page.end;
  page.end = ptr => {
    end(ptr);
    offer('');
    viewBox.hidden = true;
  };
})();
