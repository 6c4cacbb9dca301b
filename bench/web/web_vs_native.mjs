// The browser build beside the native one, in the same run, at 540 x 960: time to the first frame
// and to the home screen, frames per second and game-thread milliseconds per frame on
// the busiest screens, and what a first visit downloads, gzipped. The native figures come from
// build/bench/bench_busy_screens and bench_cold_start on the same screens.
//   node bench/web/web_vs_native.mjs SITE BUILD
// Goals: the wasm game thread within 2x of native on each screen; the first load at most 8 MB.
import { execFile } from 'node:child_process';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { gzipSync } from 'node:zlib';
import { launch, openPage } from '../../tests/web/browser.mjs';
import { serve } from '../../tests/web/serve.mjs';

const run = promisify(execFile);
const [site, build] = process.argv.slice(2);
const FIRST_LOAD_GOAL = 8 * 1024 * 1024;

// The screens of bench/busy_screens.cpp: reached, then measured, with the same driver commands.
const SCREENS = [
  ['treatment', 'start 1 0\nwait until visible GameForm/Panel_prop 5\npress GameForm/Panel_prop/Image_3\nmove Monster_2_1',
    'follow Monster_2_1@10,10 5\nrelease\nwait 1\npress GameForm/Panel_prop/Image_3\nmove Monster_2_2\nfollow Monster_2_2@10,10 5\nrelease\nwait 1'],
  ['inside_view', 'start 0 1\nwait until visible GameForm/Panel_prop/Image_1 5\nuse 18\nuse 19\nuse 17\nuse 7\n' +
    'wait until visible BinglibenForm/Button_close 2\nwait 1\ntap BinglibenForm/Button_close\nwait until gone BinglibenForm 2\n' +
    'open InsideForm 24\nwait until visible InsideForm/Panel_prop 2\nwait 0.6\npress InsideForm/Panel_prop/Image_xijunpenqiang\n' +
    'move InsideForm/Monster_33_1@44,-32',
  'follow InsideForm/Monster_33_1@44,-32 4\nfollow InsideForm/Monster_33_2@44,-32 4\nfollow InsideForm/Monster_33_3@44,-32 4'],
  ['drawing', 'start 0 0\nopen DrawForm\nwait 0.5\ntap DrawForm/Button_draw\nwait 0.3',
    'drag 20 560 to 620 560 0.5\ndrag 600 640 to 40 420 0.5\ndrag 60 300 to 580 720 0.5\ndrag 580 300 to 60 720 0.5\n' +
    'drag 300 200 to 300 760 0.5\ndrag 100 500 to 500 500 0.5'],
];

function firstLoadBytes() {
  let total = 0;
  const walk = (dir) => {
    for (const name of readdirSync(dir)) {
      const path = join(dir, name);
      if (statSync(path).isDirectory()) walk(path);
      else total += gzipSync(readFileSync(path), { level: 9 }).length;
    }
  };
  walk(site);
  return total;
}

async function frameTimes(page) {
  return page.evaluate(() => {
    const at = Module._pomerle_frame_times() / 4;
    return Array.from(HEAPF32.subarray(at + 1, at + 1 + HEAPF32[at]));
  });
}

// Plays the commands; the milliseconds they took in the page (every frame back to back).
async function execute(page, commands) {
  const [error, ms] = await page.evaluate((text) => {
    const start = performance.now();
    const failed = Module.ccall('pomerle_execute', 'string', ['string'], [text]);
    return [failed, performance.now() - start];
  }, commands);
  if (error) throw new Error(error);
  return ms;
}

async function web(browser, base) {
  const results = {};
  for (const [name, reach, measure] of SCREENS) {
    const { context, page } = await openPage(browser, { width: 540, height: 960 });
    await page.goto(base, { waitUntil: 'commit' });
    await page.waitForFunction(() => window.pomerleFirstFrameAt, null, { timeout: 60000, polling: 20 });
    await page.waitForFunction(() => Module.ccall('pomerle_locate', 'number', ['string', 'number', 'number'],
      ['Button_start', 0, 0]) && HEAPF32[Module.ccall('pomerle_locate', 'number', ['string', 'number', 'number'],
      ['Button_start', 0, 0]) / 4] === 1, null, { timeout: 60000, polling: 20 });
    const times = await page.evaluate(() => ({ first: window.pomerleFirstFrameAt, home: performance.now() }));
    await execute(page, reach);
    await frameTimes(page);
    const ms = await execute(page, measure);
    const measured = await frameTimes(page);
    // The screen left running at the browser's own pace for frames per second.
    await page.waitForTimeout(3000);
    const paced = await frameTimes(page);
    // The browser's clock is coarse (0.1 ms): the frames of the measured commands run back to back,
    // so their mean is the whole run over their number.
    results[name] = { ...times, gameThread: ms / measured.length, frames: measured.length, fps: paced.length / 3 };
    await context.close();
  }
  return results;
}

async function nativeBenchmarks(program) {
  const { stdout } = await run(join(build, 'bench', program), ['--benchmark_format=json'], { maxBuffer: 1 << 24 });
  return JSON.parse(stdout).benchmarks;
}

async function native() {
  const byScreen = {};
  for (const b of await nativeBenchmarks('bench_busy_screens')) byScreen[b.label] = b;
  const [cold] = await nativeBenchmarks('bench_cold_start');
  return { byScreen, cold };
}

const server = await serve(site);
const browser = await launch();
const [webResults, nativeResults] = [await web(browser, `http://127.0.0.1:${server.address().port}/`), await native()];
await browser.close();
server.close();

const load = firstLoadBytes();
console.log(`first load: ${(load / 1048576).toFixed(2)} MB gzipped (goal ${FIRST_LOAD_GOAL / 1048576} MB): ${load <= FIRST_LOAD_GOAL ? 'met' : 'NOT met'}`);
const first = webResults.treatment;
console.log(`wasm: first frame ${first.first.toFixed(0)} ms, home screen ${first.home.toFixed(0)} ms after the page opened`);
const cold = nativeResults.cold;
console.log(`native: first frame ${cold.first_frame_ms.toFixed(0)} ms, home screen ${cold.home_screen_ms.toFixed(0)} ms after the launch began`);
console.log('screen        wasm game thread ms  native game thread ms  ratio  wasm fps  measured frames');
for (const [name] of SCREENS) {
  const w = webResults[name];
  const n = nativeResults.byScreen[name]?.game_thread_ms ?? NaN;
  const ratio = w.gameThread / n;
  console.log(`${name.padEnd(13)} ${w.gameThread.toFixed(2).padStart(19)}  ${n.toFixed(2).padStart(21)}  ${ratio.toFixed(2).padStart(5)}` +
    `  ${w.fps.toFixed(0).padStart(8)}  ${String(w.frames).padStart(15)}${ratio <= 2 ? '' : '  (over 2x)'}`);
}
