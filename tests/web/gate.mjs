// The grown-ups' gate in the page: the home screen's share button (tapped on the canvas) opens it
// with a two-digit sum in digits and in words; the right two digits open the page, a wrong answer
// closes it gently and asks a new sum next time; a child tapping at random passes about 1 in 100.
import { launch, openPage } from './browser.mjs';
import { find, finger } from './journey.mjs';
import { serve } from './serve.mjs';

const TRIES = 3000;

function check(condition, message) {
  if (!condition) throw new Error(message);
}

async function gateText(page) {
  return page.evaluate(() => {
    const gate = document.getElementById('gate');
    return gate.hidden ? null : {
      title: gate.querySelector('h1')?.textContent, sum: gate.querySelector('.sum')?.textContent,
      words: gate.querySelector('.words')?.textContent, note: gate.querySelector('.note')?.textContent,
      address: gate.querySelector('.address')?.textContent,
    };
  });
}

async function typeDigits(page, digits) {
  for (const d of digits) await page.click(`#gate .pad button:text-is("${d}")`);
}

async function run(page, out) {
  await page.goto(page.base);
  const hand = await finger(page, false);
  await find(page, 'Button_start', 60);
  await page.waitForTimeout(2500);
  await hand.tap(await find(page, 'Button_share'));
  await page.waitForSelector('#gate:not([hidden])', { timeout: 5000 });
  const first = await gateText(page);
  await page.screenshot({ path: `${out}/gate.png` });
  check(first.title === 'For grown-ups', `the gate's title is ${first.title}`);
  const sum = /^(\d\d) \+ (\d\d) = \?$/.exec(first.sum);
  check(sum && Number(sum[1]) + Number(sum[2]) < 100, `the question is "${first.sum}"`);
  check(/^[a-z-]+ plus [a-z-]+$/.test(first.words), `the words are "${first.words}"`);
  const words = await page.evaluate(() => [10, 13, 20, 23, 70, 99].map((n) => PomerleGate.words(n)).join(', '));
  check(words === 'ten, thirteen, twenty, twenty-three, seventy, ninety-nine', `numbers read "${words}"`);
  // Every sum the gate can ask has two two-digit numbers and a two-digit answer.
  const bad = await page.evaluate(() => {
    for (let i = 0; i <= 1000; ++i) {
      const q = PomerleGate.question(() => i / 1001);
      const r = PomerleGate.question(() => 1 - i / 1001 - 1e-9);
      for (const x of [q, r]) if (x.a < 10 || x.b < 10 || x.answer < 10 || x.answer > 99) return x.text;
    }
    return null;
  });
  check(bad === null, `the gate can ask ${bad}`);

  // A wrong answer: said gently, the gate closes, and nothing opens.
  const answer = String(Number(sum[1]) + Number(sum[2]));
  const wrong = answer === '99' ? '98' : String(Number(answer) + 1);
  await typeDigits(page, wrong);
  const note = await gateText(page);
  check(note && /not the answer/.test(note.note), 'a wrong answer says so');
  await page.waitForSelector('#gate[hidden]', { state: 'attached', timeout: 5000 });
  check(page.context().pages().length === 1, 'a wrong answer opened a page');

  // The right answer opens the share page in a tab of its own.
  await hand.tap(await find(page, 'Button_share'));
  await page.waitForSelector('#gate:not([hidden])');
  const second = await gateText(page);
  const [a, b] = /^(\d\d) \+ (\d\d)/.exec(second.sum).slice(1).map(Number);
  // The site is not reached from here: the test answers for it.
  await page.context().route('https://pomerle.example/**', (route) => route.fulfill({ body: 'a page for grown-ups' }));
  const opened = page.context().waitForEvent('page', { timeout: 5000 });
  await typeDigits(page, String(a + b));
  const tab = await opened;
  await tab.waitForURL(/pomerle.example/, { timeout: 5000 }).catch(() => {});
  check(tab.url().includes('pomerle.example/share'), `the right answer opened ${tab.url()}`);
  await tab.close();

  // Where no tab can be opened, the address is shown to the grown-up.
  await page.evaluate(() => { window.open = () => null; });
  await hand.tap(await find(page, 'Button_rate'));
  await page.waitForSelector('#gate:not([hidden])');
  const third = await gateText(page);
  const [c, d] = /^(\d\d) \+ (\d\d)/.exec(third.sum).slice(1).map(Number);
  await typeDigits(page, String(c + d));
  const address = await gateText(page);
  check(address && address.address === 'https://pomerle.example/rate', 'the address was not shown');
  await page.screenshot({ path: `${out}/gate-address.png` });
  await page.click('#gate .close');

  // Random tapping on the gate's keys and its "Not now", with a fixed seed.
  const stats = await page.evaluate(async (tries) => {
    let seed = 7;
    const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
    const questions = new Set();
    let passed = 0;
    for (let i = 0; i < tries; ++i) {
      const answer = PomerleGate.ask();
      questions.add(document.querySelector('#gate .sum').textContent);
      while (PomerleGate.isOpen() && document.querySelector('#gate .pad')) {
        const buttons = document.querySelectorAll('#gate button');
        buttons[Math.floor(random() * buttons.length)].click();
      }
      // A wrong answer's note closes by itself after a while; no need to wait for it here.
      if (PomerleGate.isOpen()) PomerleGate.dismiss();
      if (await answer) ++passed;
    }
    return { passed, questions: questions.size };
  }, TRIES);
  const share = stats.passed / TRIES;
  console.log(`web gate: random tapping passed ${stats.passed} of ${TRIES} tries (${(share * 100).toFixed(2)} %), ${stats.questions} different sums`);
  check(share <= 0.015, 'random tapping passes the gate too often');
  check(stats.questions > TRIES / 10, 'the gate does not ask a new sum each time');
}

if (process.argv[1] === new URL(import.meta.url).pathname) {
  const [site, out] = process.argv.slice(2);
  const server = await serve(site);
  const browser = await launch();
  const { context, page } = await openPage(browser, { width: 540, height: 960 });
  page.base = `http://127.0.0.1:${server.address().port}/`;
  let failure = null;
  try {
    await run(page, out);
  } catch (error) {
    failure = error;
  }
  await context.close();
  await browser.close();
  server.close();
  console.log(failure ? `web gate: FAILED: ${failure.message}` : 'web gate: passed');
  console.log(`web gate tests: ${failure ? 0 : 1} passed, ${failure ? 1 : 0} failed`);
  process.exitCode = failure ? 1 : 0;
}
