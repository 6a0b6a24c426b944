// The page's audio output: plays the show's sound stream by position on the audio clock. Sample k
// of the stream plays at start + k / sampleRate exactly; a sample that is not there in time is
// silence (and is not played late), so the stream and the clock never drift apart. The samples
// come by postMessage, or through a shared ring when the page is cross-origin isolated. It reports
// the frames it has played and the RMS of the last second back to the page.
const RING = 1 << 16; // samples kept: more than a second at any output rate

class ShowSound extends AudioWorkletProcessor {
    constructor() {
        super();
        this.data = new Float32Array(RING);
        this.header = null; // shared [end, runStart] when the ring is shared
        this.end = 0; // one past the last sample written
        this.runStart = 0; // first sample of the latest unbroken run
        this.origin = -1; // audio time of stream sample 0, once started
        this.frames = 0;
        this.missing = 0;
        this.blockSums = new Float64Array(Math.ceil(sampleRate / 128));
        this.blockIndex = 0;
        this.sum = 0;
        this.port.onmessage = (e) => this.message(e.data);
    }

    message(m) {
        if (m.type === 'ring') {
            this.data = new Float32Array(m.data);
            this.header = new Int32Array(m.header);
        } else if (m.type === 'start') {
            this.origin = m.origin;
        } else if (m.type === 'sound') {
            const s = m.samples;
            if (m.position !== this.end) this.runStart = m.position;
            for (let i = 0; i < s.length; ++i) this.data[(m.position + i) % RING] = s[i];
            this.end = m.position + s.length;
        }
    }

    process(inputs, outputs) {
        const out = outputs[0][0];
        if (this.origin < 0) return true;
        if (this.header) {
            this.end = Atomics.load(this.header, 0);
            this.runStart = Atomics.load(this.header, 1);
        }
        const first = Math.round((currentTime - this.origin) * sampleRate);
        let sum = 0;
        for (let i = 0; i < out.length; ++i) {
            const k = first + i;
            let v = 0;
            if (k >= this.runStart && k < this.end && k >= this.end - RING) {
                v = this.data[k % RING];
            } else if (k >= 0) {
                ++this.missing;
            }
            out[i] = v;
            sum += v * v;
        }
        for (let c = 1; c < outputs[0].length; ++c) outputs[0][c].set(out);
        if (first >= 0) {
            this.frames += out.length;
            this.sum += sum - this.blockSums[this.blockIndex];
            this.blockSums[this.blockIndex] = sum;
            this.blockIndex = (this.blockIndex + 1) % this.blockSums.length;
            if (this.blockIndex % 8 === 0) {
                const rms = Math.sqrt(Math.max(0, this.sum) / (this.blockSums.length * 128));
                this.port.postMessage({ frames: this.frames, rms, missing: this.missing });
            }
        }
        return true;
    }
}

registerProcessor('show-sound', ShowSound);
