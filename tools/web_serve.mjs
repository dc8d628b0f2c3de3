// Serves the web build's folder: node tools/web_serve.mjs FOLDER [--host ADDR] [--port N]
// [--also PREFIX=FOLDER]. Only files inside the folders are served (no listing, no path outside
// them); --also serves a second folder under a prefix (the tests' touch scripts).
import {createServer} from 'node:http';
import {createReadStream, statSync} from 'node:fs';
import {extname, join, normalize, resolve, sep} from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};

export function startServer({root, host = '127.0.0.1', port = 8000, also = {}}) {
  const mounts = [...Object.entries(also).map(([prefix, folder]) => [prefix, resolve(folder)]), ['/', resolve(root)]];
  const server = createServer((request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    const [prefix, folder] = mounts.find(([p]) => path.startsWith(p));
    const file = normalize(join(folder, path.slice(prefix.length)));
    const target = path.endsWith('/') ? join(file, 'index.html') : file;
    if (target !== folder && !target.startsWith(folder + sep)) {
      response.writeHead(403).end();
      return;
    }
    let size;
    try {
      const stat = statSync(target);
      if (!stat.isFile()) throw new Error('not a file');
      size = stat.size;
    } catch {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': TYPES[extname(target)] || 'application/octet-stream',
      'Content-Length': size,
      'Cache-Control': 'no-cache',
      // Cross-origin isolated: the page's clock then reads to a few microseconds, not 0.1 ms,
      // which --stats's frame figures need.
      'Cross-Origin-Opener-Policy': 'same-origin',
      'Cross-Origin-Embedder-Policy': 'require-corp',
    });
    if (request.method === 'HEAD') response.end();
    else createReadStream(target).pipe(response);
  });
  return new Promise((done, failed) => {
    server.once('error', failed);
    server.listen(port, host, () => done(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const options = {root: args[0], also: {}};
  for (let i = 1; i < args.length; i += 2) {
    if (args[i] === '--host') options.host = args[i + 1];
    else if (args[i] === '--port') options.port = Number(args[i + 1]);
    else if (args[i] === '--also') {
      const [prefix, folder] = args[i + 1].split('=');
      options.also[prefix] = folder;
    } else {
      console.error(`web_serve: unknown argument ${args[i]}`);
      process.exit(2);
    }
  }
  if (!options.root || !Number.isInteger(options.port) || options.port < 1 || options.port > 65535) {
    console.error('usage: node tools/web_serve.mjs FOLDER [--host ADDR] [--port N]');
    process.exit(2);
  }
  startServer(options).then((server) => {
    const {address, port} = server.address();
    const shown = address.includes(':') ? `[${address}]` : address;
    console.log(`endzone is served at http://${shown}:${port}/ (Ctrl-C stops it)`);
  }, (error) => {
    console.error(`web_serve: ${error.message}`);
    process.exit(1);
  });
}
