// The page in a real headless browser against the native program: the first frame and the start
// gesture, 70 frames a second on the audio clock with sound that is not silent, the URL's key
// script and real key presses giving exactly the native run's frames (Screen and DAC hashes) and
// sign-off, Escape held quitting at once, the shared sound ring of a cross-origin isolated page,
// a stall, a page without audio worklets, bad URL parameters, and fullscreen.
// Usage: node page_test.mjs SITE_DIR NATIVE_PROGRAM
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { serve } from '../../scripts/serve-web.mjs';
import { launchBrowser } from './browser.mjs';
import { nativeRun } from './frames.mjs';

const [site, program] = process.argv.slice(2);
if (!site || !program) {
    console.error('usage: node page_test.mjs SITE_DIR NATIVE_PROGRAM');
    process.exit(2);
}
const HUNDREDTHS = '17,42,5,88,63,9,31,76';
const SCRIPT_NAMES = { 0x01: 'esc', 0x1c: 'enter', 0x48: 'up', 0x50: 'down' };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let browser, server, url;
before(async () => {
    ({ server, url } = await serve(site));
    browser = await launchBrowser();
});
after(async () => {
    await browser?.close();
    server?.close();
});

async function openPage(query) {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(`${url}?${new URLSearchParams(query)}`);
    await page.waitForFunction(() => window.musicdiskTest?.frame >= 1);
    return { page, errors };
}

const hook = (page) =>
    page.evaluate(() => {
        const t = window.musicdiskTest;
        return { phase: t.phase, frame: t.frame, audioFrames: t.audioFrames, rate: t.audioRate,
                 rms: t.rms, missing: t.missingSamples, text: t.text, error: t.error,
                 keyLog: t.keyLog, now: performance.now() };
    });

async function waitForFrame(page, frame) {
    await page.waitForFunction((n) => window.musicdiskTest.frame >= n, frame, { timeout: 60000 });
}

async function waitForEnd(page) {
    await page.waitForFunction(() => window.musicdiskTest.phase === 'ended', null,
                               { timeout: 60000 });
}

// Every frame the page showed has the native run's hash, and the run ends on the same frame.
async function assertSameFrames(t, page, native) {
    const last = (await hook(page)).frame;
    assert.equal(last, Math.max(...native.hashes.keys()), 'the runs end on the same frame');
    const pageHashes = await page.evaluate((n) => {
        const out = [];
        for (let f = 1; f <= n; ++f) out.push(window.musicdiskTest.hashOf(f));
        return out;
    }, last);
    const differing = [];
    for (let f = 1; f <= last; ++f) {
        if (pageHashes[f - 1] !== native.hashes.get(f)) differing.push(f);
    }
    assert.deepEqual(differing.slice(0, 10), [], `${differing.length} frames differ`);
    t.diagnostic(`all ${last} frames have the native run's hash`);
}

async function assertSignOff(page, native) {
    const state = await hook(page);
    assert.equal(state.error, '');
    assert.equal(state.text.trim(), native.stdout.trim());
    assert.ok(state.text.includes('THANKS'), 'the sign-off is on the page');
    assert.ok(await page.isVisible('#console'), 'the console text is shown');
    assert.ok(await page.isHidden('#screen'), 'the picture is gone');
}

// The strokes the page passed to the PC keyboard, as a native key script.
function scriptFromKeyLog(keyLog) {
    return keyLog
        .map((k) => `${k.frame}:${k.down ? 'press' : 'release'}:${SCRIPT_NAMES[k.make]}`)
        .join(',');
}

