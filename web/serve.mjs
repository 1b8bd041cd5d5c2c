// Serves a folder of static files on localhost, as any static web host would:
//   node serve.mjs FOLDER [PORT] [HOST] [--log]     (PORT 0 picks a free one; the URL is
//   printed; HOST 0.0.0.0 listens on every address, for other devices on the network;
//   --log prints a line for each answer after it: status, bytes of body sent, address asked)
// Each answer carries an ETag, so that a browser revalidating a file it holds (the service
// worker does, on install) gets 304 and no second copy; text and the program go gzipped
// to a browser that accepts it. Only regular files whose real path lies in the folder are
// served: a link out of it answers 403, and so does a FIFO or device, without waiting on it.
import { closeSync, constants, fstatSync, openSync, readdirSync, readFileSync, realpathSync } from 'node:fs';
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

// What was read of each file by its real path: a rebuilt file gets a new tag and a new
// compressed copy.
const read = new Map();

const REASONS = { 400: 'bad request', 403: 'forbidden', 404: 'not found', 500: 'not readable' };

function inside(path, root) {
  return path === root || path.startsWith(root.endsWith(sep) ? root : root + sep);
}

// Why a file is not served, as the status that says so.
class Refused extends Error {
  constructor(status) {
    super(String(status));
    this.status = status;
  }
}

// O_NONBLOCK: opening a FIFO with no writer, or a device, must not stop the whole server.
// O_NOFOLLOW: the real path has no link in it, so a link found there now was put in after
// the check, and is refused.
const OPEN_FLAGS = constants.O_RDONLY | constants.O_NONBLOCK | constants.O_NOFOLLOW;

// What to send for a path asked for, and the name whose type it is sent as: a folder stands
// for its index.html where folderIndex allows. What is served is decided on the opened
// descriptor, so a file swapped for another kind after its path was checked is refused all
// the same.
function load(file, folderIndex) {
  let real;
  let root;
  try {
    // The folder's own real path too: it may be reached through a link, or be rebuilt.
    root = realpathSync(folder);
    real = realpathSync(file);
  } catch {
    throw new Refused(404);
  }
  if (!inside(real, root)) throw new Refused(403);
  let fd;
  try {
    fd = openSync(real, OPEN_FLAGS);
  } catch (error) {
    throw new Refused(error.code === 'ENOENT' || error.code === 'ENOTDIR' ? 404 : 403);
  }
  try {
    const stat = fstatSync(fd);
    if (!stat.isFile()) {
      if (stat.isDirectory() && folderIndex) {
        closeSync(fd);
        fd = undefined;
        return load(join(file, 'index.html'), false);
      }
      throw new Refused(403);
    }
    return { name: file, entry: contentOf(real, fd, stat) };
  } catch (error) {
    throw error instanceof Refused ? error : new Refused(500);
  } finally {
    if (fd !== undefined) closeSync(fd);
  }
}

// The file open as fd, read once while it stays the same file of the same size and time.
function contentOf(real, fd, stat) {
  const known = read.get(real);
  if (known && known.dev === stat.dev && known.ino === stat.ino && known.size === stat.size &&
      known.mtimeMs === stat.mtimeMs) {
    return known;
  }
  const body = readFileSync(fd);
  const entry = {
    dev: stat.dev,
    ino: stat.ino,
    size: stat.size,
    mtimeMs: stat.mtimeMs,
    body,
    tag: `"${createHash('sha256').update(body).digest('base64url').slice(0, 22)}"`,
    gzip: STORED.has(extname(real)) ? null : gzipSync(body),
  };
  read.set(real, entry);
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
  const refuse = (status) => {
    const text = `${REASONS[status]}\n`;
    response.writeHead(status, { 'Content-Type': 'text/plain' }).end(text);
    if (log) console.log(`${status} ${text.length} ${request.url}`);
  };
  let path;
  try {
    path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  } catch {
    // A malformed escape (GET /%) is the client's fault: it must not end the server.
    refuse(400);
    return;
  }
  const file = normalize(join(folder, path));
  if (!inside(file, folder)) {
    refuse(403);
    return;
  }
  let name;
  let entry;
  try {
    ({ name, entry } = load(file, true));
  } catch (error) {
    refuse(error.status);
    return;
  }
  const headers = {
    // By the name asked for, as web hosts do: a link may point to a name without a type.
    'Content-Type': TYPES[extname(name)] || 'application/octet-stream',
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

// Compressing the program takes a moment: done before the first visit rather than in it,
// through the same checks as a request. Links to folders are not followed: one may loop.
function readAll(directory) {
  for (const entry of readdirSync(directory, { withFileTypes: true })) {
    const path = join(directory, entry.name);
    if (entry.isDirectory()) {
      readAll(path);
    } else {
      try {
        load(path, false);
      } catch {
        // Refused now, and answered so when asked for.
      }
    }
  }
}
try {
  readAll(folder);
} catch {
  // An unreadable folder or file answers when asked for, as any other.
}

server.listen(port, host, () => {
  console.log(`http://localhost:${server.address().port}/`);
});
