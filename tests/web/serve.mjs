// A static server for the browser build on 127.0.0.1: the site, and the demo scripts under /demo/
// for the tests. `node serve.mjs SITE [PORT]` prints its address; 0 (the default) takes a free port.
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.ttf': 'font/ttf', '.webmanifest': 'application/manifest+json', '.script': 'text/plain; charset=utf-8',
};
const demoRoot = resolve(fileURLToPath(new URL('../../demo', import.meta.url)));

function fileFor(root, url) {
  const path = decodeURIComponent(new URL(url, 'http://localhost').pathname);
  const [base, rest] = path.startsWith('/demo/') ? [demoRoot, path.slice(6)] : [root, path.slice(1)];
  const file = normalize(join(base, rest || 'index.html'));
  if (!file.startsWith(base)) return null;
  try {
    const stat = statSync(file);
    return stat.isDirectory() ? fileFor(root, path.replace(/\/?$/, '/') + 'index.html') : file;
  } catch {
    return null;
  }
}

export function serve(root, port = 0) {
  root = resolve(root);
  const server = createServer((request, response) => {
    const file = fileFor(root, request.url);
    if (!file) {
      response.writeHead(404).end('not found');
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
    createReadStream(file).pipe(response);
  });
  return new Promise((done) => server.listen(port, '127.0.0.1', () => done(server)));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const server = await serve(process.argv[2] || 'build-web/site', Number(process.argv[3] || 0));
  console.log(`web: serving on http://127.0.0.1:${server.address().port}/ (Ctrl-C ends)`);
}
