// The static server (web/serve.mjs) against requests a browser never sends: a malformed
// escape answers 400 and the server lives on; paths out of the folder answer 403; a folder
// given with a trailing slash serves its files as one without.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';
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

// The raw path goes out as written: fetch() would refuse or rewrite the malformed ones.
function get(url, path) {
  return new Promise((resolve, reject) => {
    // The server listens on 127.0.0.1 and prints localhost for browsers; Node 18 looks
    // localhost up as ::1 first, so the address goes as the server listens on it.
    const host = url.hostname === 'localhost' ? '127.0.0.1' : url.hostname;
    const sent = request({ host, port: url.port, path, method: 'GET' }, (answer) => {
      answer.resume();
      answer.on('end', () => resolve(answer.statusCode));
    });
    sent.on('error', reject);
    sent.end();
  });
}

test('malformed and escaping paths are refused and the server lives on', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'serve-test-'));
  writeFileSync(join(folder, 'index.html'), '<p>hello</p>');
  writeFileSync(join(folder, 'game.js'), '1;');
  // The folder as a shell's completion gives it: with its trailing slash.
  for (const given of [folder, folder + '/']) {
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
  rmSync(folder, { recursive: true });
});