test('the first frame waits for the start; then 70 frames a second with sound', async () => {
    const { page, errors } = await openPage({ hundredths: HUNDREDTHS });
    assert.ok(await page.isVisible('#prompt'), 'the start prompt is shown');
    await sleep(400);
    let state = await hook(page);
    assert.equal(state.phase, 'waiting');
    assert.equal(state.frame, 1, 'the first frame stands until the gesture');

    await page.click('#stage');
    await sleep(1500); // the sound lead fills, the menu fades in
    const a = await hook(page);
    await sleep(4000);
    const b = await hook(page);
    const seconds = (b.now - a.now) / 1000;
    const fps = (b.frame - a.frame) / seconds;
    assert.ok(Math.abs(fps - 70) <= 70 * 0.02, `${fps.toFixed(2)} frames a second`);
    const played = (b.audioFrames - a.audioFrames) / seconds;
    assert.ok(Math.abs(played - b.rate) <= b.rate * 0.02, `${played.toFixed(0)} samples a second`);
    assert.ok(b.rms > 0.01, `the menu is not silent (RMS ${b.rms})`);
    assert.ok(b.missing < b.rate * 0.05, `${b.missing} samples missed the audio clock`);
    // The canvas shows the frame being heard: the program runs about 100 ms (7 frames) ahead.
    const behind = await page.evaluate(() => window.musicdiskTest.frame - window.musicdiskTest.shownFrame);
    assert.ok(behind >= 4 && behind <= 16, `the canvas is ${behind} frames behind the program`);
    const lit = await page.evaluate(() => {
        const c = document.getElementById('screen');
        const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        let n = 0;
        for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] > 30) ++n;
        return n / (d.length / 4);
    });
    assert.ok(lit > 0.5, `the menu is on the canvas (${(lit * 100).toFixed(0)}% of it lit)`);
    assert.deepEqual(errors, []);
    await page.close();
});

test('the URL key script gives the native frames, tune change, exit and sign-off', async (t) => {
    const input = '300:tap:down,320:tap:enter,500:tap:esc';
    const native = nativeRun(program, { input, hundredths: HUNDREDTHS });
    const { page, errors } = await openPage({ input, hundredths: HUNDREDTHS });
    await page.click('#stage');
    await waitForEnd(page);
    await assertSameFrames(t, page, native);
    await assertSignOff(page, native);
    assert.deepEqual(errors, []);
    await page.close();
});

test('Down, Enter and Escape pressed on the page do what they do natively', async (t) => {
    const { page, errors } = await openPage({ hundredths: HUNDREDTHS });
    await page.click('#stage');
    await waitForFrame(page, 280);
    await page.keyboard.press('ArrowDown');
    await waitForFrame(page, 300);
    await page.keyboard.press('Enter');
    await waitForFrame(page, 480);
    // Escape tapped: the press and the release in one task, so that they reach the same frame (two
    // input events from the driver can straddle a retrace, and an Escape still down at the next
    // frame is one held, which quits at once: the last test).
    await page.evaluate(() => {
        for (const type of ['keydown', 'keyup']) {
            window.dispatchEvent(new KeyboardEvent(type, { code: 'Escape', key: 'Escape' }));
        }
    });
    await waitForEnd(page);
    const { keyLog } = await hook(page);
    assert.deepEqual(keyLog.map((k) => SCRIPT_NAMES[k.make] + (k.down ? '+' : '-')),
                     ['down+', 'down-', 'enter+', 'enter-', 'esc+', 'esc-']);
    const native = nativeRun(program, { input: scriptFromKeyLog(keyLog), hundredths: HUNDREDTHS });
    await assertSameFrames(t, page, native);
    await assertSignOff(page, native);
    assert.deepEqual(errors, []);
    await page.close();
});

test('Escape held quits at once', async (t) => {
    const { page, errors } = await openPage({ hundredths: HUNDREDTHS });
    await page.click('#stage');
    await waitForFrame(page, 300);
    await page.keyboard.down('Escape');
    await waitForEnd(page);
    await page.keyboard.up('Escape');
    const { keyLog, frame } = await hook(page);
    assert.equal(keyLog.length, 1);
    assert.ok(frame - keyLog[0].frame <= 2, `ended ${frame - keyLog[0].frame} frames after`);
    const native = nativeRun(program, { input: scriptFromKeyLog(keyLog), hundredths: HUNDREDTHS });
    await assertSameFrames(t, page, native);
    await assertSignOff(page, native);
    assert.deepEqual(errors, []);
    await page.close();
});

