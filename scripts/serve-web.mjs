// Serves a folder on 127.0.0.1 for the web page: static files only, with the right MIME types
// (.wasm as application/wasm) and, with --isolated, the cross-origin isolation headers that let
// the page share its sound ring with the audio thread. Paths outside the folder are refused.
// Usage: node scripts/serve-web.mjs DIR [--port N] [--isolated]   (port 0: any free port)
import { createServer } from 'node:http';
import { existsSync } from 'node:fs';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.css': 'text/css; charset=utf-8',
    '.png': 'image/png',
    '.json': 'application/json',
};

// Starts the server; resolves to { server, url } once it listens.
export function serve(dir, { port = 0, isolated = false } = {}) {
    const root = resolve(dir);
    const server = createServer(async (req, res) => {
        const headers = { 'Cache-Control': 'no-cache' };
        if (isolated) {
            headers['Cross-Origin-Opener-Policy'] = 'same-origin';
            headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
        }
        let path;
        try {
            path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
        } catch {
            res.writeHead(400, headers).end('bad request');
            return;
        }
        const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
        if (file !== root && !file.startsWith(root + sep)) {
            res.writeHead(403, headers).end('forbidden');
            return;
        }
        try {
            if (!(await stat(file)).isFile()) throw new Error('not a file');
            const body = await readFile(file);
            headers['Content-Type'] = TYPES[extname(file)] ?? 'application/octet-stream';
            res.writeHead(200, headers).end(req.method === 'HEAD' ? undefined : body);
        } catch {
            res.writeHead(404, headers).end('not found');
        }
    });
    return new Promise((ok, fail) => {
        server.once('error', fail);
        server.listen(port, '127.0.0.1', () => {
            ok({ server, url: `http://127.0.0.1:${server.address().port}/` });
        });
    });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    const args = process.argv.slice(2);
    const dir = args.find((a, i) => !a.startsWith('--') && args[i - 1] !== '--port');
    const portAt = args.indexOf('--port');
    const port = portAt >= 0 ? Number(args[portAt + 1]) : 8070;
    if (!dir || !Number.isInteger(port) || port < 0 || port > 65535) {
        console.error('usage: node scripts/serve-web.mjs DIR [--port N] [--isolated]');
        process.exit(2);
    }
    if (!existsSync(join(dir, 'index.html'))) {
        console.error(`musicdisk: ${dir} holds no page (index.html); scripts/run-web.sh builds it`);
        process.exit(1);
    }
    serve(dir, { port, isolated: args.includes('--isolated') })
        .then(({ url }) => console.log(`musicdisk: serving ${dir} at ${url} (Ctrl+C stops)`))
        .catch((e) => {
            console.error(`musicdisk: cannot serve on port ${port}: ${e.message}`);
            process.exit(1);
        });
}
