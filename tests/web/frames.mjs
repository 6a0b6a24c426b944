// The native program's side of the comparison: runs `musicdisk --headless` with a key script and
// clock values, writing one indexed PNG per frame, and hashes each frame's Screen and DAC the way
// the page does (FNV-1a over the 64,000 pixel indices, then the 768 6-bit DAC values).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';

export function fnv1a(bytes, h = 2166136261) {
    for (const b of bytes) h = Math.imul(h ^ b, 16777619) >>> 0;
    return h;
}

// The pixel indices and the palette of an 8-bit indexed PNG (as the program writes them).
export function decodeIndexedPng(buffer) {
    let pos = 8;
    let width = 0, height = 0, palette = null;
    const data = [];
    while (pos < buffer.length) {
        const length = buffer.readUInt32BE(pos);
        const type = buffer.toString('latin1', pos + 4, pos + 8);
        const body = buffer.subarray(pos + 8, pos + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            if (body[8] !== 8 || body[9] !== 3) throw new Error('not an 8-bit indexed PNG');
        } else if (type === 'PLTE') {
            palette = body;
        } else if (type === 'IDAT') {
            data.push(body);
        }
        pos += 12 + length;
    }
    const raw = inflateSync(Buffer.concat(data));
    const pixels = new Uint8Array(width * height);
    const stride = width + 1;
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * stride];
        for (let x = 0; x < width; ++x) {
            const a = x > 0 ? pixels[y * width + x - 1] : 0;
            const b = y > 0 ? pixels[(y - 1) * width + x] : 0;
            const c = x > 0 && y > 0 ? pixels[(y - 1) * width + x - 1] : 0;
            const p = a + b - c;
            const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
            const predictors = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c];
            if (filter > 4) throw new Error(`unknown PNG filter ${filter}`);
            pixels[y * width + x] = (raw[y * stride + 1 + x] + predictors[filter]) & 0xff;
        }
    }
    return { width, height, pixels, palette };
}

// The page's hash of one frame from its PNG: the palette's 8-bit components back to the DAC's
// 6-bit values ((v << 2) | (v >> 4) keeps v in its top six bits).
export function pngFrameHash(buffer) {
    const { pixels, palette } = decodeIndexedPng(buffer);
    const dac = new Uint8Array(768);
    for (let i = 0; i < 768; ++i) dac[i] = i < palette.length ? palette[i] >> 2 : 0;
    return fnv1a(dac, fnv1a(pixels));
}

// Runs the native show; returns { hashes: Map(frame -> hash), stdout }.
export function nativeRun(program, { input = '', hundredths = '' } = {}) {
    const dir = mkdtempSync(join(tmpdir(), 'musicdisk-frames-'));
    try {
        const args = ['--headless', '--png', dir];
        if (input) args.push('--input', input);
        if (hundredths) args.push('--hundredths', hundredths);
        const stdout = execFileSync(program, args, { encoding: 'latin1' });
        const hashes = new Map();
        for (const name of readdirSync(dir)) {
            const m = /^frame-(\d+)\.png$/.exec(name);
            if (m) hashes.set(Number(m[1]), pngFrameHash(readFileSync(join(dir, name))));
        }
        return { hashes, stdout };
    } finally {
        rmSync(dir, { recursive: true, force: true });
    }
}
