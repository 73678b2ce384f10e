// The page's side of the program: the canvas, the keys, the slots in the browser's
// storage (IndexedDB, shared by every tab of the page), the PNG files, the link's keys
// and seed, the box view (box=1), what the page says over the canvas, and what the
// tests see.
'use strict';

(function () {
  const W = 640, H = 480;
  // What the program defines, read from the module once it runs
  // (tools/idealgas-web/PageConstants.cpp): palette, the 16 screen colours as the
  // desktop's PNG files have them (0xRRGGBB); rawCode, added to a program code so that it
  // is no character (web/WebKeyboard.h); keys, the program codes of the keys that type no
  // character, by name; slotRecordBytes, the size of a slot file; labMagic, the first bytes
  // of a lab file.
  let program = null;
  // The program without WebAssembly's vectors, for a browser that cannot compile them
  // (index.html names it; none where the page's program has no vectors).
  const scalarProgram = document.currentScript ? document.currentScript.dataset.scalarProgram : '';
  let programFile = null;  // the program the page started

  const screen = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const context = screen.getContext('2d', {alpha: false});
  const image = context.createImageData(W, H);
  const rgba = new Uint32Array(image.data.buffer);
  const lut = new Uint32Array(16);
  function readProgram() {
    program = JSON.parse(Module.UTF8ToString(Module._idealgas_page_constants()));
    program.palette.forEach((c, k) => {  // ImageData is RGBA in memory: ABGR as a word
      lut[k] = 0xFF000000 | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    });
  }
  context.fillStyle = '#000';
  context.fillRect(0, 0, W, H);
  const params = new URLSearchParams(location.search);

  // ---- The page's language: lang= of the link, else the one the switch chose last
  // (kept in the browser's localStorage), else German.  The program's screens speak it
  // too (--lang); a new language is a new start.
  const Languages = ['de', 'en', 'fr', 'es'];
  const langParam = params.get('lang');
  const langWrong = params.has('lang') && !Languages.includes(langParam);
  let langKept = null;
  try { langKept = localStorage.getItem('idealgas-lang'); } catch (e) { /* no storage: German */ }
  const lang = params.has('lang') && !langWrong ? langParam
             : Languages.includes(langKept) ? langKept : 'de';
  const PageTexts = {
    de: {
      title: 'idealgas – ideales Gas aus harten Kugeln',
      restart: 'Neu starten', keep: 'Platz behalten', replace: 'Ersetzen',
      fullscreen: 'Vollbild (F11)', language: 'Sprache (ein neuer Start):',
      slots: 'Speicherplätze', slot: 'Platz', download: 'Herunterladen',
      upload: 'Datei in den Platz laden:',
      slotsAbout: 'Die Ziffern 0 bis 9 speichern den laufenden Versuch im Browser; ein neu ' +
                  'geladenes Fenster findet ihn wieder.  Hier lässt er sich als Datei ' +
                  'herunterladen, und eine Datei des Programms auf dem Rechner lässt sich in ' +
                  'einen Platz laden.',
      fonts: 'Schriften',
      fontsAbout: 'Die Bildschirmschrift ist die 8 × 8-VGA-Schrift der Linux-Konsole; die ' +
                  'große Schrift ist die Hershey-Schrift „Roman Triplex“, mit diesem Vermerk:',
      closeView: 'Ansicht schließen (das Programm läuft weiter)',
      screenName: 'Bildschirm des Programms (die Tasten wie auf dem Rechner; Tab führt zu ' +
                  'den Bedienelementen)',
      viewName: 'Ansicht des Kastens (Leertaste, Punkt, Plus, Minus, Pfeiltasten; s: Farbskala)',
      safeColours: 'Farbskala für Farbenblinde (s)',
      empty: '(leer)', heldLab: '(belegt, Labordatei)', held: '(belegt)',
      noStorage: 'kein Speicher',
      storageClosed: err => 'Der Speicher des Browsers ist nicht zugänglich (' + err + '): ' +
                            'Speichern geht nur bis zum Schließen der Seite.',
      storageUnreadable: err => 'Der Speicher des Browsers ist nicht lesbar: ' + err,
      ended: 'Das Programm ist beendet.',
      stopped: err => 'Das Programm ist stehen geblieben (' + err + '). Die Speicherplätze ' +
                      'sind erhalten.',
      keyboardTook: 'Die Tastatur hat übernommen: der Rest der Tasten des Links ist verworfen.',
      linkReplaces: n => 'Die Tasten des Links speichern in Platz ' + n + ', der schon belegt ' +
                         'ist.  Den Platz ersetzen?',
      slotKept: n => 'Platz ' + n + ' bleibt, wie er war.',
      notStored: err => 'Der Browser hat den Speicherplatz nicht gespeichert: ' + err,
      slotEmpty: n => 'Speicherplatz ' + n + ' ist leer.',
      downloading: name => name + ' wird heruntergeladen.',
      notASlot: (name, size, need) => name + ' ist weder die Datei eines Speicherplatzes (' +
                                      size + ' Bytes statt ' + need + ') noch eine Labordatei',
      notLoadable: (name, why) => name + ' lässt sich nicht laden (' + why + ')',
      uploadReplaces: (n, name) => 'Platz ' + n + ' ist schon belegt.  Durch ' + name +
                                   ' ersetzen?',
      uploaded: (name, n) => name + ' liegt jetzt in Platz ' + n + '.',
      uploadNotStored: (name, err) => name + ' wurde nicht gespeichert (' + err + ')',
      keysBroken: broken => 'keys= lässt sich nicht lesen: ' +
                            (broken ? '„' + broken + '“ ist keine %-Folge aus zwei ' +
                                      'Hexadezimalziffern'
                                    : 'die %-Folgen ergeben kein Zeichen in UTF-8') +
                            '.  Es läuft nichts.',
      keysControl: code => 'keys= enthält das Steuerzeichen U+' + code + ', das keine Taste ' +
                           'tippt.  Es läuft nichts.',
      boxWrong: v => "box= braucht 1 (die Ansicht des Kastens) oder 0, nicht '" + v + "'",
      coloursWrong: v => "colours= braucht safe (die Farbskala für Farbenblinde) oder standard, " +
                         "nicht '" + v + "'",
      langWrong: v => "lang= braucht de, en, fr oder es, nicht '" + v + "'",
      file: 'Die Seite braucht einen Webserver; als Datei geöffnet lädt der Browser das ' +
            'Programm nicht.  Im Ordner der Seite startet „python3 -m http.server“ einen ' +
            '(im Quellbaum: „make serve“), dann http://127.0.0.1:8000/ öffnen.',
    },
    en: {
      title: 'idealgas – an ideal gas of hard spheres',
      restart: 'Start again', keep: 'Keep the slot', replace: 'Replace',
      fullscreen: 'Full screen (F11)', language: 'Language (a new start):',
      slots: 'Slots', slot: 'Slot', download: 'Download',
      upload: 'Load a file into the slot:',
      slotsAbout: 'The digits 0 to 9 store the running experiment in the browser; a reloaded ' +
                  'window finds it again.  Here it can be downloaded as a file, and a file of ' +
                  'the program on the computer can be loaded into a slot.',
      fonts: 'Fonts',
      fontsAbout: 'The screen font is the 8 × 8 VGA font of the Linux console; the large font ' +
                  'is the Hershey font “Roman Triplex”, with this notice:',
      closeView: 'Close the view (the program runs on)',
      screenName: 'The program\'s screen (the keys as on the desktop; Tab leads to the controls)',
      viewName: 'The box view (Space, full stop, plus, minus, the cursor keys; s: colour scale)',
      safeColours: 'Colour scale for colour blindness (s)',
      empty: '(empty)', heldLab: '(in use, lab file)', held: '(in use)',
      noStorage: 'no storage',
      storageClosed: err => 'The browser\'s storage cannot be reached (' + err + '): ' +
                            'storing lasts only until the page is closed.',
      storageUnreadable: err => 'The browser\'s storage cannot be read: ' + err,
      ended: 'The program has ended.',
      stopped: err => 'The program has stopped (' + err + '). The slots are kept.',
      keyboardTook: 'The keyboard has taken over: the rest of the link\'s keys is dropped.',
      linkReplaces: n => 'The link\'s keys store in slot ' + n + ', which is already in use.  ' +
                         'Replace the slot?',
      slotKept: n => 'Slot ' + n + ' stays as it was.',
      notStored: err => 'The browser has not stored the slot: ' + err,
      slotEmpty: n => 'Slot ' + n + ' is empty.',
      downloading: name => name + ' is being downloaded.',
      notASlot: (name, size, need) => name + ' is neither the file of a slot (' + size +
                                      ' bytes instead of ' + need + ') nor a lab file',
      notLoadable: (name, why) => name + ' cannot be loaded (' + why + ')',
      uploadReplaces: (n, name) => 'Slot ' + n + ' is already in use.  Replace it by ' + name +
                                   '?',
      uploaded: (name, n) => name + ' is now in slot ' + n + '.',
      uploadNotStored: (name, err) => name + ' was not stored (' + err + ')',
      keysBroken: broken => 'keys= cannot be read: ' +
                            (broken ? '“' + broken + '” is no %-sequence of two hex digits'
                                    : 'the %-sequences make no character in UTF-8') +
                            '.  Nothing runs.',
      keysControl: code => 'keys= holds the control character U+' + code + ', which types ' +
                           'no key.  Nothing runs.',
      boxWrong: v => "box= needs 1 (the box view) or 0, not '" + v + "'",
      coloursWrong: v => "colours= needs safe (the colour scale for colour blindness) or " +
                         "standard, not '" + v + "'",
      langWrong: v => "lang= needs de, en, fr or es, not '" + v + "'",
      file: 'The page needs a web server; opened as a file the browser does not load the ' +
            'program.  In the page\'s folder “python3 -m http.server” starts one (in the ' +
            'source tree: “make serve”), then open http://127.0.0.1:8000/.',
    },
    fr: {
      title: 'idealgas – un gaz parfait de sphères dures',
      restart: 'Recommencer', keep: 'Garder l\'emplacement', replace: 'Remplacer',
      fullscreen: 'Plein écran (F11)', language: 'Langue (un nouveau départ) :',
      slots: 'Emplacements', slot: 'Emplacement', download: 'Télécharger',
      upload: 'Charger un fichier dans l\'emplacement :',
      slotsAbout: 'Les chiffres 0 à 9 sauvegardent l\'expérience en cours dans le ' +
                  'navigateur ; une fenêtre rechargée la retrouve.  Ici, on peut la ' +
                  'télécharger comme fichier et charger dans un emplacement un fichier du ' +
                  'programme présent sur l\'ordinateur.',
      fonts: 'Polices',
      fontsAbout: 'La police de l\'écran est la police VGA 8 × 8 de la console Linux ; la ' +
                  'grande police est la police Hershey « Roman Triplex », avec cette mention :',
      closeView: 'Fermer la vue (le programme continue)',
      screenName: 'L\'écran du programme (les touches comme sur l\'ordinateur ; Tab mène aux ' +
                  'commandes)',
      viewName: 'La vue de la boîte (Espace, point, plus, moins, flèches ; s : échelle de ' +
                'couleurs)',
      safeColours: 'Échelle de couleurs pour daltoniens (s)',
      empty: '(vide)', heldLab: '(occupé, fichier d\'expériences)', held: '(occupé)',
      noStorage: 'pas de stockage',
      storageClosed: err => 'Le stockage du navigateur est inaccessible (' + err + ') : ' +
                            'les sauvegardes ne durent que jusqu\'à la fermeture de la page.',
      storageUnreadable: err => 'Le stockage du navigateur est illisible : ' + err,
      ended: 'Le programme est terminé.',
      stopped: err => 'Le programme s\'est arrêté (' + err + '). Les emplacements sont ' +
                      'conservés.',
      keyboardTook: 'Le clavier a pris la main : le reste des touches du lien est abandonné.',
      linkReplaces: n => 'Les touches du lien sauvegardent dans l\'emplacement ' + n + ', déjà ' +
                         'occupé.  Remplacer l\'emplacement ?',
      slotKept: n => 'L\'emplacement ' + n + ' reste tel quel.',
      notStored: err => 'Le navigateur n\'a pas sauvegardé l\'emplacement : ' + err,
      slotEmpty: n => 'L\'emplacement ' + n + ' est vide.',
      downloading: name => 'Téléchargement de ' + name + '.',
      notASlot: (name, size, need) => name + ' n\'est ni le fichier d\'un emplacement (' + size +
                                      ' octets au lieu de ' + need + ') ni un fichier ' +
                                      'd\'expériences',
      notLoadable: (name, why) => name + ' ne peut pas être chargé (' + why + ')',
      uploadReplaces: (n, name) => 'L\'emplacement ' + n + ' est déjà occupé.  Le remplacer ' +
                                   'par ' + name + ' ?',
      uploaded: (name, n) => name + ' est maintenant dans l\'emplacement ' + n + '.',
      uploadNotStored: (name, err) => name + ' n\'a pas été sauvegardé (' + err + ')',
      keysBroken: broken => 'keys= est illisible : ' +
                            (broken ? '« ' + broken + ' » n\'est pas une suite % de deux ' +
                                      'chiffres hexadécimaux'
                                    : 'les suites % ne donnent aucun caractère UTF-8') +
                            '.  Rien ne tourne.',
      keysControl: code => 'keys= contient le caractère de commande U+' + code + ', qui ne ' +
                           'tape aucune touche.  Rien ne tourne.',
      boxWrong: v => "box= demande 1 (la vue de la boîte) ou 0, pas '" + v + "'",
      coloursWrong: v => "colours= demande safe (l'échelle de couleurs pour daltoniens) ou " +
                         "standard, pas '" + v + "'",
      langWrong: v => "lang= demande de, en, fr ou es, pas '" + v + "'",
      file: 'La page a besoin d\'un serveur web ; ouverte comme fichier, le navigateur ne ' +
            'charge pas le programme.  Dans le dossier de la page, « python3 -m http.server » ' +
            'en démarre un (dans les sources : « make serve »), puis ouvrir ' +
            'http://127.0.0.1:8000/.',
    },
    es: {
      title: 'idealgas – un gas ideal de esferas duras',
      restart: 'Empezar de nuevo', keep: 'Conservar la ranura', replace: 'Sustituir',
      fullscreen: 'Pantalla completa (F11)', language: 'Idioma (un nuevo inicio):',
      slots: 'Ranuras', slot: 'Ranura', download: 'Descargar',
      upload: 'Cargar un archivo en la ranura:',
      slotsAbout: 'Las cifras 0 a 9 guardan el ensayo en curso en el navegador; una ventana ' +
                  'recargada lo vuelve a encontrar.  Aquí puede descargarse como archivo, y un ' +
                  'archivo del programa en el ordenador puede cargarse en una ranura.',
      fonts: 'Fuentes',
      fontsAbout: 'La fuente de la pantalla es la fuente VGA de 8 × 8 de la consola de Linux; ' +
                  'la fuente grande es la fuente Hershey «Roman Triplex», con esta nota:',
      closeView: 'Cerrar la vista (el programa sigue)',
      screenName: 'La pantalla del programa (las teclas como en el ordenador; Tab lleva a los ' +
                  'controles)',
      viewName: 'La vista de la caja (Espacio, punto, más, menos, flechas; s: escala de colores)',
      safeColours: 'Escala de colores para daltónicos (s)',
      empty: '(vacía)', heldLab: '(ocupada, archivo de ensayos)', held: '(ocupada)',
      noStorage: 'sin almacenamiento',
      storageClosed: err => 'El almacenamiento del navegador no es accesible (' + err + '): ' +
                            'lo guardado dura solo hasta cerrar la página.',
      storageUnreadable: err => 'El almacenamiento del navegador no se puede leer: ' + err,
      ended: 'El programa ha terminado.',
      stopped: err => 'El programa se ha detenido (' + err + '). Las ranuras se conservan.',
      keyboardTook: 'El teclado ha tomado el mando: se descarta el resto de las teclas del ' +
                    'enlace.',
      linkReplaces: n => 'Las teclas del enlace guardan en la ranura ' + n + ', que ya está ' +
                         'ocupada.  ¿Sustituir la ranura?',
      slotKept: n => 'La ranura ' + n + ' queda como estaba.',
      notStored: err => 'El navegador no ha guardado la ranura: ' + err,
      slotEmpty: n => 'La ranura ' + n + ' está vacía.',
      downloading: name => 'Descargando ' + name + '.',
      notASlot: (name, size, need) => name + ' no es ni el archivo de una ranura (' + size +
                                      ' bytes en vez de ' + need + ') ni un archivo de ensayos',
      notLoadable: (name, why) => name + ' no se puede cargar (' + why + ')',
      uploadReplaces: (n, name) => 'La ranura ' + n + ' ya está ocupada.  ¿Sustituirla por ' +
                                   name + '?',
      uploaded: (name, n) => name + ' está ahora en la ranura ' + n + '.',
      uploadNotStored: (name, err) => name + ' no se ha guardado (' + err + ')',
      keysBroken: broken => 'keys= no se puede leer: ' +
                            (broken ? '«' + broken + '» no es una secuencia % de dos cifras ' +
                                      'hexadecimales'
                                    : 'las secuencias % no dan ningún carácter UTF-8') +
                            '.  No se ejecuta nada.',
      keysControl: code => 'keys= contiene el carácter de control U+' + code + ', que no ' +
                           'teclea ninguna tecla.  No se ejecuta nada.',
      boxWrong: v => "box= necesita 1 (la vista de la caja) o 0, no '" + v + "'",
      coloursWrong: v => "colours= necesita safe (la escala de colores para daltónicos) o " +
                          "standard, no '" + v + "'",
      langWrong: v => "lang= necesita de, en, fr o es, no '" + v + "'",
      file: 'La página necesita un servidor web; abierta como archivo, el navegador no carga ' +
            'el programa.  En la carpeta de la página, «python3 -m http.server» arranca uno ' +
            '(en las fuentes: «make serve»); luego abra http://127.0.0.1:8000/.',
    },
  };
  const T = PageTexts[lang];
  document.documentElement.lang = lang;
  document.title = T.title;
  for (const e of document.querySelectorAll('[data-text]')) e.textContent = T[e.dataset.text];
  for (const e of document.querySelectorAll('[data-label]')) e.setAttribute('aria-label', T[e.dataset.label]);
  // The switch: the chosen language is kept and the program starts anew in it, from its
  // title (the link's keys are not run again).
  const langSelect = document.getElementById('lang');
  langSelect.value = lang;
  langSelect.addEventListener('change', () => {
    try { localStorage.setItem('idealgas-lang', langSelect.value); } catch (e) { /* not kept */ }
    const q = new URLSearchParams(location.search);
    q.delete('keys');
    q.set('lang', langSelect.value);
    location.assign(location.pathname + '?' + q);
  });

  // ---- The canvas as large as it fits, letterboxed in black; with the box view open,
  // beside it or below, both at one scale, the view never below its own size
  // (layout.js).  Sizes in whole device pixels, so that the canvases stay sharp.
  const layout = window.idealgasLayout;
  let view = null;  // the box view (below), null without box=1
  function fit() {
    const open = view && view.open && view.canvas.width;
    const vw = open ? view.canvas.width : 0, vh = open ? view.canvas.height : 0;
    const bar = open ? view.bar.offsetHeight : 0;
    const dpr = window.devicePixelRatio || 1;
    const px = x => Math.floor(x * dpr + 1e-6) / dpr + 'px';
    const apply = a => {
      stage.style.flexDirection = a.row ? 'row' : 'column';
      stage.style.overflow = a.scroll ? 'auto' : 'hidden';
      screen.style.width = px(W * a.screen);
      screen.style.height = px(H * a.screen);
      if (open) {
        view.canvas.style.width = px(vw * a.view);
        view.canvas.style.height = px(vh * a.view);
      }
    };
    stage.style.overflow = 'hidden';  // measured without scroll bars
    let a = layout.arrange(stage.clientWidth, stage.clientHeight, vw, vh, bar);
    apply(a);
    // Scrolling, the stage's scroll bars take some of it: the sizes again for what is left.
    if (a.scroll) {
      a = layout.arrange(stage.clientWidth, stage.clientHeight, vw, vh, bar);
      apply(Object.assign(a, {scroll: true}));
    }
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  fit();
  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
  }
  document.getElementById('fullscreen').addEventListener('click', toggleFullScreen);

  // ---- Presenting: the program's pixels (palette indices) into the canvas.
  let shown = null;        // the indices last copied, or null before the first picture
  let framePending = false;
  let shownWords = null;
  function copyIfChanged(ptr) {
    const pixels = Module.HEAPU8.subarray(ptr, ptr + W * H);
    if (!shown) {
      shown = new Uint8Array(W * H);
      shownWords = new Uint32Array(shown.buffer);
    } else {
      // Compared four pixels at a time (the canvas is aligned: it starts an allocation).
      const words = new Uint32Array(Module.HEAPU8.buffer, ptr, W * H / 4);
      let k = 0;
      while (k < words.length && words[k] === shownWords[k]) ++k;
      if (k === words.length) return false;
    }
    shown.set(pixels);
    return true;
  }
  function paint() {
    framePending = false;
    for (let i = 0; i < W * H; ++i) rgba[i] = lut[shown[i] & 15];
    context.putImageData(image, 0, 0);
    if (!page.firstPicture) page.firstPicture = performance.now();
  }

  // ---- Keys: a queue the program takes from whenever it gets control back: a character
  // typed (its Unicode value), or the name of a key that types none, turned into the
  // program's codes when taken (the module's keys).
  const typed = [];
  let keyArrived = null;    // resolves the program's wait for a key
  let inputArrived = null;  // resolves its wait for a key or the box view's input
  function wake() {
    if (inputArrived) { const r = inputArrived; inputArrived = null; r(); }
  }
  function type(...values) {
    typed.push(...values);
    if (keyArrived) { const r = keyArrived; keyArrived = null; r(); }
    wake();
  }
  // The program's names of the browser's keys that type no character (F1..F10 besides,
  // named alike).  Tab is the browser's: it moves between the page's controls (no screen
  // of the program reads it).
  const KEY_NAMES = {Enter: 'Enter', Escape: 'Esc', Backspace: 'Backspace', ArrowUp: 'Up',
                     ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right', Home: 'Home',
                     End: 'End', PageUp: 'PgUp', PageDown: 'PgDn', Insert: 'Ins', Delete: 'Del'};
  let ended = false;  // the program has ended (Esc): the keys are the browser's again
  function onKey(e) {
    if (ended || asking.open) return;  // the dialog's keys are its own
    const t = e.target;
    if (t && t !== screen && t !== document.body && /^(INPUT|SELECT|BUTTON|TEXTAREA)$/.test(t.tagName))
      return;  // the side's controls keep their keys
    if (view && t === view.canvas && view.key(e)) {
      e.preventDefault();
      return;  // one of the view's own keys
    }
    const k = e.key;
    if (k === 'F11' || (k === 'Enter' && e.altKey)) {
      if (!e.repeat) toggleFullScreen();
    } else if (k === 'Tab') {
      return;  // to the next control (layout.js brings it back round to the screen)
    } else if (k in KEY_NAMES) {
      type(KEY_NAMES[k]);
    } else if (/^F([1-9]|10)$/.test(k)) {
      type(k);
    } else if ([...k].length === 1 && !e.metaKey && !(e.ctrlKey && !e.altKey)) {
      type(k.codePointAt(0));  // a character (AltGr comes as Ctrl+Alt)
    } else {
      return;  // the browser's own (Ctrl+R, say)
    }
    e.preventDefault();
  }
  document.addEventListener('keydown', onKey);
  layout.loop(screen, () => asking.open);

  // ---- The box view (box=1): a second canvas beside the first, showing at each
  // animation frame the picture the program presented last.  Its own keys, the
  // presses of a pointer (mouse, finger, pen) as clicks at the canvas's pixels, and
  // drags are gathered here until the program takes them (web/WebView.cpp); Space
  // typed before the run starts waits for the run.
  function makeView() {
    const box = document.createElement('div');
    box.id = 'viewbox';
    const canvas = document.createElement('canvas');
    canvas.id = 'view';
    canvas.tabIndex = 0;
    canvas.width = 0;
    canvas.height = 0;
    canvas.setAttribute('role', 'application');
    canvas.setAttribute('aria-label', T.viewName);
    // Above the canvas, covering none of it: the colour scale's switch and the close button.
    const bar = document.createElement('div');
    bar.id = 'viewbar';
    const safe = document.createElement('input');
    safe.type = 'checkbox';
    safe.id = 'viewcolours';
    const safeLabel = document.createElement('label');
    safeLabel.append(safe, ' ' + T.safeColours);
    const close = document.createElement('button');
    close.id = 'viewclose';
    close.type = 'button';
    close.textContent = '×';
    close.title = T.closeView;
    close.setAttribute('aria-label', T.closeView);
    bar.append(safeLabel, close);
    box.append(bar, canvas);
    const v = {
      canvas, bar, safe, open: true, frames: 0, painted: 0,
      pauseToggles: 0, steps: 0, paceSteps: 0, yaw: 0, pitch: 0,  // not yet taken
      scaleToggles: 0,  // the other colour scale, by the key s or the switch
      inputs: [],  // [action, x, y]: an experiment's key (x, y -1), a click (action 0)
      done: 0, refused: 0,  // the experiments of the run, as the program told them
      context: null, pending: false, image: null,
      rgba: 0,  // the address of the picture presented
      show(w, h) {  // the program's view of w x h pixels
        canvas.width = w;
        canvas.height = h;
        v.context = canvas.getContext('2d', {alpha: false});
        v.context.fillStyle = '#000';
        v.context.fillRect(0, 0, w, h);
        stage.append(box);
        fit();
      },
      present(rgba, w, h) {  // R, G, B, A bytes in the program's memory, kept until the next
        if (!v.open) return;
        if (w !== canvas.width || h !== canvas.height) v.show(w, h);
        v.rgba = rgba;
        ++v.frames;
        if (!v.pending) { v.pending = true; requestAnimationFrame(v.paint); }
      },
      paint() {
        v.pending = false;
        if (!v.open || ended) return;
        const w = canvas.width, h = canvas.height, d = v.image && v.image.data;
        // The same memory as last time unless the program's memory grew or moved it.
        if (!d || d.buffer !== Module.HEAPU8.buffer || d.byteOffset !== v.rgba || v.image.width !== w ||
            v.image.height !== h)
          v.image = new ImageData(new Uint8ClampedArray(Module.HEAPU8.buffer, v.rgba, w * h * 4), w, h);
        v.context.putImageData(v.image, 0, 0);
        ++v.painted;
      },
      waiting() {
        return v.pauseToggles || v.steps || v.paceSteps || v.scaleToggles || v.yaw || v.pitch ||
               v.inputs.length;
      },
      // [pause toggles, steps, pace steps, colour scale toggles, yaw, pitch (in cursor key
      // turns), the first `max` inputs]
      take(max) {
        const t = [v.pauseToggles, v.steps, v.paceSteps, v.scaleToggles, v.yaw, v.pitch,
                   v.inputs.splice(0, max)];
        v.pauseToggles = v.steps = v.paceSteps = v.scaleToggles = v.yaw = v.pitch = 0;
        return t;
      },
      // A key typed in the view: true when it is one of the view's own.
      key(e) {
        if (e.altKey || e.ctrlKey || e.metaKey) return false;
        switch (e.key) {
          case ' ': if (!e.repeat) ++v.pauseToggles; break;
          case '.': ++v.steps; break;
          case '+': ++v.paceSteps; break;
          case '-': --v.paceSteps; break;
          case 's': case 'S':
            ++v.scaleToggles;
            safe.checked = !safe.checked;
            break;
          case 'ArrowLeft': --v.yaw; break;
          case 'ArrowRight': ++v.yaw; break;
          case 'ArrowUp': --v.pitch; break;
          case 'ArrowDown': ++v.pitch; break;
          default: {
            // An experiment's key (the module's table, read once it runs).
            if (!program || !Object.prototype.hasOwnProperty.call(program.viewKeys, e.key)) return false;
            const action = program.viewKeys[e.key];
            v.inputs.push([action, -1, -1]);
          }
        }
        wake();
        return true;
      },
    };
    // A drag across the whole view turns the box by pi: 36 turns of a cursor key.  One
    // pointer drags (the mouse, one finger); a second finger down makes it a pinch, which
    // the view has no zoom for: it neither clicks nor turns, until every finger is up.
    let dragAt = null, dragId = null;
    const down = new Set();  // the pointers pressed on the canvas
    // The fingers on the canvas as its touch events count them: a browser may give a second
    // finger no pointer events of its own (firefox's synthesised touches do so).
    let fingers = 0;
    const countFingers = e => {
      fingers = e.touches.length;
      if (fingers > 1) dragAt = null;
    };
    canvas.addEventListener('touchstart', countFingers, {passive: true});
    canvas.addEventListener('touchend', countFingers, {passive: true});
    canvas.addEventListener('touchcancel', countFingers, {passive: true});
    // A press is a click at the canvas's pixel under it (the canvas is shown at its aspect:
    // one scale across and down), where the program finds its button; and a drag begins.
    canvas.addEventListener('pointerdown', e => {
      if (e.button !== 0) return;
      down.add(e.pointerId);
      if (down.size > 1 || fingers > 1) {
        dragAt = null;
        e.preventDefault();
        return;
      }
      dragAt = [e.clientX, e.clientY];
      dragId = e.pointerId;
      canvas.focus({preventScroll: true});
      try { canvas.setPointerCapture(e.pointerId); } catch { /* the drag ends at the edge */ }
      const r = canvas.getBoundingClientRect();
      const x = Math.floor((e.clientX - r.left) * canvas.width / Math.max(r.width, 1));
      const y = Math.floor((e.clientY - r.top) * canvas.height / Math.max(r.height, 1));
      if (x >= 0 && x < canvas.width && y >= 0 && y < canvas.height) {
        v.inputs.push([0, x, y]);
        wake();
      }
      e.preventDefault();
    });
    canvas.addEventListener('pointermove', e => {
      if (!dragAt || e.pointerId !== dragId || !(e.buttons & 1)) return;
      v.yaw += 36 * (e.clientX - dragAt[0]) / Math.max(canvas.clientWidth, 1);
      v.pitch += 36 * (e.clientY - dragAt[1]) / Math.max(canvas.clientHeight, 1);
      dragAt = [e.clientX, e.clientY];
      wake();
    });
    // The switch shows the scale the program draws: it and the key s switch alike.
    safe.addEventListener('change', () => { ++v.scaleToggles; wake(); });
    // Clicked with a pointer, the keys go back to the view (from the keyboard they stay).
    safe.addEventListener('click', e => { if (e.detail > 0) canvas.focus({preventScroll: true}); });
    // Given the keys where the stage scrolls (the view larger than the window), the view
    // is shown from its bar down: the switch, the × and the legend in sight.  A press on
    // the canvas leaves it where the user scrolled it.
    canvas.addEventListener('focus', () => {
      if (dragAt) return;
      const top = box.getBoundingClientRect().top, stageTop = stage.getBoundingClientRect().top;
      if (top < stageTop || top > stageTop + stage.clientHeight - bar.offsetHeight) box.scrollIntoView({block: 'start'});
    });
    const endDrag = e => {
      down.delete(e.pointerId);
      if (e.pointerId === dragId) dragAt = null;
    };
    canvas.addEventListener('pointerup', endDrag);
    canvas.addEventListener('pointercancel', endDrag);
    canvas.addEventListener('lostpointercapture', endDrag);
    close.addEventListener('click', () => {
      v.open = false;
      box.remove();
      stage.style.flexDirection = '';
      fit();
      screen.focus();
      wake();
    });
    return v;
  }
  // box=1 opens the view, box=0 (or none) does not; anything else stops the start.
  const boxParam = params.get('box');
  const boxWrong = params.has('box') && boxParam !== '0' && boxParam !== '1';
  if (boxParam === '1') view = makeView();
  // colours=safe: the view's colour scale for colour blindness from the start (its switch
  // on), colours=standard (or none) the standard one; anything else stops the start.
  const coloursParam = params.get('colours');
  const coloursWrong = params.has('colours') && coloursParam !== 'safe' && coloursParam !== 'standard';
  if (view && coloursParam === 'safe') view.safe.checked = true;

  // ---- The browser's turns while the program computes: a macrotask (not clamped
  // like a timer), the picture at the next animation frame.
  const channel = new MessageChannel();
  let turnDone = null;
  channel.port1.onmessage = () => { const r = turnDone; turnDone = null; r(); };

  // ---- The slots in IndexedDB: database "idealgas", store "slots", key "saveN.dat" for a
  // slot file or "saveN.lab" for a lab file (a state the slot record cannot hold), one of
  // the two for a digit.  What the session holds is what the storage holds: a slot goes
  // into the storage first (and the digit's file of the other kind out of it, in the same
  // transaction) and into `kept` and the program's /slots only once the storage has it,
  // and a tab that stored a slot tells the others, which read it back from the storage.
  const kept = {};  // file name -> bytes, as the browser's storage has them
  const SlotFileName = /^save[0-9]\.(dat|lab)$/;
  const tabs = typeof BroadcastChannel === 'function' ? new BroadcastChannel('idealgas-slots') : null;
  function openDb() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open('idealgas', 1);
      request.onupgradeneeded = () => request.result.createObjectStore('slots');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }
  let db = null;
  async function loadKept() {
    try {
      db = await openDb();
      await new Promise((resolve, reject) => {
        const tx = db.transaction('slots', 'readonly');
        const cursor = tx.objectStore('slots').openCursor();
        cursor.onsuccess = () => {
          const c = cursor.result;
          if (!c) return;
          if (SlotFileName.test(c.key)) kept[c.key] = new Uint8Array(c.value);
          c.continue();
        };
        tx.oncomplete = resolve;
        tx.onerror = () => reject(tx.error);
      });
    } catch (err) {
      showError(T.storageClosed(err));
    }
  }
  // The program's file of the slot as `bytes` has it (null: none).
  function toProgram(name, bytes) {
    if (!programFiles) return;
    const path = '/slots/' + name;
    if (bytes) Module.FS.writeFile(path, bytes);
    else if (Module.FS.analyzePath(path).exists) Module.FS.unlink(path);
  }
  function holdKept(name, bytes) {
    if (bytes) kept[name] = bytes; else delete kept[name];
    toProgram(name, bytes);
    showSlotInfo();
  }
  // The digit's file `name` holds `bytes`, and the digit's file of the other kind is gone.
  function putKept(name, bytes) {
    if (!db) return Promise.reject(new Error(T.noStorage));
    const other = otherName(name);
    return new Promise((resolve, reject) => {
      const tx = db.transaction('slots', 'readwrite');
      const store = tx.objectStore('slots');
      store.put(bytes, name);
      store.delete(other);
      tx.oncomplete = () => {
        holdKept(name, bytes);
        holdKept(other, null);
        if (tabs) { tabs.postMessage(name); tabs.postMessage(other); }
        resolve();
      };
      tx.onerror = () => reject(tx.error);
      tx.onabort = () => reject(tx.error);
    });
  }
  // The slot as the storage holds it now (another tab may have stored it), kept so.
  async function readKept(name) {
    if (!db) return kept[name] || null;
    const value = await new Promise((resolve, reject) => {
      const get = db.transaction('slots', 'readonly').objectStore('slots').get(name);
      get.onsuccess = () => resolve(get.result);
      get.onerror = () => reject(get.error);
    });
    holdKept(name, value === undefined ? null : new Uint8Array(value));
    return kept[name] || null;
  }
  if (tabs) {
    tabs.onmessage = e => {
      if (typeof e.data === 'string' && SlotFileName.test(e.data))
        readKept(e.data).catch(err => say(T.storageUnreadable(err)));
    };
  }
  function slotName(n) { return 'save' + n + '.dat'; }
  function labName(n) { return 'save' + n + '.lab'; }
  function otherName(name) { return name.endsWith('.lab') ? name.replace(/lab$/, 'dat') : name.replace(/dat$/, 'lab'); }
  // The name of the file digit n holds (its lab file first, as the load prompt takes it),
  // or null.
  function heldName(n) { return kept[labName(n)] ? labName(n) : kept[slotName(n)] ? slotName(n) : null; }
  // Whether the bytes begin as a lab file does.
  function isLabFile(bytes) {
    return bytes.length >= program.labMagic.length && program.labMagic.every((b, k) => bytes[k] === b);
  }

  // ---- PNG files, byte for byte those of the desktop's libpng: palette, no filter,
  // zlib's deflate at its default level, IDAT chunks of 8192 bytes.
  const crcTable = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    crcTable[n] = c >>> 0;
  }
  function chunk(type, data) {
    const out = new Uint8Array(12 + data.length);
    const view = new DataView(out.buffer);
    view.setUint32(0, data.length);
    for (let i = 0; i < 4; ++i) out[4 + i] = type.charCodeAt(i);
    out.set(data, 8);
    let c = 0xFFFFFFFF;
    for (let i = 4; i < 8 + data.length; ++i) c = crcTable[(c ^ out[i]) & 0xFF] ^ (c >>> 8);
    view.setUint32(8 + data.length, (c ^ 0xFFFFFFFF) >>> 0);
    return out;
  }
  function encodePng(indices) {
    const raw = new Uint8Array((W + 1) * H);
    for (let y = 0; y < H; ++y) raw.set(indices.subarray(y * W, (y + 1) * W), y * (W + 1) + 1);
    const z = pako.deflate(raw, {level: 6, windowBits: 15, memLevel: 8, strategy: 0});
    const ihdr = new Uint8Array(13);
    new DataView(ihdr.buffer).setUint32(0, W);
    new DataView(ihdr.buffer).setUint32(4, H);
    ihdr.set([8, 3, 0, 0, 0], 8);
    const plte = new Uint8Array(48);
    program.palette.forEach((c, k) => plte.set([c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF], 3 * k));
    const parts = [new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr),
                   chunk('PLTE', plte)];
    for (let at = 0; at < z.length; at += 8192) parts.push(chunk('IDAT', z.subarray(at, at + 8192)));
    parts.push(chunk('IEND', new Uint8Array(0)));
    return new Blob(parts, {type: 'image/png'});
  }
  function download(blob, name) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 60000);
  }
  function dataUrl(blob) {
    return new Promise(resolve => {
      const reader = new FileReader();
      reader.onload = () => resolve(reader.result);
      reader.readAsDataURL(blob);
    });
  }

  // ---- Messages beside the canvas.
  const message = document.getElementById('message');
  function say(text) { message.textContent = text; }
  // Why the program does not run: beside the canvas and over it.
  function showError(text) {
    document.getElementById('error').textContent = text;
    notice(text, false);
  }
  // Over the canvas, with the button that starts the program again (restart).
  function notice(text, restart) {
    document.getElementById('noticetext').textContent = text;
    document.getElementById('notice').hidden = false;
    const button = document.getElementById('restart');
    button.hidden = !restart;
    if (restart) button.focus();
  }
  // The program again from its title: the page without the link's keys.
  document.getElementById('restart').addEventListener('click', () => {
    const q = new URLSearchParams(location.search);
    q.delete('keys');
    location.assign(location.pathname + (q.toString() ? '?' + q : ''));
  });

  // ---- Asking before a slot is replaced: the page's dialog, one question at a time;
  // Enter or Esc keeps the slot, Tab and Enter (or a click) replaces it.
  const asking = document.getElementById('ask');
  let asked = Promise.resolve();
  function ask(text) {
    const answer = asked.then(() => new Promise(resolve => {
      document.getElementById('asktext').textContent = text;
      asking.returnValue = '';
      asking.addEventListener('close', () => resolve(asking.returnValue === 'replace'), {once: true});
      asking.showModal();
      document.getElementById('askkeep').focus();
    }));
    asked = answer.then(() => { if (!ended) screen.focus(); });
    return answer;
  }
  const slotSelect = document.getElementById('slot');
  function showSlotInfo() {
    const name = heldName(slotSelect.value);
    document.getElementById('slotinfo').textContent =
        !name ? T.empty : name.endsWith('.lab') ? T.heldLab : T.held;
  }
  slotSelect.addEventListener('change', showSlotInfo);

  // ---- What the program calls (web/WebKeyboard.cpp, web/WebPage.cpp).
  let state = {ready: false, scriptDone: false, waiting: false, eventCount: 0,
               pairCollisions: 0, simTime: '0.00000000000000', simSeconds: 0,
               paused: false, pace: 0, paceRate: 0, clock: 0};
  const shotsPending = [];
  let linkDropped = false;  // the user's keys took over from the link's
  const page = {
    firstPicture: 0,  // ms after the page's start when the first picture was shown
    turns: 0,         // the browser's turns while the program computed
    turn(ptr) {
      ++page.turns;
      if (copyIfChanged(ptr) && !framePending) {
        framePending = true;
        requestAnimationFrame(paint);
      }
      return new Promise(resolve => { turnDone = resolve; channel.port2.postMessage(0); });
    },
    waitForKey(ptr) {
      // Nothing is drawn while the program waits: show the picture at once.
      if (copyIfChanged(ptr) || framePending) paint();
      if (typed.length) return Promise.resolve();
      return new Promise(resolve => { keyArrived = resolve; });
    },
    waits: 0,  // the program's waits for input (the box view's pause and slow motion)
    waitForInput(ptr, ms) {
      ++page.waits;
      if (copyIfChanged(ptr) || framePending) paint();
      if (typed.length || (view && view.waiting())) return Promise.resolve();
      return new Promise(resolve => {
        let timer = 0;
        inputArrived = () => { clearTimeout(timer); resolve(); };
        if (ms >= 0) timer = setTimeout(wake, ms);
      });
    },
    view,
    type,  // for the page's on-screen keys (touch.js)
    takeKey() {
      if (!typed.length) return -1;
      const t = typed.shift();
      if (typeof t === 'number') return t;  // a character
      const codes = program.keys[t].map(c => program.rawCode + c);
      typed.unshift(...codes.slice(1));
      return codes[0];
    },
    publish(s) {
      if (state.ready && !s.ready) ended = true;
      s.clock = performance.now();  // ms, when the program told it
      state = s;
    },
    // The program has ended (Esc): its last picture, which no turn has shown yet.
    end(ptr) {
      ended = true;
      copyIfChanged(ptr);
      paint();
      const text = T.ended;
      say(text);
      notice(text, true);
    },
    linkDropped() {
      linkDropped = true;
      say(T.keyboardTook);
    },
    offerPng(ptr, name) {
      const blob = encodePng(Module.HEAPU8.slice(ptr, ptr + W * H));
      const done = dataUrl(blob).then(url => { window.idealgasShots[name] = url; });
      shotsPending.push(done);
      download(blob, name);
    },
    // The program has stored a slot into its /slots; a slot the storage does not take
    // goes back to what the storage holds.
    // The program removed the digit's file of the other kind: it comes back with the slot.
    async keepSlot(path, fromLink) {
      const name = path.replace(/^.*\//, ''), n = name.replace(/\D/g, ''), other = otherName(name);
      const bytes = Module.FS.readFile(path);
      const back = () => {
        toProgram(name, kept[name] || null);
        toProgram(other, kept[other] || null);
      };
      try {
        if (fromLink && ((await readKept(name)) || (await readKept(other))) &&
            !(await ask(T.linkReplaces(n)))) {
          say(T.slotKept(n));
          back();
          return false;
        }
        await putKept(name, bytes);
        return true;
      } catch (err) {
        say(T.notStored(err));
        back();
        return false;
      }
    },
    showError,
  };
  window.idealgasPage = page;

  // ---- For tests, and the slot controls.
  window.idealgasShots = {};
  // linkDropped: keys typed before the link's were used up took over from them; program:
  // the program's file, with vectors or without.
  window.idealgasState = () => Object.assign({linkDropped, program: programFile}, state);
  // The box view, or null without box=1: open (not closed by its button), frames (the
  // pictures the program presented), painted (those the page showed), upToDate (the
  // canvas shows the last one), the program's waits for input, and the experiments of
  // the run asked for in the view: done and refused.
  window.idealgasView = () => view && {open: view.open, frames: view.frames, painted: view.painted,
                                        upToDate: !view.pending, waits: page.waits,
                                        done: view.done, refused: view.refused};
  // The bytes of the file digit n holds (its lab file or its slot file), or null, and the
  // file's name.
  window.idealgasSlot = n => (heldName(n) ? new Uint8Array(kept[heldName(n)]) : null);
  window.idealgasSlotName = n => heldName(n);
  window.idealgasPutSlot = async (n, bytes) => {
    if (!(n >= 0 && n <= 9)) throw new Error('slot ' + n + ' is not 0 to 9');
    bytes = new Uint8Array(bytes);
    await started;
    await putKept(isLabFile(bytes) ? labName(n) : slotName(n), bytes);
  };
  let runtimeReady;
  const runtime = new Promise(resolve => { runtimeReady = resolve; });
  window.idealgasBench = async (count, pressure, seconds) => {
    await runtime;
    return Module._idealgas_bench(count, pressure, seconds);
  };

  // The load check of the program (slots/SaveRecord.h, of a lab file slots/LabFile.h) on a
  // file's bytes: null when the load prompt would take it, else why not, in the page's
  // language.
  function refusal(bytes) {
    const at = Module._malloc(bytes.length);
    Module.HEAPU8.set(bytes, at);
    const r = isLabFile(bytes) ? Module._idealgas_check_lab(at, bytes.length)
                               : Module._idealgas_check_slot(at, bytes.length);
    Module._free(at);
    if (r === program.slotAccepted) return null;
    return Module.UTF8ToString(Module._idealgas_slot_refusal_text(r, Languages.indexOf(lang)));
  }

  document.getElementById('download').addEventListener('click', async () => {
    const n = slotSelect.value;
    let bytes, name;
    try {
      await readKept(slotName(n));
      await readKept(labName(n));
      name = heldName(n);
      bytes = name && kept[name];
    } catch (err) {
      say(T.storageUnreadable(err));
      return;
    }
    if (!bytes) { say(T.slotEmpty(n)); return; }
    download(new Blob([bytes], {type: 'application/octet-stream'}), name);
    say(T.downloading(name));
  });
  document.getElementById('upload').addEventListener('change', async e => {
    const input = e.target;
    const file = input.files[0];
    if (!file) return;
    const n = slotSelect.value;
    try {
      const bytes = new Uint8Array(await file.arrayBuffer());
      await runtime;
      const lab = isLabFile(bytes);
      if (!lab && bytes.length !== program.slotRecordBytes) {
        say(T.notASlot(file.name, bytes.length, program.slotRecordBytes) + ': ' + T.slotKept(n));
        return;
      }
      const why = refusal(bytes);
      if (why) {
        say(T.notLoadable(file.name, why) + ': ' + T.slotKept(n));
        return;
      }
      if (((await readKept(slotName(n))) || (await readKept(labName(n)))) &&
          !(await ask(T.uploadReplaces(n, file.name)))) {
        say(T.slotKept(n));
        return;
      }
      await window.idealgasPutSlot(Number(n), bytes);
      say(T.uploaded(file.name, n));
    } catch (err) {
      say(T.uploadNotStored(file.name, err) + ': ' + T.slotKept(n));
    } finally {
      input.value = '';
      screen.focus();
    }
  });

  // ---- The link's keys=, read here rather than by URLSearchParams, which cuts nothing
  // but lets a broken %-sequence through as text and makes invalid UTF-8 a U+FFFD: a
  // link that is not readable text, or that holds a control character no key of the
  // script notation types (its blanks, tab and line ends are whitespace), runs nothing.
  function linkKeys() {
    let raw = null;
    for (const part of location.search.slice(1).split('&')) {
      const at = part.indexOf('=');
      if ((at < 0 ? part : part.slice(0, at)) === 'keys') { raw = at < 0 ? '' : part.slice(at + 1); break; }
    }
    if (raw === null) return {keys: ''};
    let keys;
    try {
      keys = decodeURIComponent(raw.replace(/\+/g, ' '));
    } catch {
      const broken = raw.match(/%(?![0-9A-Fa-f]{2}).{0,2}/s);
      return {error: T.keysBroken(broken ? broken[0] : null)};
    }
    for (const c of keys) {
      const u = c.codePointAt(0);
      if ((u < 0x20 && !(u >= 9 && u <= 13)) || (u >= 0x7F && u < 0xA0))
        return {error: T.keysControl(u.toString(16).toUpperCase().padStart(4, '0'))};
    }
    return {keys};
  }

  // ---- The start: the slots into the program's file system, then the program with
  // the link's keys and seed, which follow a "--": they are data, never options.
  const link = linkKeys();
  const args = ['--', link.keys || ''];
  if (params.has('seed')) args.push(params.get('seed'));
  if (view) args.unshift('--box');
  if (coloursParam === 'safe') args.unshift('--colours', 'safe');
  args.unshift('--lang', lang);
  let programFiles = false;  // /slots is there
  let startedResolve;
  const started = new Promise(resolve => { startedResolve = resolve; });
  const keptLoaded = loadKept();
  // The program stopped by a trap of its WebAssembly (a fault of the program or of the
  // browser's compiler) or an abort of the module: the page says so over the last picture
  // and offers a new start; the slots are in the storage.
  function stopped(reason) {
    if (ended) return;
    ended = true;
    const text = T.stopped(String(reason && reason.message ? reason.message : reason));
    say(text);
    notice(text, true);
  }
  const isTrap = e => typeof WebAssembly === 'object' && e instanceof WebAssembly.RuntimeError;
  window.addEventListener('error', e => { if (isTrap(e.error)) stopped(e.error); });
  window.addEventListener('unhandledrejection', e => { if (isTrap(e.reason)) stopped(e.reason); });
  window.Module = {
    noInitialRun: true,
    onAbort: what => stopped(what),
    print: text => console.log(text),
    printErr: text => console.warn(text),
    onRuntimeInitialized() {
      readProgram();
      runtimeReady();
      if (boxWrong) {
        showError(T.boxWrong(boxParam));
        return;
      }
      if (coloursWrong) {
        showError(T.coloursWrong(coloursParam));
        return;
      }
      if (langWrong) {
        showError(T.langWrong(langParam));
        return;
      }
      if (link.error) {
        showError(link.error);
        return;
      }
      keptLoaded.then(() => {
        Module.FS.mkdir('/slots');
        programFiles = true;
        for (const name in kept) Module.FS.writeFile('/slots/' + name, kept[name]);
        showSlotInfo();
        startedResolve();
        screen.focus();
        Module.callMain(args);
      });
    },
  };
  // Opened as a file the browser fetches no module (file:// has no origin to share):
  // the page says how to serve it instead.
  if (location.protocol === 'file:') {
    showError(T.file);
  } else {
    // A module of one function on 128-bit vectors: where the browser compiles it, the
    // program with vectors runs; else the one without (vectors=0 in the link asks for it).
    const VectorProbe = new Uint8Array([
      0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0, 65, 0,
      253, 15, 253, 98, 11]);
    // Compiled at once (31 bytes): nothing to wait for.
    const compiles = bytes => {
      try {
        new WebAssembly.Instance(new WebAssembly.Module(bytes));
        return true;
      } catch (e) {
        return false;
      }
    };
    const withVectors = !scalarProgram || (params.get('vectors') !== '0' && compiles(VectorProbe));
    programFile = withVectors ? 'idealgas.js' : scalarProgram;
    const module = document.createElement('script');
    module.src = programFile;
    module.async = true;
    document.body.append(module);
  }
  // Served over http(s), the site's service worker (sw.js) keeps the page's files, so
  // that it starts offline after its first visit.  Where there is none (the build
  // directory, a browser without service workers) the page runs as it is.
  if ((location.protocol === 'https:' || location.protocol === 'http:') &&
      'serviceWorker' in navigator)
    navigator.serviceWorker.register('sw.js').catch(() => {});
})();
