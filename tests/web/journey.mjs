// A child's first visit with real browser input: fingers on a phone (1080 x 2400 at a pixel ratio
// of 3) and the mouse on a tablet (1536 x 2048 at 2) tap and drag on the canvas through the
// browser's own touch and pointer events. Launch → patient → department → a treatment step → the
// menu → home. The game is only asked where its buttons are (pomerle_locate).
import { launch, openPage } from './browser.mjs';
import { serve } from './serve.mjs';

// The tablet's window is resized once the home screen shows: the touches that follow must still
// land where the picture shows.
const SCREENS = [
  { name: 'phone', width: 360, height: 800, ratio: 3, touch: true },
  { name: 'tablet', width: 720, height: 960, ratio: 2, touch: false, resizeTo: { width: 768, height: 1024 } },
];

// The node's touch point in CSS pixels once it is shown, waiting up to `seconds`.
export async function find(page, path, seconds = 15, offset = [0, 0]) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const place = await page.evaluate(([p, dx, dy]) => {
      if (!window.Module || !Module._pomerle_locate || !window.pomerleStarted) return [0, 0, 0];
      const at = Module.ccall('pomerle_locate', 'number', ['string', 'number', 'number'], [p, dx, dy]) / 4;
      return Array.from(HEAPF32.subarray(at, at + 3));
    }, [path, ...offset]);
    if (place[0] === 1) {
      const ratio = await page.evaluate(() => devicePixelRatio);
      return { x: place[1] / ratio, y: place[2] / ratio };
    }
    if (Date.now() > deadline) throw new Error(`${path} was not shown within ${seconds} s`);
    await page.waitForTimeout(100);
  }
}

export async function gone(page, path, seconds = 15) {
  const deadline = Date.now() + seconds * 1000;
  while (Date.now() < deadline) {
    try {
      await find(page, path, 0);
    } catch {
      return;
    }
    await page.waitForTimeout(100);
  }
  throw new Error(`${path} was still shown after ${seconds} s`);
}

// A finger (touch screens, through the DevTools touch input) or the mouse.
export async function finger(page, touch) {
  if (!touch) {
    return {
      async tap(p) { await page.mouse.click(p.x, p.y); },
      async drag(from, to, steps = 20) {
        await page.mouse.move(from.x, from.y);
        await page.mouse.down();
        await page.mouse.move(to.x, to.y, { steps });
        await page.waitForTimeout(100);
        await page.mouse.up();
      },
    };
  }
  const cdp = await page.context().newCDPSession(page);
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  return {
    async tap(p) {
      await send('touchStart', [{ x: p.x, y: p.y }]);
      await page.waitForTimeout(50);
      await send('touchEnd', []);
    },
    async drag(from, to, steps = 20) {
      await send('touchStart', [{ x: from.x, y: from.y }]);
      for (let i = 1; i <= steps; ++i) {
        await send('touchMove', [{ x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps }]);
        await page.waitForTimeout(16);
      }
      await page.waitForTimeout(100);
      await send('touchEnd', []);
    },
  };
}

// The page hidden (another tab, the home screen) and shown again: the game's background and
// foreground.
async function hiddenAndShown(page) {
  for (const hidden of [true, false]) {
    await page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    const line = hidden ? 'pomerle: in the background' : 'pomerle: back in the foreground';
    for (let i = 0; i < 20 && !page.lines.some((l) => l.includes(line)); ++i) await page.waitForTimeout(100);
    if (!page.lines.some((l) => l.includes(line))) throw new Error(`no "${line}" when the page was ${hidden ? 'hidden' : 'shown'}`);
  }
}

async function journey(page, hand, resizeTo) {
  await find(page, 'Button_start', 60);
  if (resizeTo) {
    await page.setViewportSize(resizeTo);
    const canvas = await page.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height]; });
    const wanted = [resizeTo.width * 2, resizeTo.height * 2];
    if (canvas.join() !== wanted.join()) throw new Error(`the canvas is ${canvas.join('x')} after the resize`);
  }
  await page.waitForTimeout(2500);  // the title's entrance
  await hiddenAndShown(page);
  await hand.tap(await find(page, 'Button_start'));
  await hand.tap(await find(page, 'SelectRoleForm/Image_current', 15));
  await find(page, 'SelectKeshiForm', 10);
  await gone(page, 'SelectKeshiForm/Panel_geceng', 10);
  await page.waitForTimeout(500);
  await hand.tap(await find(page, 'Image_keshibg_1/Image_door'));
  await find(page, 'GameForm/Panel_prop', 15);
  await page.waitForTimeout(1000);
  // The numbing shot onto the knee, then a second touch gives it.
  await hand.drag(await find(page, 'GameForm/Panel_prop/Image_1'), await find(page, 'Monster_6_1', 5, [35.36, 35.36]), 30);
  await page.waitForTimeout(1000);
  await hand.tap(await find(page, '!GameForm/Panel_prop/Image_1'));
  await gone(page, 'Monster_6_1', 10);
  await page.screenshot({ path: `${page.shotPrefix}-treatment.png` });
  await hand.tap(await find(page, 'MenuControl/Button_open'));
  await page.waitForTimeout(800);
  await hand.tap(await find(page, 'MenuControl/Button_home'));
  await find(page, 'Dialog_YesNo/Button_yes', 5);
  await page.waitForTimeout(600);  // the question's entrance
  await hand.tap(await find(page, 'Dialog_YesNo/Button_yes'));
  await gone(page, 'GameForm', 10);
  await find(page, 'Button_start', 15);
  await page.screenshot({ path: `${page.shotPrefix}-home.png` });
}

if (process.argv[1] === new URL(import.meta.url).pathname) {
  const [site, out] = process.argv.slice(2);
  const server = await serve(site);
  const browser = await launch();
  let passed = 0;
  let failed = 0;
  for (const screen of SCREENS) {
    const { context, page } = await openPage(browser, screen);
    page.shotPrefix = `${out}/journey-${screen.name}`;
    try {
      await page.goto(`http://127.0.0.1:${server.address().port}/`);
      await journey(page, await finger(page, screen.touch), screen.resizeTo);
      ++passed;
      const size = screen.resizeTo || screen;
      console.log(`web journey ${screen.name} (${size.width * screen.ratio}x${size.height * screen.ratio}): passed`);
    } catch (error) {
      ++failed;
      await page.screenshot({ path: `${page.shotPrefix}-failed.png` }).catch(() => {});
      console.log(`web journey ${screen.name}: FAILED: ${error.message}\n  ${page.lines.slice(-5).join('\n  ')}`);
    }
    await context.close();
  }
  await browser.close();
  server.close();
  console.log(`web journeys: ${passed} passed, ${failed} failed`);
  process.exitCode = failed === 0 ? 0 : 1;
}
