// Serves a folder of static files on localhost, as any static web host would:
//   node serve.mjs FOLDER [PORT] [HOST] [--log]     (PORT 0 picks a free one; the URL is
//   printed; HOST 0.0.0.0 listens on every address, for other devices on the network;
//   --log prints a line for each answer after it: status, bytes of body sent, address asked)
// Each answer carries an ETag, so that a browser revalidating a file it holds (the service
// worker does, on install) gets 304 and no second copy; text and the program go gzipped
// to a browser that accepts it.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';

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
// Already compressed: gzip would only cost time.
const STORED = new Set(['.png']);

// Absolute and without a trailing slash, so that the check below holds for every file in it.
const [given, portGiven, hostGiven] = process.argv.slice(2).filter((arg) => !arg.startsWith('--'));
const folder = resolve(given || '.');
const port = Number(portGiven || 8080);
const host = hostGiven || '127.0.0.1';
const log = process.argv.includes('--log');

// What was read of each file, kept while its size and time stay the same: a rebuilt file
// gets a new tag and a new compressed copy.
const read = new Map();

function contentOf(file, stat) {
  const known = read.get(file);
  if (known && known.size === stat.size && known.mtimeMs === stat.mtimeMs) return known;
  const body = readFileSync(file);
  const entry = {
    size: stat.size,
    mtimeMs: stat.mtimeMs,
    body,
    tag: `"${createHash('sha256').update(body).digest('base64url').slice(0, 22)}"`,
    gzip: STORED.has(extname(file)) ? null : gzipSync(body),
  };
  read.set(file, entry);
  return entry;
}

// Whether an If-None-Match header names this tag (or any, with *).
function matches(header, tag) {
  if (!header) return false;
  return header.split(',').some((given) => {
    const trimmed = given.trim();
    return trimmed === '*' || trimmed === tag || trimmed === `W/${tag}`;
  });
}

// Whether Accept-Encoding allows gzip: named, and not with q=0.
function acceptsGzip(header) {
  return (header || '').split(',').some((given) => {
    const [name, ...parameters] = given.trim().toLowerCase().split(';').map((part) => part.trim());
    const quality = parameters.find((parameter) => parameter.startsWith('q='));
    return name === 'gzip' && !(quality && Number(quality.slice(2)) === 0);
  });
}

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
  let entry;
  try {
    let stat = statSync(file);
    if (stat.isDirectory()) {
      file = join(file, 'index.html');
      stat = statSync(file);
    }
    entry = contentOf(file, stat);
  } catch (error) {
    response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    return;
  }
  const headers = {
    'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
    'Cache-Control': 'no-cache',
    ETag: entry.tag,
  };
  if (entry.gzip) headers.Vary = 'Accept-Encoding';
  if (matches(request.headers['if-none-match'], entry.tag)) {
    response.writeHead(304, headers).end();
    if (log) console.log(`304 0 ${request.url}`);
    return;
  }
  let body = entry.body;
  if (entry.gzip && entry.gzip.length < body.length && acceptsGzip(request.headers['accept-encoding'])) {
    body = entry.gzip;
    headers['Content-Encoding'] = 'gzip';
  }
  headers['Content-Length'] = body.length;
  response.writeHead(200, headers);
  response.end(request.method === 'HEAD' ? undefined : body);
  if (log) console.log(`200 ${request.method === 'HEAD' ? 0 : body.length} ${request.url}`);
});

// Compressing the program takes a moment: done before the first visit rather than in it.
function readAll(directory) {
  for (const entry of readdirSync(directory, { withFileTypes: true })) {
    const path = join(directory, entry.name);
    if (entry.isDirectory()) readAll(path);
    else if (entry.isFile()) contentOf(path, statSync(path));
  }
}
try {
  readAll(folder);
} catch {
  // An unreadable folder or file answers 404 when asked for, as before.
}

server.listen(port, host, () => {
  console.log(`http://localhost:${server.address().port}/`);
});
