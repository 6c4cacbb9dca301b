// The platform host of the browser build: the game's bridge asks this object for what the Java host
// answers on the desktop, by the same method names (host/web/PageHost.cpp). No advertisements;
// everything that leaves the game sits behind the grown-ups' gate.
'use strict';

const PomerleGate = (() => {
  const ONES = ['', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine'];
  const TEENS = ['ten', 'eleven', 'twelve', 'thirteen', 'fourteen', 'fifteen', 'sixteen', 'seventeen',
    'eighteen', 'nineteen'];
  const TENS = ['', '', 'twenty', 'thirty', 'forty', 'fifty', 'sixty', 'seventy', 'eighty', 'ninety'];

  // 10 … 99 in words: "twenty-three".
  function words(n) {
    if (n < 20) return TEENS[n - 10];
    return TENS[Math.floor(n / 10)] + (n % 10 ? '-' + ONES[n % 10] : '');
  }

  // Two two-digit numbers whose sum has two digits, so the answer is always two keys.
  function question(random = Math.random) {
    const a = 10 + Math.floor(random() * 80);        // 10 … 89
    const b = 10 + Math.floor(random() * (90 - a));  // 10 … 99 - a
    return { a, b, answer: a + b, text: `${a} + ${b} = ?`, words: `${words(a)} plus ${words(b)}` };
  }

  let open = null;  // the gate on the page: { element, resolve }

  function button(label, className, onClick) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = label;
    if (className) b.className = className;
    b.addEventListener('click', onClick);
    return b;
  }

  function card(overlay, ...children) {
    overlay.replaceChildren();
    const c = document.createElement('div');
    c.className = 'card gate';
    c.append(...children);
    overlay.append(c);
    return c;
  }

  function text(tag, value, className) {
    const e = document.createElement(tag);
    e.textContent = value;
    if (className) e.className = className;
    return e;
  }

  function close(passed) {
    if (!open) return;
    const { overlay, resolve } = open;
    open = null;
    overlay.hidden = true;
    overlay.replaceChildren();
    resolve(passed);
  }

  // Asks the sum; resolves true when the grown-up typed its two digits, false on a wrong answer or
  // "Not now". A second request while the gate is open waits for the same answer.
  function ask() {
    if (open) return open.promise;
    const overlay = document.getElementById('gate');
    const q = question();
    let resolve;
    const promise = new Promise((r) => { resolve = r; });
    open = { overlay, resolve, promise };
    const typed = text('div', '', 'typed');
    const digits = [text('span', ''), text('span', '')];
    typed.append(...digits);
    let entered = '';
    const pad = document.createElement('div');
    pad.className = 'pad';
    for (const d of [1, 2, 3, 4, 5, 6, 7, 8, 9, 0]) {
      pad.append(button(String(d), 'key', () => {
        if (entered.length >= 2) return;
        entered += d;
        digits[entered.length - 1].textContent = String(d);
        if (entered.length < 2) return;
        if (Number(entered) === q.answer) {
          close(true);
        } else {
          card(overlay, text('h1', 'For grown-ups'),
            text('p', 'That was not the answer. Let’s go back and play!', 'note'));
          const shown = open;
          setTimeout(() => { if (open === shown) close(false); }, 1600);
        }
      }));
    }
    card(overlay, text('h1', 'For grown-ups'), text('p', q.text, 'sum'), text('p', q.words, 'words'),
      typed, pad, button('Not now', 'close', () => close(false)));
    overlay.hidden = false;
    return promise;
  }

  // A page the grown-up asked for: a new tab, or its address when the browser would not open one.
  function showAddress(title, url) {
    const overlay = document.getElementById('gate');
    let resolve;
    const promise = new Promise((r) => { resolve = r; });
    open = { overlay, resolve, promise };
    card(overlay, text('h1', title), text('p', 'Open this address in your browser:', 'note'),
      text('p', url, 'address'), button('Back to the game', 'close', () => close(false)));
    overlay.hidden = false;
    return promise;
  }

  // Closes an open gate as "not passed" (the page went to the background).
  function dismiss() { close(false); }

  return { ask, question, words, showAddress, dismiss, isOpen: () => open !== null };
})();

const PomerleHost = (() => {
  const SHARE_URL = 'https://pomerle.example/share';
  const RATE_URL = 'https://pomerle.example/rate';
  const PARENTS_URL = 'https://pomerle.example/parents';
  const PICTURES = '/pictures';

  function log(line) { console.log('pomerle host: ' + line); }

  function openPage(title, url) {
    const tab = window.open(url, '_blank');
    if (tab) tab.opener = null;  // the page opened does not reach back into the game
    else PomerleGate.showAddress(title, url);
  }

  async function behindGate(what, action) {
    if (!(await PomerleGate.ask())) {
      log(what + ': the gate was not passed');
      return;
    }
    try {
      await action();
    } catch (error) {
      log(what + ' failed: ' + error);
    }
  }

  function pictureBlob(path) {
    return new Blob([FS.readFile(path)], { type: 'image/png' });
  }

  function download(path) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(pictureBlob(path));
    link.download = path.split('/').pop();
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  function stamp(date) {
    const two = (n) => String(n).padStart(2, '0');
    return `${date.getFullYear()}${two(date.getMonth() + 1)}${two(date.getDate())}-` +
      `${two(date.getHours())}${two(date.getMinutes())}${two(date.getSeconds())}`;
  }

  return {
    share() {
      behindGate('share', async () => {
        if (navigator.share) await navigator.share({ title: 'Pomerle', url: SHARE_URL });
        else openPage('Sharing Pomerle', SHARE_URL);
      });
    },
    comment() { behindGate('rate', () => openPage('Rating Pomerle', RATE_URL)); },
    showParentsMail() { behindGate('parents', () => openPage('The parents\' page', PARENTS_URL)); },

    // Pictures are kept in memory only: the grown-up takes them out of the game as a file.
    checkCanSaveImg() { return true; },
    getCaptureImgPath() {
      if (!FS.analyzePath(PICTURES).exists) FS.mkdir(PICTURES);
      const base = `${PICTURES}/Pomerle-${stamp(new Date())}`;
      let path = base + '.png';
      for (let n = 2; FS.analyzePath(path).exists; ++n) path = `${base}-${n}.png`;
      return path;
    },
    flushCameraEnviroment(path) {
      log('picture taken: ' + path);
      behindGate('saving the picture', () => download(path));
    },
    sendEmail(path) {
      behindGate('sending the picture', async () => {
        const file = new File([pictureBlob(path)], path.split('/').pop(), { type: 'image/png' });
        if (navigator.canShare && navigator.canShare({ files: [file] })) await navigator.share({ files: [file], title: 'Pomerle' });
        else download(path);
      });
    },
    showAndordTestLog(text) { log(text); },

    // Leaving the game in a browser tab goes back to its start screen, once the progress is saved.
    ExitGame() { Module.pomerleAfterSave(() => location.reload()); },

    showBannerAD() {},
    hideBannerAD() {},
    showInterstitialAd() {},
    hasNaiveAd() { return false; },
    showNativeAd() {},
    hideNativeAd() {},
    hasVideoAd() { return false; },
  };
})();

var Module = typeof Module !== 'undefined' ? Module : {};
Module.pomerleHost = PomerleHost;
if (typeof module !== 'undefined') module.exports = { PomerleGate };
