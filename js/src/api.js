// sgp4ecef for JavaScript: the functions of the package over one of its
// WebAssembly modules (src/index.js: the small one, src/full.js: the full
// one). Every function is synchronous; what a module does not carry is left
// out of what bind returns.
//
// Units as in include/sgp4ecef.h: states in metres and metres per second,
// Earth-fixed (pef) unless a frame is named; angles in degrees.

const SET_BYTES = 208;           // sgp4ecef_mean_elements
const CHECK_FINDING_BYTES = 140; // sgp4ecef_check_finding
const SOURCE_FINDING_BYTES = 264;
const EVENT_BYTES = 56;          // sgp4ecef_pass_event
const PASS_BYTES = 216;          // sgp4ecef_pass
const SUMMARY_BYTES = 40;        // sgp4ecef_pass_summary
const REFUSED = -1;

/** Status codes of an instant (include/sgp4ecef.h). */
export const Status = Object.freeze({
    SUCCESS: 0,
    MEAN_ECCENTRICITY_OUT_OF_RANGE: 1,
    MEAN_MOTION_NOT_POSITIVE: 2,
    PERTURBED_ECCENTRICITY_OUT_OF_RANGE: 3,
    SEMI_LATUS_RECTUM_NEGATIVE: 4,
    DECAYED: 6,
    INSTANT_OUTSIDE_CALENDAR: 10,
    TOO_FAR_FROM_EPOCH: 11,
    NOT_FINITE: 12,
    FRACTION_OUT_OF_RANGE: 13,
    NO_EARTH_ORIENTATION_DATA: 14,
});

const FRAMES = { pef: 0, teme: 1, itrf: 2, gcrs: 3 };
const FORMATS = { auto: 0, tle: 1, csv: 2, json: 3, xml: 4, kvn: 5 };
const FORMAT_NAMES = ['auto', 'tle', 'csv', 'json', 'xml', 'kvn'];

const encoder = new TextEncoder();
const decoder = new TextDecoder();

/**
 * The package's functions over an instantiated module (a factory's result).
 * @returns {object} the functions and classes that the module carries
 */
