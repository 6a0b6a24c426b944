// The web page's figures in headless Chromium: the download size (gzipped), the time from
// navigation to the first frame, the CPU of all the browser's processes while the menu plays with
// sound, and the chip's speed inside the page (?bench=chip: a tune played as fast as the page
// can, times real time). Prints one line per figure; BENCHMARKS.md has the rows.
// Usage: node bench/web/measure.mjs SITE_DIR [RUNS]   (RUNS: page loads for the first frame, 5)
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { chromium } from '../../tests/web/node_modules/playwright-core/index.mjs';
import { serve } from '../../scripts/serve-web.mjs';
import { browserOptions } from '../../tests/web/browser.mjs';

const [site, runsArg = '5'] = process.argv.slice(2);
if (!site) {
    console.error('usage: node bench/web/measure.mjs SITE_DIR [RUNS]');
    process.exit(2);
}
const runs = Number(runsArg);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const TICKS = 100; // clock ticks a second of /proc/PID/stat (USER_HZ on Linux)

function downloadSize() {
    let raw = 0, gz = 0;
    for (const name of ['index.html', 'musicdisk.js', 'musicdisk.wasm', 'sound_worklet.js']) {
        const bytes = readFileSync(join(site, name));
        raw += bytes.length;
        gz += gzipSync(bytes, { level: 9 }).length;
    }
    return { raw, gz };
}

// The CPU seconds so far of the process whose command line names `profile`, and its descendants.
function browserCpuSeconds(profile) {
    const procs = [];
    for (const pid of readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
        try {
            const stat = readFileSync(`/proc/${pid}/stat`, 'latin1');
            const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
            const cmdline = readFileSync(`/proc/${pid}/cmdline`, 'latin1');
            procs.push({ pid: Number(pid), ppid: Number(fields[1]),
                         cpu: (Number(fields[11]) + Number(fields[12])) / TICKS,
                         ours: cmdline.includes(profile) });
        } catch {} // gone meanwhile
    }
    const tree = new Set(procs.filter((p) => p.ours).map((p) => p.pid));
    for (let grew = true; grew;) {
        grew = false;
        for (const p of procs) {
            if (!tree.has(p.pid) && tree.has(p.ppid)) {
                tree.add(p.pid);
                grew = true;
            }
        }
    }
    return procs.filter((p) => tree.has(p.pid)).reduce((sum, p) => sum + p.cpu, 0);
}

const { server, url } = await serve(site);
const profile = mkdtempSync(join(tmpdir(), 'musicdisk-bench-'));
try {
    const { raw, gz } = downloadSize();
    console.log(`download: ${raw} bytes, ${gz} bytes gzipped (-9)`);

    const context = await chromium.launchPersistentContext(profile, browserOptions());
    const firsts = [];
    for (let i = 0; i < runs; ++i) {
        const page = await context.newPage();
        await page.goto(`${url}?run=${i}`);
        await page.waitForFunction(() => window.musicdiskTest?.frame >= 1);
        firsts.push(await page.evaluate(() => window.musicdiskTest.firstFrameMs));
        await page.close();
    }
    console.log(`first frame after navigation: median ${median(firsts).toFixed(0)} ms ` +
                `(${firsts.map((t) => t.toFixed(0)).join(', ')})`);

    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.musicdiskTest?.frame >= 1);
    await page.click('#stage');
    await page.waitForFunction(() => window.musicdiskTest.frame >= 700, null, { timeout: 60000 });
    const seconds = 20;
    const cpu0 = browserCpuSeconds(profile);
    const t0 = performance.now();
    await sleep(seconds * 1000);
    const cpu = (browserCpuSeconds(profile) - cpu0) / ((performance.now() - t0) / 1000);
    const rms = await page.evaluate(() => window.musicdiskTest.rms);
    console.log(`browser CPU during the menu with sound: ${(cpu * 100).toFixed(1)}% of one core ` +
                `over ${seconds} s (RMS ${rms.toFixed(3)})`);
    await page.close();

    const speeds = [];
    for (let i = 0; i < runs; ++i) {
        const bench = await context.newPage();
        await bench.goto(`${url}?bench=chip`);
        await bench.waitForFunction(() => window.musicdiskTest?.phase === 'ended', null,
                                    { timeout: 120000 });
        speeds.push(await bench.evaluate(() => window.musicdiskTest.chipSpeed));
        await bench.close();
    }
    console.log(`chip and player inside the page, tune 1, 120 s: median ${median(speeds).toFixed(0)}` +
                ` x real time (${speeds.map((s) => s.toFixed(0)).join(', ')})`);
    await context.close();
} finally {
    server.close();
    rmSync(profile, { recursive: true, force: true });
}
