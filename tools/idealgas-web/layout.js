// The page's layout and its way round for the keyboard: where the program's screen (640 x
// 480) and the box view go in any window, and Tab walking through every control and back
// to the screen.  Loaded before page.js, which calls it.
'use strict';

window.idealgasLayout = (function () {
  const W = 640, H = 480;
  const Gap = 8;   // CSS px between the screen and the view
  const Ring = 3;  // CSS px kept free round a canvas for its focus ring (the canvases' margin)

  // The scales (CSS px per canvas pixel) of the screen and of the view for a stage of
  // sw x sh CSS px, the view's canvas vw x vh pixels under a bar `bar` px high (vw 0: no
  // view).  The screen alone: the largest 4:3 size that fits, whole factor or not.  With
  // the view: both at one scale, the largest that fits beside each other (row) or one over
  // the other; where that is less than 1 the view's 8 x 8 texts would shrink, so the view
  // stays at its own size and the stage scrolls (scroll), the screen as large as it fits,
  // beside the view where both fit across, else above it.  Never below 1.
  function arrange(sw, sh, vw, vh, bar) {
    const alone = (w, h) => Math.max(1, Math.min((w - 2 * Ring) / W, (h - 2 * Ring) / H));
    if (!vw || !vh) return {screen: alone(sw, sh), view: 0, row: true, scroll: false};
    const row = Math.min((sw - Gap - 4 * Ring) / (W + vw), (sh - 2 * Ring - bar) / vh,
                         (sh - 2 * Ring) / H);
    const column = Math.min((sw - 2 * Ring) / Math.max(W, vw),
                            (sh - Gap - 4 * Ring - bar) / (H + vh));
    const both = Math.max(row, column);
    if (both >= 1) return {screen: both, view: both, row: row >= column, scroll: false};
    const across = sw - Gap - 2 * Ring - vw;  // left beside the view at its own size
    if (across >= W + 2 * Ring) return {screen: alone(across, sh), view: 1, row: true, scroll: true};
    return {screen: alone(sw, sh), view: 1, row: false, scroll: true};
  }

  // The controls Tab reaches, in its order (the document's): those shown and enabled.
  function controls() {
    return [...document.querySelectorAll('button, select, input, summary, a[href], [tabindex]')]
      .filter(e => e.tabIndex >= 0 && !e.disabled && e.getClientRects().length > 0 &&
                   !e.closest('[hidden]'));
  }

  // Tab on the last control comes back to `first` (the program's screen), Shift+Tab on
  // `first` goes to the last control, instead of leaving the page; not while `aside()`
  // (a dialog that keeps its own keys).
  function loop(first, aside) {
    document.addEventListener('keydown', e => {
      if (e.key !== 'Tab' || e.altKey || e.ctrlKey || e.metaKey || aside()) return;
      const all = controls();
      if (!all.length) return;
      const last = all[all.length - 1];
      const to = e.shiftKey ? (document.activeElement === first ? last : null)
                            : (document.activeElement === last ? first : null);
      if (!to) return;
      e.preventDefault();
      to.focus();
    });
  }

  return {W, H, Gap, Ring, arrange, controls, loop};
})();
