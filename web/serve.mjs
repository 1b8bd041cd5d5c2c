// Serves a folder of static files on localhost, as any static web host would:
//   node serve.mjs FOLDER [PORT] [HOST]     (PORT 0 picks a free one; the URL is printed;
//   HOST 0.0.0.0 listens on every address, for other devices on the network)
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
  '.css': 'text/css; charset=utf-8',
};

// Absolute and without a trailing slash, so that the check below holds for every file in it.
const folder = resolve(process.argv[2] || '.');
const port = Number(process.argv[3] || 8080);
const host = process.argv[4] || '127.0.0.1';

const server = createServer((request, response) => {
  let path;
  try {
    path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  } catch {
    // A malformed escape (GET /%) is the client's fault: it must not end the server.
    response.writeHead(400, { 'Content-Type': 'text/plain' }).end('bad request\n');
    return;
  }
  let file = normalize(join(folder, path));
  if (file !== folder && !file.startsWith(folder + sep)) {
    response.writeHead(403).end();
    return;
  }
  try {
    if (statSync(file).isDirectory()) file = join(file, 'index.html');
    const size = statSync(file).size;
    response.writeHead(200, {
      'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Content-Length': size,
      'Cache-Control': 'no-cache',
    });
    createReadStream(file).pipe(response);
  } catch (error) {
    response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
  }
});

server.listen(port, host, () => {
  console.log(`http://localhost:${server.address().port}/`);
});
