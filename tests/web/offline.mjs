// The offline copy: once the page has run, the service worker keeps every file of its version, so
// the game starts with the network gone; a new version (a changed file) is fetched whole and then
// replaces the old one, whose cache is deleted.
import { cpSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { launch, openPage } from './browser.mjs';
import { serve } from './serve.mjs';

function check(condition, message) {
  if (!condition) throw new Error(message);
}

async function caches(page) {
  return page.evaluate(async () => (await window.caches.keys()).filter((name) => name.startsWith('pomerle-')));
}

async function startsOffline(page, context) {
  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => window.pomerleStarted, null, { timeout: 60000, polling: 100 });
  await context.setOffline(false);
}

async function run(site, out) {
  // A copy of the site, so that a new version can be made of it.
  const copy = join(out, 'offline-site');
  rmSync(copy, { recursive: true, force: true });
  cpSync(site, copy, { recursive: true });
  const server = await serve(copy);
  const browser = await launch();
  const { context, page } = await openPage(browser, { width: 540, height: 960 });
  try {
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForFunction(() => window.pomerleStarted, null, { timeout: 60000, polling: 100 });
    await page.waitForFunction(async () => (await navigator.serviceWorker.ready).active?.state === 'activated',
      null, { timeout: 60000, polling: 200 });
    const [first] = await caches(page);
    check(first, 'no offline copy was kept');
    await startsOffline(page, context);

    // A new version: one file changed, and with it the worker's version.
    const worker = join(copy, 'sw.js');
    const next = readFileSync(worker, 'utf8').replace(/const VERSION = '([^']*)'/, "const VERSION = '$1-next'");
    writeFileSync(join(copy, 'page.css'), readFileSync(join(copy, 'page.css'), 'utf8') + '\n/* next */\n');
    writeFileSync(worker, next);
    await page.reload();
    await page.waitForFunction(async () => {
      const names = (await caches.keys()).filter((name) => name.startsWith('pomerle-'));
      return names.length === 1 && names[0].endsWith('-next');
    }, null, { timeout: 60000, polling: 200 });
    await startsOffline(page, context);
    const kept = await page.waitForFunction(async () => {
      const css = await caches.match('page.css');
      return css && (await css.text()).includes('/* next */');
    }, null, { timeout: 20000, polling: 500 }).then(() => true, () => false);
    check(kept, 'the new version\'s files were not kept');
  } finally {
    await context.close();
    await browser.close();
    server.close();
  }
}

if (process.argv[1] === new URL(import.meta.url).pathname) {
  const [site, out] = process.argv.slice(2);
  let failure = null;
  try {
    await run(site, out);
  } catch (error) {
    failure = error;
  }
  console.log(failure ? `web offline: FAILED: ${failure.message}` : 'web offline: starts offline; a new version replaced the old');
  console.log(`web offline tests: ${failure ? 0 : 1} passed, ${failure ? 1 : 0} failed`);
  process.exitCode = failure ? 1 : 0;
}