test('cross-origin isolated, the sound goes through the shared ring', async () => {
    const isolated = await serve(site, { isolated: true });
    try {
        const page = await browser.newPage();
        const errors = [];
        page.on('pageerror', (e) => errors.push(e.message));
        await page.goto(`${isolated.url}?hundredths=${HUNDREDTHS}`);
        await page.waitForFunction(() => window.musicdiskTest?.frame >= 1);
        await page.click('#stage');
        await sleep(2500);
        const state = await page.evaluate(() => {
            const t = window.musicdiskTest;
            return { shared: t.sharedRing, frame: t.frame, rms: t.rms, audioFrames: t.audioFrames,
                     missing: t.missingSamples };
        });
        assert.ok(state.shared, 'the page uses the shared ring');
        assert.ok(state.frame > 140, `frame ${state.frame} after 2.5 s`);
        assert.ok(state.rms > 0.01, `not silent (RMS ${state.rms})`);
        assert.ok(state.missing < state.audioFrames * 0.05, `${state.missing} samples missed`);
        assert.deepEqual(errors, []);
        await page.close();
    } finally {
        isolated.server.close();
    }
});

test('after a stall the sound skips what it missed and the frames carry on at 70 a second', async () => {
    const { page, errors } = await openPage({ hundredths: HUNDREDTHS });
    await page.click('#stage');
    await sleep(1500);
    // The page's thread held up for 600 ms, as a busy machine or a hidden tab would hold it.
    await page.evaluate(() => {
        const until = performance.now() + 600;
        while (performance.now() < until) {}
    });
    await sleep(500);
    const a = await hook(page);
    await sleep(3000);
    const b = await hook(page);
    const stalls = await page.evaluate(() => window.musicdiskTest.stalls);
    assert.ok(stalls >= 1, 'the stall was noticed');
    const fps = (b.frame - a.frame) / ((b.now - a.now) / 1000);
    assert.ok(Math.abs(fps - 70) <= 70 * 0.02, `${fps.toFixed(2)} frames a second after the stall`);
    const missed = b.missing - a.missing;
    assert.ok(missed < b.rate * 0.05, `${missed} samples missed after the stall`);
    assert.deepEqual(errors, []);
    await page.close();
});

test('without audio worklets (plain http) the show runs silent and the page says so', async () => {
    const page = await browser.newPage();
    await page.addInitScript(() => {
        Object.defineProperty(BaseAudioContext.prototype, 'audioWorklet', { get: () => undefined });
    });
    await page.goto(`${url}?hundredths=${HUNDREDTHS}`);
    await page.waitForFunction(() => window.musicdiskTest?.frame >= 1);
    await page.click('#stage');
    await sleep(1000);
    const a = await hook(page);
    await sleep(2000);
    const b = await hook(page);
    const fps = (b.frame - a.frame) / ((b.now - a.now) / 1000);
    assert.ok(Math.abs(fps - 70) <= 70 * 0.02, `${fps.toFixed(2)} frames a second`);
    assert.ok(await page.isVisible('#sound-note'), 'the page says why there is no sound');
    assert.equal(b.audioFrames, 0);
    await page.close();
});

test('a bad URL parameter is reported on the page and nothing runs', async () => {
    for (const [query, message] of [
        [{ input: '10:push:esc' }, /input: .*push/],
        [{ hundredths: '5,100' }, /hundredths: '100' is not a value 0\.\.99/],
    ]) {
        const page = await browser.newPage();
        await page.goto(`${url}?${new URLSearchParams(query)}`);
        await page.waitForFunction(() => window.musicdiskTest?.phase === 'ended');
        const state = await hook(page);
        assert.match(state.error, message);
        assert.equal(state.frame, 0);
        assert.match(await page.textContent('#console'), message);
        assert.ok(await page.isVisible('#console'));
        await page.close();
    }
});

test('F11 and the button switch fullscreen, and the show never sees F11', async () => {
    const { page, errors } = await openPage({ hundredths: HUNDREDTHS });
    await page.click('#stage');
    await waitForFrame(page, 20);
    const fullscreen = () => page.evaluate(() => document.fullscreenElement?.id ?? null);
    await page.keyboard.press('F11');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    assert.equal(await fullscreen(), 'stage');
    await page.keyboard.press('F11');
    await page.waitForFunction(() => document.fullscreenElement === null);
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    assert.equal(await fullscreen(), 'stage');
    assert.deepEqual((await hook(page)).keyLog, []);
    assert.deepEqual(errors, []);
    await page.close();
});
