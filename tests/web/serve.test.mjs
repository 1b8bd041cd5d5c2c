// The static server (web/serve.mjs) against requests a browser never sends: a malformed
// escape answers 400 and the server lives on; paths out of the folder answer 403; a folder
// given with a trailing slash, or through a link, serves its files as itself. Against what
// a folder may hold besides files: a link out of it answers 403, a link within it serves
// its target, a FIFO answers 403 at once and stops nothing. And against the requests it
// does get: a file it holds answers 304 to its tag, a changed file gets a new one, and
// gzip goes only to a browser that accepts it.
import { execFileSync, spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, utimesSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';
import { gunzipSync } from 'node:zlib';
import assert from 'node:assert/strict';

const serve = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'web', 'serve.mjs');

async function startServer(folder) {
  const server = spawn(process.execPath, [serve, folder, '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
  const url = await new Promise((resolve, reject) => {
    server.stdout.once('data', (data) => resolve(new URL(String(data).trim())));
    server.once('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
  return { server, url };
}

// A request the server leaves unanswered fails the test here, rather than hanging it.
const ANSWER_WAIT_MS = 20000;

// The raw path goes out as written: fetch() would refuse or rewrite the malformed ones.
function exchange(url, path, headers = {}) {
  return new Promise((resolve, reject) => {
    // The server listens on 127.0.0.1 and prints localhost for browsers; Node 18 looks
    // localhost up as ::1 first, so the address goes as the server listens on it.
    const host = url.hostname === 'localhost' ? '127.0.0.1' : url.hostname;
    const sent = request({ host, port: url.port, path, method: 'GET', headers }, (answer) => {
      const chunks = [];
      answer.on('data', (chunk) => chunks.push(chunk));
      answer.on('end', () => resolve({ status: answer.statusCode, headers: answer.headers,
                                       body: Buffer.concat(chunks) }));
    });
    sent.setTimeout(ANSWER_WAIT_MS, () => {
      sent.destroy(new Error(`GET ${path}: no answer in ${ANSWER_WAIT_MS} ms`));
    });
    sent.on('error', reject);
    sent.end();
  });
}

async function get(url, path) {
  return (await exchange(url, path)).status;
}

test('malformed and escaping paths are refused and the server lives on', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'serve-test-'));
  writeFileSync(join(folder, 'index.html'), '<p>hello</p>');
  writeFileSync(join(folder, 'game.js'), '1;');
  const link = `${folder}-link`;
  symlinkSync(folder, link);
  // The folder as a shell's completion gives it, with its trailing slash, and through a link.
  for (const given of [folder, folder + '/', link]) {
    const { server, url } = await startServer(given);
    try {
      const cases = [
        ['/', 200], ['/index.html', 200], ['/game.js', 200], ['/missing.js', 404],
        ['/%', 400], ['/%E0%A4%A', 400], ['/%ff', 400], ['/a%', 400],
        ['/..%2f..%2fetc%2fpasswd', 403],
        // The URL's own dots are resolved before the folder is looked at: still inside it.
        ['/%2e%2e/%2e%2e/etc/passwd', 404],
        ['/game.js', 200],
      ];
      for (const [path, status] of cases) {
        assert.equal(await get(url, path), status, `${given}: GET ${path}`);
      }
      assert.equal(server.exitCode, null, 'the server ended');
    } finally {
      server.kill();
    }
  }
  rmSync(link);
  rmSync(folder, { recursive: true });
});

test('only regular files whose real path is in the folder are served', async () => {
  const outside = mkdtempSync(join(tmpdir(), 'serve-test-outside-'));
  writeFileSync(join(outside, 'secret.txt'), 'secret');
  const folder = mkdtempSync(join(tmpdir(), 'serve-test-'));
  writeFileSync(join(folder, 'game.js'), '1;');
  mkdirSync(join(folder, 'docs'));
  writeFileSync(join(folder, 'docs', 'index.html'), '<p>docs</p>');
  mkdirSync(join(folder, 'empty'));
  symlinkSync(join(outside, 'secret.txt'), join(folder, 'out.txt'));
  symlinkSync(outside, join(folder, 'outdir'));
  symlinkSync('/etc/passwd', join(folder, 'passwd'));
  symlinkSync('game.js', join(folder, 'link.js'));
  symlinkSync('docs', join(folder, 'manual'));
  symlinkSync('missing.js', join(folder, 'dangling.js'));
  // There before the server starts, as its first reading of the folder must pass it by too.
  execFileSync('mkfifo', [join(folder, 'pipe')]);
  const { server, url } = await startServer(folder);
  try {
    // [path, status, body served]
    const cases = [
      ['/out.txt', 403],
      ['/outdir/secret.txt', 403],
      ['/passwd', 403],
      ['/link.js', 200, '1;'],
      ['/manual/', 200, '<p>docs</p>'],
      ['/manual/index.html', 200, '<p>docs</p>'],
      ['/dangling.js', 404],
      ['/pipe', 403],
      // The server still answers after the FIFO, where reading it would wait for a writer.
      ['/game.js', 200, '1;'],
      ['/docs', 200, '<p>docs</p>'],
      ['/docs/', 200, '<p>docs</p>'],
      ['/empty/', 404],
    ];
    for (const [path, status, body] of cases) {
      const answer = await exchange(url, path);
      assert.equal(answer.status, status, `GET ${path}`);
      if (body !== undefined) assert.equal(answer.body.toString(), body, `GET ${path}`);
      assert.ok(!answer.body.toString().includes('secret'), `GET ${path} sent what lies outside`);
    }
    // A link in the folder is sent as the type of the name asked for.
    assert.match((await exchange(url, '/link.js')).headers['content-type'], /^text\/javascript/);
    // A FIFO made while the server runs, and a file swapped for one.
    execFileSync('mkfifo', [join(folder, 'later')]);
    rmSync(join(folder, 'game.js'));
    execFileSync('mkfifo', [join(folder, 'game.js')]);
    for (const path of ['/later', '/game.js', '/link.js']) {
      assert.equal(await get(url, path), 403, `GET ${path}`);
    }
    assert.equal(await get(url, '/docs/'), 200);
    assert.equal(server.exitCode, null, 'the server ended');
  } finally {
    server.kill();
    rmSync(folder, { recursive: true });
    rmSync(outside, { recursive: true });
  }
});

test('a file once: tags answer 304 until it changes, and gzip only where accepted', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'serve-test-'));
  const program = 'function game() { return "marble"; }\n'.repeat(200);
  writeFileSync(join(folder, 'game.js'), program);
  writeFileSync(join(folder, 'icon.png'), Buffer.alloc(300, 7));
  const { server, url } = await startServer(folder);
  try {
    const first = await exchange(url, '/game.js');
    assert.equal(first.status, 200);
    assert.match(first.headers.etag, /^"[^"]+"$/);
    assert.equal(first.headers['content-encoding'], undefined, 'gzip sent unasked');
    assert.equal(first.body.toString(), program);
    const tag = first.headers.etag;

    const revalidations = [
      [{ 'If-None-Match': tag }, 304],
      [{ 'If-None-Match': `"other", ${tag}` }, 304],
      [{ 'If-None-Match': `W/${tag}` }, 304],
      [{ 'If-None-Match': '"other"' }, 200],
    ];
    for (const [headers, status] of revalidations) {
      const answer = await exchange(url, '/game.js', headers);
      assert.equal(answer.status, status, JSON.stringify(headers));
      assert.equal(answer.headers.etag, tag);
      if (status === 304) assert.equal(answer.body.length, 0, 'a 304 with a body');
    }

    const encodings = [
      ['gzip, deflate, br', '/game.js', 'gzip'],
      ['br;q=1.0, GZIP;q=0.5', '/game.js', 'gzip'],
      ['gzip;q=0', '/game.js', undefined],
      ['deflate, br', '/game.js', undefined],
      ['identity', '/game.js', undefined],
      ['gzip', '/icon.png', undefined],  // already compressed
    ];
    for (const [accepted, path, expected] of encodings) {
      const answer = await exchange(url, path, { 'Accept-Encoding': accepted });
      assert.equal(answer.status, 200);
      assert.equal(answer.headers['content-encoding'], expected, `${path}, accepting ${accepted}`);
      assert.equal(Number(answer.headers['content-length']), answer.body.length);
      const body = expected === 'gzip' ? gunzipSync(answer.body) : answer.body;
      assert.equal(body.length, path === '/game.js' ? program.length : 300);
      if (expected === 'gzip') assert.ok(answer.body.length < program.length / 4);
    }

    // A rebuilt file: the old tag no longer matches, and the new content comes whole.
    writeFileSync(join(folder, 'game.js'), 'changed;');
    utimesSync(join(folder, 'game.js'), new Date(), new Date(Date.now() + 5000));
    const changed = await exchange(url, '/game.js', { 'If-None-Match': tag });
    assert.equal(changed.status, 200);
    assert.notEqual(changed.headers.etag, tag);
    assert.equal(changed.body.toString(), 'changed;');
  } finally {
    server.kill();
    rmSync(folder, { recursive: true });
  }
});
