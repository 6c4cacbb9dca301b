// Plays every demo/*.script that does not need the Java host (nor resizes the screen from the
// script) through the real page in headless
// chromium, and compares each of its shots with the native program's for the same script: at most
// 0.1 % of the pixels may differ. `node demos.mjs SITE NATIVE_PROGRAM OUT [NAME…]`
import { execFile } from 'node:child_process';
import { mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { availableParallelism } from 'node:os';
import { basename, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { launch, openPage } from './browser.mjs';
import { serve } from './serve.mjs';

const run = promisify(execFile);
const MAX_DIFFERENT = 0.001;
// A pixel differs when one of its channels is off by more than this (of 255): two steps of a 16-bit
// (RGB565) picture, which GPUs round differently; anything a child could see is far more.
const CHANNEL_TOLERANCE = 16;
const repo = resolve(fileURLToPath(new URL('../..', import.meta.url)));

// What a script's first lines ask for: its options, and whether it needs the Java host.
export function readDemo(path) {
  const lines = readFileSync(path, 'utf8').split('\n');
  const options = /^# options: (.*)$/.exec(lines[0]);
  const words = options ? options[1].trim().split(/\s+/) : [];
  const size = words.indexOf('--size');
  const [width, height] = size >= 0 ? words[size + 1].split('x').map(Number) : [540, 960];
  return {
    name: basename(path, '.script'), path, words, width, height,
    noJava: words.includes('--no-java'), needsJava: lines.includes('# requires: java'),
    // In the page the browser's window sets the screen's size (the journey test resizes it).
    resizes: lines.some((line) => /^resize\s/.test(line)),
  };
}

async function playNative(program, demo, out) {
  const folder = join(out, 'native', demo.name);
  try {
    await run('bash', [join(repo, 'scripts/play-demo.sh'), program, demo.path, folder, ...demo.words]);
  } catch (error) {
    throw new Error('the native run failed: ' + (error.stderr || error.stdout || error.message).trim().split('\n').pop());
  }
  return join(folder, 'shots');
}

// Plays the demo in a page of its size; its shots and console go to `folder`.
export async function playInPage(browser, base, demo, folder) {
  const { context, page } = await openPage(browser, { width: demo.width, height: demo.height });
  try {
    const query = `script=demo/${demo.name}.script${demo.noJava ? '&no-java' : ''}`;
    await page.goto(`${base}?${query}`, { waitUntil: 'commit' });
    await page.waitForFunction(() => window.pomerleScript, null, { timeout: 600000, polling: 250 });
    const result = await page.evaluate(() => window.pomerleScript);
    rmSync(folder, { recursive: true, force: true });
    mkdirSync(folder, { recursive: true });
    writeFileSync(join(folder, 'console.log'), page.lines.join('\n') + '\n');
    for (const shot of result.shots) {
      const base64 = await page.evaluate((name) => new Promise((done) => {
        const reader = new FileReader();
        reader.onload = () => done(reader.result.slice(reader.result.indexOf(',') + 1));
        reader.readAsDataURL(new Blob([FS.readFile('/shots/' + name)]));
      }), shot);
      writeFileSync(join(folder, shot), Buffer.from(base64, 'base64'));
    }
    return { ...result, folder };
  } finally {
    await context.close();
  }
}

// The share of pixels that differ between two pictures of the same size (1 when the sizes differ).
export async function differentShare(a, b) {
  const size = async (file) => (await run('identify', ['-format', '%w %h', file])).stdout;
  if (await size(a) !== await size(b)) return 1;
  const threshold = `${((CHANNEL_TOLERANCE + 0.5) / 255 * 100).toFixed(2)}%`;
  const { stdout } = await run('convert', [a, b, '-compose', 'difference', '-composite', '-separate',
    '-evaluate-sequence', 'max', '-threshold', threshold, '-format', '%[fx:mean]', 'info:']);
  return Number.parseFloat(stdout);
}

async function check(browser, base, demo, program, out) {
  const [nativeShots, web] = await Promise.all([playNative(program, demo, out),
    playInPage(browser, base, demo, join(out, 'web', demo.name))]);
  if (!web.passed) return `the script failed in the page: ${web.message}`;
  const expected = readdirSync(nativeShots).filter((f) => f.endsWith('.png')).sort();
  if (expected.join() !== web.shots.join()) return `shots ${web.shots.join(' ')} instead of ${expected.join(' ')}`;
  const shares = await Promise.all(expected.map(async (shot) =>
    [shot, await differentShare(join(nativeShots, shot), join(web.folder, shot))]));
  const worst = shares.sort((x, y) => y[1] - x[1])[0];
  if (worst && worst[1] > MAX_DIFFERENT) return `${worst[0]}: ${(worst[1] * 100).toFixed(3)} % of the pixels differ`;
  return worst ? `ok, ${expected.length} shots, at most ${(worst[1] * 100).toFixed(3)} % of the pixels differ` : 'ok, no shots';
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [site, program, out, ...only] = process.argv.slice(2);
  const demos = readdirSync(join(repo, 'demo')).filter((f) => f.endsWith('.script')).sort()
    .map((f) => readDemo(join(repo, 'demo', f)))
    .filter((d) => !d.needsJava && !d.resizes && (only.length === 0 || only.includes(d.name)));
  const server = await serve(site);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  let passed = 0;
  let failed = 0;
  const queue = [...demos];
  const worker = async () => {
    for (let demo = queue.shift(); demo; demo = queue.shift()) {
      let verdict;
      try {
        verdict = await check(browser, base, demo, program, out);
      } catch (error) {
        verdict = 'error: ' + error.message;
      }
      const ok = verdict.startsWith('ok');
      ok ? ++passed : ++failed;
      console.log(`web demo ${demo.name} (${demo.width}x${demo.height}): ${ok ? 'passed' : 'FAILED'}: ${verdict}`);
    }
  };
  // Each page keeps a core busy, and the browser's GPU process another.
  const parallel = Math.max(1, Math.min(4, Math.floor(availableParallelism() / 2)));
  await Promise.all(Array.from({ length: parallel }, worker));
  await browser.close();
  server.close();
  console.log(`web demos: ${passed} passed, ${failed} failed`);
  process.exitCode = failed === 0 ? 0 : 1;
}
