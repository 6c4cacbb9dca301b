// Plays one demo script in the page in headless chromium at its screen size and writes its shots:
// `node play.mjs SITE demo/NAME.script OUT`.
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch } from './browser.mjs';
import { playInPage, readDemo } from './demos.mjs';
import { serve } from './serve.mjs';

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [site, script, out] = process.argv.slice(2);
  const server = await serve(site);
  const browser = await launch();
  const result = await playInPage(browser, `http://127.0.0.1:${server.address().port}/`, readDemo(resolve(script)), out);
  await browser.close();
  server.close();
  for (const shot of result.shots) console.log(`run-web: wrote ${join(out, shot)}`);
  console.log(`run-web: ${result.message}`);
  process.exitCode = result.passed ? 0 : 1;
}
