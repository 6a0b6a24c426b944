// The page's side of the program (built in front of the generated module code): the canvas and
// its scaling, the start gesture, the keys, the sound path to the audio worklet, the console text
// and the read-only test hook. The program calls in through Module.page (page_bridge.cpp).
Module.page = (() => {
    const stage = document.getElementById('stage');
    const screen = document.getElementById('screen');
    const prompt = document.getElementById('prompt');
    const consoleText = document.getElementById('console');
    const source = document.createElement('canvas'); // the 320x200 frame as the program draws it
    source.width = 320;
    source.height = 200;
    const sourceContext = source.getContext('2d');
    const screenContext = screen.getContext('2d', { alpha: false });
    // The frames wait here until their sound is heard: the program runs about 100 ms ahead of the
    // audio output, and each frame goes on the canvas when the audio clock reaches its sound.
    const held = Array.from({ length: 16 }, () => ({
        image: sourceContext.createImageData(320, 200), frame: 0, soundAt: 0 }));
    let newest = 0; // the newest frame held
    let shown = 0; // the frame on the canvas
    let paintPending = false;

    // Made now for its sample rate, held until the start gesture (a browser that lets pages play
    // sound unasked would otherwise run it from here).
    const audio = new AudioContext({ latencyHint: 'interactive' });
    audio.suspend();
    const shared = self.crossOriginIsolated === true && typeof SharedArrayBuffer === 'function';
    const RING = 1 << 16;
    let ring = null; // { data, header } when shared
    let node = null;
    let origin = -1;
    let phase = 'loading'; // loading, waiting, playing, ended
    let startResolve;
    const started = new Promise((resolve) => (startResolve = resolve));
    const early = []; // sound batches handed over before the start
    const keys = [];
    const hashes = new Uint32Array(1 << 16); // the latest frames' hashes, by frame number
    const stats = { frame: 0, hash: 0, audioFrames: 0, rms: 0, missing: 0, posted: 0, stalls: 0,
                    firstFrameMs: -1, chipSpeed: 0, text: '', error: '', soundError: '',
                    keyLog: [] };

    // The sound output. Audio worklets exist only in secure contexts (https, or this machine): on
    // plain http elsewhere the show runs silent on the audio clock, and the page says why.
    function openOutput() {
        if (!audio.audioWorklet) return Promise.reject(new Error('no audio worklets here'));
        return audio.audioWorklet.addModule('sound_worklet.js').then(() => {
            node = new AudioWorkletNode(audio, 'show-sound', { outputChannelCount: [2] });
            node.port.onmessage = (e) => {
                stats.audioFrames = e.data.frames;
                stats.rms = e.data.rms;
                stats.missing = e.data.missing;
            };
            if (shared) {
                ring = { data: new Float32Array(new SharedArrayBuffer(RING * 4)),
                         header: new Int32Array(new SharedArrayBuffer(8)) };
                node.port.postMessage({ type: 'ring', data: ring.data.buffer,
                                        header: ring.header.buffer });
            }
            node.connect(audio.destination);
        });
    }
    const ready = openOutput().catch((e) => {
        stats.soundError = e.message;
        document.getElementById('sound-note').hidden = false;
    });

    function send(samples, position) {
        if (!node) return;
        if (ring) {
            if (position !== Atomics.load(ring.header, 0)) Atomics.store(ring.header, 1, position);
            for (let i = 0; i < samples.length; ++i) ring.data[(position + i) % RING] = samples[i];
            Atomics.store(ring.header, 0, position + samples.length);
        } else {
            node.port.postMessage({ type: 'sound', samples, position }, [samples.buffer]);
        }
    }

    async function start() {
        if (phase !== 'waiting') return;
        phase = 'playing';
        prompt.hidden = true;
        await ready;
        await audio.resume();
        origin = audio.currentTime;
        if (node) node.port.postMessage({ type: 'start', origin });
        for (const b of early.splice(0)) send(b.samples, b.position);
        startResolve();
    }

    // The largest whole multiple of 320x240 that fits: the canvas holds the picture enlarged whole
    // (n x n pixels a pixel) and is shown 1.2 times as tall, so that only the seams between its
    // lines are blended on the way to 4:3.
    function layout() {
        const n = Math.max(1, Math.floor(Math.min(stage.clientWidth / 320, stage.clientHeight / 240)));
        screen.width = 320 * n;
        screen.height = 200 * n;
        screen.style.width = `${320 * n}px`;
        screen.style.height = `${240 * n}px`;
        draw();
    }

    function draw() {
        screenContext.imageSmoothingEnabled = false;
        screenContext.drawImage(source, 0, 0, screen.width, screen.height);
    }

    // The stream time being heard now.
    function heard() {
        if (origin < 0) return -Infinity;
        return audio.currentTime - origin - (audio.outputLatency || audio.baseLatency || 0);
    }

    // Once a display refresh at most: the newest frame whose sound has begun (the first one at
    // once), one putImageData, one enlargement; again next refresh while later frames wait.
    function paint() {
        paintPending = false;
        const now = heard();
        let pick = null;
        for (const h of held) {
            if (h.frame > shown && (h.soundAt <= now || h.frame === 1) &&
                (!pick || h.frame > pick.frame)) pick = h;
        }
        if (pick) {
            sourceContext.putImageData(pick.image, 0, 0);
            draw();
            shown = pick.frame;
        }
        if (newest > shown && phase !== 'ended') schedulePaint();
    }

    function schedulePaint() {
        if (paintPending) return;
        paintPending = true;
        requestAnimationFrame(paint);
    }

    function fullscreen() {
        if (document.fullscreenElement) document.exitFullscreen();
        else stage.requestFullscreen().catch(() => {});
    }

    function modifiers(e) {
        return (e.shiftKey ? 2 : 0) | (e.ctrlKey ? 4 : 0) | (e.altKey ? 8 : 0) |
               (e.getModifierState('CapsLock') ? 16 : 0) | (e.getModifierState('NumLock') ? 32 : 0);
    }

    window.addEventListener('keydown', (e) => {
        if (phase === 'waiting') {
            e.preventDefault();
            start();
            return;
        }
        if (phase !== 'playing') return;
        if (e.code === 'F11' || (e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter'))) {
            e.preventDefault();
            fullscreen();
            return;
        }
        if (e.ctrlKey || e.metaKey) return; // the browser's own shortcuts stay the browser's
        e.preventDefault();
        if (!e.repeat) keys.push({ code: e.code, bits: 1 | modifiers(e) });
    });
    window.addEventListener('keyup', (e) => {
        if (phase === 'playing') keys.push({ code: e.code, bits: modifiers(e) });
    });
    stage.addEventListener('click', () => start());
    document.getElementById('fullscreen').addEventListener('click', (e) => {
        e.stopPropagation();
        fullscreen();
    });
    window.addEventListener('resize', layout);
    document.addEventListener('fullscreenchange', layout);

    Module.print = (text) => { stats.text += text + '\n'; };
    Module.printErr = (text) => console.error(text);
    Module.onRuntimeInitialized = () => { phase = 'waiting'; };

    window.musicdiskTest = Object.freeze({
        get phase() { return phase; },
        get frame() { return stats.frame; },
        // The frame on the canvas: the one whose sound is being heard.
        get shownFrame() { return shown; },
        get hash() { return stats.hash; },
        // The hash of frame n while it is among the latest 65,536 frames, else undefined.
        hashOf(n) { return n > 0 && n <= stats.frame && stats.frame - n < hashes.length ?
                    hashes[n % hashes.length] : undefined; },
        get audioFrames() { return stats.audioFrames; },
        get audioRate() { return audio.sampleRate; },
        get rms() { return stats.rms; },
        get missingSamples() { return stats.missing; },
        get samplesPosted() { return stats.posted; },
        get stalls() { return stats.stalls; },
        get sharedRing() { return ring !== null; },
        get firstFrameMs() { return stats.firstFrameMs; },
        get chipSpeed() { return stats.chipSpeed; },
        // The strokes that reached the PC keyboard: { frame, make, down }.
        get keyLog() { return stats.keyLog.map((k) => Object.assign({}, k)); },
        get text() { return stats.text; },
        get error() { return stats.error; },
        get soundError() { return stats.soundError; },
    });

    return {
        started,
        audioRate: () => audio.sampleRate,
        audioClock: () => (origin < 0 ? 0 : audio.currentTime - origin),
        postSound(view, position) {
            const samples = view.slice(); // a copy: the program's buffer is reused next frame
            stats.posted = position + samples.length;
            if (origin < 0) early.push({ samples, position });
            else send(samples, position);
        },
        present(frame, hash, rgba) {
            // Frame N's sound begins a frame after the sound handed over so far (that of N - 2).
            const h = held[frame % held.length];
            h.image.data.set(rgba);
            h.frame = frame;
            h.soundAt = stats.posted / audio.sampleRate + 1 / 70;
            newest = frame;
            schedulePaint();
            hash >>>= 0; // the program hands it over as a signed 32-bit value
            hashes[frame % hashes.length] = hash;
            stats.frame = frame;
            stats.hash = hash;
            if (frame === 1) {
                stats.firstFrameMs = performance.now();
                layout();
                prompt.hidden = phase !== 'waiting';
            }
        },
        nextKey: () => keys.shift(),
        logKey(frame, make, down) {
            stats.keyLog.push({ frame, make, down });
        },
        ended(textMode, error) {
            phase = 'ended';
            prompt.hidden = true;
            stats.error = error;
            if (error) consoleText.textContent = 'musicdisk: ' + error;
            else consoleText.textContent = stats.text;
            if (textMode || error) {
                screen.hidden = true;
                consoleText.hidden = false;
            }
            // The sound still queued plays out; then the output is released.
            setTimeout(() => audio.close(), 250);
        },
        report(name, value) {
            stats[name] = value;
        },
    };
})();