export function bind(wasm) {
    // ---- memory of the module ----------------------------------------------

    function heap() {
        return wasm.HEAPU8;  // replaced when the memory grows: fetch it after every allocation
    }

    // Runs body(alloc) and frees everything alloc handed out, also on a throw.
    function withMemory(body) {
        const blocks = [];
        const alloc = (bytes) => {
            const pointer = wasm._malloc(Math.max(bytes, 8));
            if (pointer === 0) throw new RangeError(`sgp4ecef: cannot allocate ${bytes} bytes`);
            blocks.push(pointer);
            return pointer;
        };
        try {
            return body(alloc);
        } finally {
            for (const pointer of blocks) wasm._free(pointer);
        }
    }

    function view(pointer, bytes) {
        const memory = heap();
        return new DataView(memory.buffer, memory.byteOffset + pointer, bytes);
    }

    function putBytes(alloc, bytes) {
        const pointer = alloc(bytes.length + 1);
        const memory = heap();
        memory.set(bytes, pointer);
        memory[pointer + bytes.length] = 0;
        return pointer;
    }

    const putText = (alloc, text) => putBytes(alloc, encoder.encode(text));

    function cString(pointer, capacity) {
        const bytes = heap().subarray(pointer, pointer + capacity);
        const end = bytes.indexOf(0);
        return decoder.decode(bytes.subarray(0, end < 0 ? capacity : end));
    }

    function copyOut(ArrayType, pointer, count) {
        const memory = heap();
        return new ArrayType(memory.buffer.slice(pointer, pointer + count * ArrayType.BYTES_PER_ELEMENT));
    }

    // ---- instants ------------------------------------------------------------

    /**
     * Reads an instant written as text: ISO 8601 UTC ("2026-12-14T12:00:00Z",
     * up to nine decimals) or "@" and Unix seconds, as sgp4ecef-batch reads it.
     * @returns {{seconds: number, nanoseconds: number}}
     * @throws {RangeError} why the text is no instant
     */
    function instantFromText(text) {
        return withMemory((alloc) => {
            const bytes = encoder.encode(String(text));
            const textPointer = putBytes(alloc, bytes);
            const out = alloc(16);
            const reason = alloc(256);
            const status = wasm._sgp4ecef_instant_from_text(textPointer, bytes.length, out, out + 8,
                                                             reason, 256);
            if (status !== 0) throw new RangeError(`"${text}": ${cString(reason, 256)}`);
            const v = view(out, 12);
            return { seconds: Number(v.getBigInt64(0, true)), nanoseconds: v.getInt32(8, true) };
        });
    }

    // Whole Unix seconds and fractions of a second of instants given as a Date,
    // epoch milliseconds, ISO text, a Float64Array of Unix seconds, a
    // BigInt64Array of whole Unix seconds, or an array of any of these.
    function splitInstants(instants) {
        if (instants instanceof Float64Array) {
            // The 64-bit seconds as two 32-bit halves (little endian): no BigInt
            // per instant. Whole seconds of a double are below 2^53.
            const seconds = new BigInt64Array(instants.length);
            const halves = new Int32Array(seconds.buffer);
            const fractions = new Float64Array(instants.length);
            for (let i = 0; i < instants.length; ++i) {
                const t = instants[i];
                if (!Number.isFinite(t)) throw new RangeError(`instant ${i} is not a finite number of seconds`);
                const whole = Math.floor(t);
                const high = Math.floor(whole / 4294967296);
                halves[2 * i] = whole - high * 4294967296;
                halves[2 * i + 1] = high;
                fractions[i] = t - whole;  // exact: t and its floor are close doubles
            }
            return { seconds, fractions };
        }
        if (instants instanceof BigInt64Array) return { seconds: instants, fractions: null };
        const list = Array.isArray(instants) ? instants : [instants];
        const seconds = new BigInt64Array(list.length);
        const fractions = new Float64Array(list.length);
        list.forEach((instant, i) => {
            let ms;
            if (instant instanceof Date) {
                ms = instant.getTime();
            } else if (typeof instant === 'number') {
                ms = instant;
            } else if (typeof instant === 'string') {
                const { seconds: s, nanoseconds } = instantFromText(instant);
                seconds[i] = BigInt(s);
                fractions[i] = nanoseconds / 1e9;
                return;
            } else {
                throw new TypeError(`instant ${i}: a Date, epoch milliseconds or ISO text, not ${typeof instant}`);
            }
            if (!Number.isFinite(ms)) throw new RangeError(`instant ${i} is not a valid time`);
            const whole = Math.floor(ms / 1000);
            seconds[i] = BigInt(whole);
            fractions[i] = (ms - whole * 1000) / 1000;
        });
        return { seconds, fractions };
    }

    function wholeSeconds(instant) {
        const { seconds } = splitInstants(instant);
        if (seconds.length !== 1) throw new TypeError('one instant expected');
        return seconds[0];
    }

    // ---- findings --------------------------------------------------------------

    function checkFindings(pointer, count) {
        const findings = [];
        for (let i = 0; i < count; ++i) {
            const at = pointer + i * CHECK_FINDING_BYTES;
            const v = view(at, 12);
            findings.push({ code: v.getInt32(0, true), line: v.getInt32(4, true),
                            column: v.getInt32(8, true), message: cString(at + 12, 128) });
        }
        return findings;
    }

    /**
     * Checks two element lines as distributed (checksums, columns, fields).
     * @returns {{code: number, line: number, column: number, message: string}[]}
     */
    function checkElements(line1, line2) {
        return withMemory((alloc) => {
            const a = putText(alloc, line1);
            const b = putText(alloc, line2);
            const capacity = 140;
            const findings = alloc(capacity * CHECK_FINDING_BYTES);
            const count = wasm._sgp4ecef_check_elements(a, b, findings, capacity);
            if (count === REFUSED) throw new TypeError('sgp4ecef: lines refused');
            return checkFindings(findings, Math.min(count, capacity));
        });
    }

    // ---- element sets ------------------------------------------------------------

    // The states' function of each frame: the full module's in every frame,
    // the small module's own in pef and teme.
    const frameStates = typeof wasm._sgp4ecef_elements_states_in_frame === 'function'
        ? Object.values(FRAMES).map(() => wasm._sgp4ecef_elements_states_in_frame)
        : [(set, s, f, count, frame, data, predicted, out, status) =>
            wasm._sgp4ecef_elements_states_at(set, s, f, count, out, status),
           (set, s, f, count, frame, data, predicted, out, status) =>
            wasm._sgp4ecef_wasm_elements_teme_at(set, s, f, count, out, status)];

    /** Mean elements of one satellite: read with ElementSet.fromLines,
     * ElementSet.fromOmm or readElements. */
    class ElementSet {
        #bytes;
        #view = null;

        constructor(bytes) {
            if (!(bytes instanceof Uint8Array) || bytes.length !== SET_BYTES) {
                throw new TypeError('ElementSet: use ElementSet.fromLines, ElementSet.fromOmm or readElements');
            }
            this.#bytes = bytes;  // read on demand: a catalogue of 30 000 sets decodes nothing it is not asked for
        }

        #fields() {
            this.#view ??= new DataView(this.#bytes.buffer, this.#bytes.byteOffset, SET_BYTES);
            return this.#view;
        }

        #text(offset, size) {
            const part = this.#bytes.subarray(offset, offset + size);
            const end = part.indexOf(0);
            return decoder.decode(part.subarray(0, end < 0 ? size : end));
        }

        get catalogNumber() { return Number(this.#fields().getBigInt64(0, true)); }
        get epochYear() { return this.#fields().getInt32(8, true); }
        get ephemerisType() { return this.#fields().getInt32(12, true); }
        get elementSetNumber() { return this.#fields().getInt32(16, true); }
        get revolutionNumber() { return this.#fields().getInt32(20, true); }
        get epochDayOfYear() { return this.#fields().getFloat64(24, true); }
        get meanMotionRevPerDay() { return this.#fields().getFloat64(32, true); }
        get eccentricity() { return this.#fields().getFloat64(40, true); }
        get inclinationDeg() { return this.#fields().getFloat64(48, true); }
        get raanDeg() { return this.#fields().getFloat64(56, true); }
        get argPerigeeDeg() { return this.#fields().getFloat64(64, true); }
        get meanAnomalyDeg() { return this.#fields().getFloat64(72, true); }
        get bstarPerEarthRadius() { return this.#fields().getFloat64(80, true); }
        get meanMotionDotRevPerDay2() { return this.#fields().getFloat64(88, true); }
        get meanMotionDdotRevPerDay3() { return this.#fields().getFloat64(96, true); }
        get classification() { return String.fromCharCode(this.#bytes[104]); }
        get internationalDesignator() { return this.#text(105, 16); }
        get name() { return this.#text(121, 80); }

        /** The fields as a plain object (for JSON.stringify and logging). */
        toJSON() {
            const fields = {};
            for (const key of ElementSet.fieldNames) fields[key] = this[key];
            return fields;
        }

        static fieldNames = Object.freeze([
            'catalogNumber', 'epochYear', 'ephemerisType', 'elementSetNumber', 'revolutionNumber', 'epochDayOfYear',
            'meanMotionRevPerDay', 'eccentricity', 'inclinationDeg', 'raanDeg', 'argPerigeeDeg', 'meanAnomalyDeg',
            'bstarPerEarthRadius', 'meanMotionDotRevPerDay2', 'meanMotionDdotRevPerDay3', 'classification',
            'internationalDesignator', 'name']);

        /**
         * Mean elements from two element lines, with the check's findings.
         * @returns {{set: ElementSet, findings: object[]}}
         */
        static fromLines(line1, line2) {
            return withMemory((alloc) => {
                const a = putText(alloc, line1);
                const b = putText(alloc, line2);
                const set = alloc(SET_BYTES);
                const capacity = 140;
                const findings = alloc(capacity * CHECK_FINDING_BYTES);
                const count = wasm._sgp4ecef_elements_from_lines(a, b, set, findings, capacity);
                if (count === REFUSED) {
                    throw new RangeError('ElementSet.fromLines: each line needs at least 69 characters');
                }
                return { set: new ElementSet(copyOut(Uint8Array, set, SET_BYTES)),
                         findings: checkFindings(findings, Math.min(count, capacity)) };
            });
        }

        /**
         * Mean elements from one orbit mean-elements message as keyword/value
         * pairs (a parsed JSON object, a CSV row). Numbers are given to the
         * reader as String(value): pass the texts to keep the digits as written.
         * @throws {RangeError} why the message is refused
         */
        static fromOmm(record) {
            const entries = Object.entries(record).filter(([, value]) => value !== null && value !== undefined);
            return withMemory((alloc) => {
                const keys = alloc(4 * entries.length);
                const values = alloc(4 * entries.length);
                entries.forEach(([key, value], i) => {
                    const k = putText(alloc, key);
                    const w = putText(alloc, String(value));
                    view(keys, 4 * entries.length).setUint32(4 * i, k, true);
                    view(values, 4 * entries.length).setUint32(4 * i, w, true);
                });
                const set = alloc(SET_BYTES);
                const message = alloc(256);
                const status = wasm._sgp4ecef_elements_from_omm(keys, values, entries.length, set, message, 256);
                if (status !== 0) throw new RangeError(`ElementSet.fromOmm: ${cString(message, 256)}`);
                return new ElementSet(copyOut(Uint8Array, set, SET_BYTES));
            });
        }

        /** The 208 bytes of the C structure sgp4ecef_mean_elements (a copy). */
        toBytes() {
            return this.#bytes.slice();
        }

        #put(alloc) {
            const pointer = alloc(SET_BYTES);
            heap().set(this.#bytes, pointer);
            return pointer;
        }

        /**
         * States at instants, each with a status.
         *
         * @param instants a Date, epoch milliseconds, ISO text, a Float64Array of
         *   Unix seconds, a BigInt64Array of whole Unix seconds, or an array of
         *   Dates, milliseconds or texts
         * @param options.frame 'pef' (Earth-fixed, the default), 'teme', or
         *   'itrf'/'gcrs' with options.earthOrientation
         * @returns {{states: Float64Array, status: Int32Array, successes: number}}
         *   six numbers per instant (x, y, z in m, vx, vy, vz in m/s), NaN where
         *   the status is not Status.SUCCESS
         */
        states(instants, options = {}) {
            const frame = FRAMES[options.frame ?? 'pef'];
            if (frame === undefined) throw new RangeError(`unknown frame "${options.frame}": pef, teme, itrf or gcrs`);
            const evaluate = frameStates[frame];
            if (evaluate === undefined) {
                throw new RangeError(`frame ${options.frame}: import it from 'sgp4ecef/full' (this module has pef and teme)`);
            }
            const data = options.earthOrientation ? options.earthOrientation.pointer : 0;
            const acceptPredicted = options.acceptPredicted ? 1 : 0;
            const { seconds, fractions } = splitInstants(instants);
            const count = seconds.length;
            return withMemory((alloc) => {
                const set = this.#put(alloc);
                const s = alloc(8 * count);
                new BigInt64Array(heap().buffer, s, count).set(seconds);
                let f = 0;
                if (fractions) {
                    f = alloc(8 * count);
                    new Float64Array(heap().buffer, f, count).set(fractions);
                }
                const out = alloc(48 * count);
                const status = alloc(4 * count);
                const successes = evaluate(set, s, f, count, frame, data, acceptPredicted, out, status);
                if (successes === REFUSED) {
                    throw new RangeError(`states: refused (frame ${options.frame} needs earthOrientation)`);
                }
                return { states: copyOut(Float64Array, out, 6 * count), status: copyOut(Int32Array, status, count),
                         successes };
            });
        }

        /**
         * Passes over a station between two instants (at most 3660 days apart).
         *
         * @param station {latitudeDeg, longitudeDeg, heightM}
         * @param options.minElevationDeg the threshold (0)
         * @param options.sunlight true: illumination, sunlit and visible seconds
         * @param options.twilightSunElevationDeg the station is dark below (-6)
         * @returns {{passes: object[], status: number, states: number}}
         */
        passes(station, start, end, options = {}) {
            return withMemory((alloc) => {
                const set = this.#put(alloc);
                const where = putStation(alloc, station);
                const opts = alloc(24);
                const o = view(opts, 24);
                o.setFloat64(0, options.minElevationDeg ?? 0, true);
                o.setFloat64(8, options.twilightSunElevationDeg ?? -6, true);
                o.setInt32(16, options.sunlight ? 1 : 0, true);
                o.setInt32(20, 0, true);
                const from = wholeSeconds(start);
                const to = wholeSeconds(end);
                let capacity = 64;
                for (;;) {
                    const passes = alloc(capacity * PASS_BYTES);
                    const summary = alloc(SUMMARY_BYTES);
                    const written = wasm._sgp4ecef_passes(set, where, from, to, opts, passes, capacity, 0, 0,
                                                          summary);
                    if (written === REFUSED) throw new RangeError('passes: refused (window or station out of range)');
                    const sv = view(summary, SUMMARY_BYTES);
                    const found = sv.getInt32(0, true);
                    if (found > capacity) {
                        capacity = found;
                        continue;
                    }
                    const list = [];
                    for (let i = 0; i < written; ++i) list.push(readPass(passes + i * PASS_BYTES));
                    return { passes: list, status: sv.getInt32(8, true), states: Number(sv.getBigInt64(32, true)) };
                }
            });
        }
    }

    function putStation(alloc, station) {
        const pointer = alloc(24);
        const v = view(pointer, 24);
        v.setFloat64(0, station.latitudeDeg, true);
        v.setFloat64(8, station.longitudeDeg, true);
        v.setFloat64(16, station.heightM ?? 0, true);
        return pointer;
    }

    function readEvent(pointer) {
        const v = view(pointer, EVENT_BYTES);
        const seconds = Number(v.getBigInt64(0, true));
        const fraction = v.getFloat64(8, true);
        return {
            seconds, fraction, date: new Date(seconds * 1000 + Math.round(fraction * 1000)),
            azimuthDeg: v.getFloat64(16, true), elevationDeg: v.getFloat64(24, true),
            rangeM: v.getFloat64(32, true), rangeRateMS: v.getFloat64(40, true),
            illumination: v.getInt32(48, true),
        };
    }

    function readPass(pointer) {
        const v = view(pointer, PASS_BYTES);
        return {
            aos: readEvent(pointer), culmination: readEvent(pointer + EVENT_BYTES), los: readEvent(pointer + 2 * EVENT_BYTES),
            durationS: v.getFloat64(168, true), sunlitS: v.getFloat64(176, true), visibleS: v.getFloat64(184, true),
            sunElevationDeg: v.getFloat64(192, true), flags: v.getInt32(200, true), maximaCount: v.getInt32(204, true),
        };
    }

    /**
     * Reads a whole text of element sets: two-line (or three-line) sets, OMM
     * JSON, CSV, KVN (XML is not read by the WebAssembly build: a finding says so).
     * @param text a string or the file's bytes (Uint8Array)
     * @param options.format 'auto' (default), 'tle', 'json', 'csv', 'kvn', 'xml'
     * @returns {{sets: ElementSet[], findings: {record: number, line: number, message: string}[], format: string}}
     */
    function readElements(text, options = {}) {
        const format = FORMATS[options.format ?? 'auto'];
        if (format === undefined) throw new RangeError(`unknown format "${options.format}"`);
        const bytes = typeof text === 'string' ? encoder.encode(text) : text;
        if (!(bytes instanceof Uint8Array)) throw new TypeError('readElements: a string or a Uint8Array');
        return withMemory((alloc) => {
            const textPointer = putBytes(alloc, bytes);
            const length = BigInt(bytes.length);
            const detected = format === 0 ? wasm._sgp4ecef_detect_format(textPointer, length) : format;
            // A set takes 80 bytes of text at the least (a CSV row of short
            // values); a second call gets room for more when that was wrong.
            let capacity = Math.floor(bytes.length / 80) + 16;
            let findingsCapacity = 64;
            for (;;) {
                const sets = alloc(capacity * SET_BYTES);
                const findings = alloc(findingsCapacity * SOURCE_FINDING_BYTES);
                const findingsCount = alloc(4);
                const count = wasm._sgp4ecef_read_elements(textPointer, length, format, sets, capacity, findings,
                                                            findingsCapacity, findingsCount);
                if (count === REFUSED) throw new RangeError('readElements: refused');
                const foundFindings = view(findingsCount, 4).getInt32(0, true);
                if (count > capacity || foundFindings > findingsCapacity) {
                    capacity = Math.max(capacity, count);
                    findingsCapacity = Math.max(findingsCapacity, foundFindings);
                    continue;
                }
                const all = copyOut(Uint8Array, sets, count * SET_BYTES);
                const list = [];
                for (let i = 0; i < count; ++i) list.push(new ElementSet(all.subarray(i * SET_BYTES, (i + 1) * SET_BYTES)));
                const found = [];
                for (let i = 0; i < foundFindings; ++i) {
                    const at = findings + i * SOURCE_FINDING_BYTES;
                    const v = view(at, 8);
                    found.push({ record: v.getInt32(0, true), line: v.getInt32(4, true), message: cString(at + 8, 256) });
                }
                return { sets: list, findings: found, format: FORMAT_NAMES[detected] ?? 'auto' };
            }
        });
    }

    // ---- geodesy ---------------------------------------------------------------

    function statesIn(alloc, states) {
        if (!(states instanceof Float64Array) || states.length % 6 !== 0) {
            throw new TypeError('states: a Float64Array of six numbers per state');
        }
        const pointer = alloc(8 * states.length);
        new Float64Array(heap().buffer, pointer, states.length).set(states);
        return pointer;
    }

    /**
     * Geodetic latitude, longitude (deg) and height above the WGS-84 ellipsoid
     * (m) of Earth-fixed states: three numbers per state.
     */
    function geodetic(states) {
        return withMemory((alloc) => {
            const count = states.length / 6;
            const input = statesIn(alloc, states);
            const out = alloc(24 * count);
            wasm._sgp4ecef_geodetic(input, count, out);
            return copyOut(Float64Array, out, 3 * count);
        });
    }

    /**
     * Azimuth (deg from north through east), elevation (deg), range (m) and
     * range rate (m/s) of Earth-fixed states seen from a station: four numbers
     * per state.
     */
    function lookAngles(station, states) {
        return withMemory((alloc) => {
            const count = states.length / 6;
            const input = statesIn(alloc, states);
            const where = putStation(alloc, station);
            const out = alloc(32 * count);
            if (wasm._sgp4ecef_look_angles(where, input, count, out) === REFUSED) {
                throw new RangeError('lookAngles: the station is out of range');
            }
            return copyOut(Float64Array, out, 4 * count);
        });
    }

    // ---- Earth orientation -------------------------------------------------------

    /** Earth orientation data of an IERS file (finals2000A, EOP C04), for the
     * itrf and gcrs frames. Call free() when done. */
    class EarthOrientation {
        constructor(pointer) {
            this.pointer = pointer;
        }

        static read(text) {
            return withMemory((alloc) => {
                const bytes = encoder.encode(text);
                const textPointer = putBytes(alloc, bytes);
                const error = alloc(256);
                const pointer = wasm._sgp4ecef_earth_orientation_read(textPointer, BigInt(bytes.length), error, 256);
                if (pointer === 0) throw new RangeError(`EarthOrientation.read: ${cString(error, 256)}`);
                return new EarthOrientation(pointer);
            });
        }

        free() {
            if (this.pointer) wasm._sgp4ecef_earth_orientation_free(this.pointer);
            this.pointer = 0;
        }
    }

    /** A short English text for a status code ("success", "decayed", ...). */
    function statusText(status) {
        return cString(wasm._sgp4ecef_status_text(status), 128);
    }

    /** The library's version, "MAJOR.MINOR.PATCH". */
    function version() {
        return cString(wasm._sgp4ecef_version(), 32);
    }

    const api = { Status, instantFromText, checkElements, ElementSet, readElements, geodetic, lookAngles, EarthOrientation, statusText, version };
    if (typeof wasm._sgp4ecef_elements_states_in_frame !== 'function') {
        // The small module: no passes, OMM, catalogues or Earth orientation.
        delete ElementSet.prototype.passes;
        delete ElementSet.fromOmm;
        for (const name of ['readElements', 'EarthOrientation']) delete api[name];
    }
    return Object.freeze(api);
}
