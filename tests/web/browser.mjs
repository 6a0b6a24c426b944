// Headless Chromium for the page's tests and measurements: Debian's chromium (or the one named by
// MUSICDISK_CHROMIUM, or the first on PATH) through playwright-core, which downloads no browser.
// The sandbox stays on unless the tests run as root, where Chromium cannot start with it.
import { accessSync, constants } from 'node:fs';
import { delimiter, join } from 'node:path';
import { chromium } from 'playwright-core';

export function findChromium() {
    if (process.env.MUSICDISK_CHROMIUM) return process.env.MUSICDISK_CHROMIUM;
    const names = ['chromium', 'chromium-browser'];
    for (const dir of ['/usr/bin', ...(process.env.PATH ?? '').split(delimiter)]) {
        for (const name of names) {
            try {
                accessSync(join(dir, name), constants.X_OK);
                return join(dir, name);
            } catch {}
        }
    }
    throw new Error('no chromium found: install Debian\'s chromium or set MUSICDISK_CHROMIUM');
}

// The launch options: the flags for a closed network, sound on a fake output without a gesture.
export function browserOptions() {
    return {
        executablePath: findChromium(),
        chromiumSandbox: process.getuid?.() !== 0,
        args: [
            '--autoplay-policy=no-user-gesture-required', // the sound really runs, on a fake output
            '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
            '--disable-component-update', '--disable-sync',
        ],
    };
}

export function launchBrowser() {
    return chromium.launch(browserOptions());
}
