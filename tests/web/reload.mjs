// Progress survives a reload. The real page plays every patient's every department to the drawing
// screen, which stores it as completed, and is reloaded at a random moment, again and again, then
// carries on with what is left. After every reload the settings file and its backup must be whole
// JSON, no department whose save had finished before may be lost, and the game itself must read
// every kept department as completed. The moments come from a fixed seed; POMERLE_RELOADS sets how
// many (12 by default).
import { launch, openPage } from './browser.mjs';
import { serve } from './serve.mjs';

const ROLES = ['boy', 'girl', 'waiter', 'negro', 'man', 'woman'];
const DEPARTMENTS = ['Xray', 'Neike', 'Heci'];
const ALL = ROLES.flatMap((role, r) => DEPARTMENTS.map((name, k) => ({ r, k, key: `${role}_${name}IsOpen` })));
const RELOADS = Number(process.env.POMERLE_RELOADS || 12);

function seeded(seed) {
  return () => {
    seed = (seed + 0x6D2B79F5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

async function started(page) {
  await page.waitForFunction(() => window.pomerleStarted, null, { timeout: 60000, polling: 100 });
}

// The departments the saved settings hold as completed; throws when a file is not whole JSON.
async function savedDepartments(page) {
  const files = await page.evaluate(() => ['/data/settings.json', '/data/settings.json.bak']
    .filter((f) => FS.analyzePath(f).exists).map((f) => [f, FS.readFile(f, { encoding: 'utf8' })]));
  let settings = {};
  for (const [file, text] of files) {
    try {
      const parsed = JSON.parse(text);
      if (file.endsWith('.json')) settings = parsed;
    } catch {
      throw new Error(`${file} is not whole JSON after the reload`);
    }
  }
  return new Set(ALL.filter((d) => settings[d.key] === true).map((d) => d.key));
}

async function execute(page, commands) {
  const error = await page.evaluate((text) => Module.ccall('pomerle_execute', 'string', ['string'], [text]), commands);
  if (error) throw new Error(error);
}

async function savedAll(page) {
  await page.waitForFunction(() => Module.pomerleSavedAll(), null, { timeout: 20000, polling: 20 });
}

// Plays the departments left, adding each to `kept` once its save has finished; stops quietly when
// the page goes away under it.
async function carryOn(page, left, kept, stop) {
  try {
    for (const d of left) {
      if (stop.now) return;
      await execute(page, `start ${d.r} ${d.k}\nwait 0.2\nopen DrawForm\nwait 0.3\nexpect setting ${d.key} true`);
      await savedAll(page);
      if (!stop.now) kept.add(d.key);
    }
  } catch (error) {
    if (!stop.now) throw error;
  }
}

if (process.argv[1] === new URL(import.meta.url).pathname) {
  const [site] = process.argv.slice(2);
  const server = await serve(site);
  const browser = await launch();
  const { context, page } = await openPage(browser, { width: 540, height: 960 });
  const random = seeded(20270104);
  let kept = new Set();
  let failure = null;
  try {
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    for (let round = 0; round <= RELOADS; ++round) {
      await started(page);
      const saved = await savedDepartments(page);
      const lost = [...kept].filter((key) => !saved.has(key));
      if (lost.length) throw new Error(`reload ${round}: lost ${lost.join(', ')}`);
      // The game itself reads them back.
      if (saved.size) await execute(page, [...saved].map((key) => `expect setting ${key} true`).join('\n'));
      kept = saved;
      const left = ALL.filter((d) => !saved.has(d.key));
      if (round === RELOADS) {
        await carryOn(page, left, kept, { now: false });
        break;
      }
      const stop = { now: false };
      const moment = Math.floor(random() * 2500);
      const playing = carryOn(page, left, kept, stop);
      await Promise.race([playing, page.waitForTimeout(moment)]);
      stop.now = true;
      await page.reload();
      await playing;
      console.log(`web reload ${round + 1} after ${moment} ms: ${saved.size} departments kept before it`);
    }
    await page.reload();
    await started(page);
    const saved = await savedDepartments(page);
    if (saved.size !== ALL.length) throw new Error(`the last run ended with ${saved.size} of ${ALL.length} departments`);
  } catch (error) {
    failure = error;
  }
  await context.close();
  await browser.close();
  server.close();
  console.log(failure ? `web reload test: FAILED: ${failure.message}` : `web reload test: ${RELOADS} reloads, no progress lost`);
  console.log(`web reloads: ${failure ? 0 : 1} passed, ${failure ? 1 : 0} failed`);
  process.exitCode = failure ? 1 : 0;
}
