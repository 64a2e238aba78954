// Types of the sgp4ecef package's small module (src/index.js; the full one:
// full.d.ts). States are in metres and
// metres per second, six numbers per instant: x, y, z, vx, vy, vz.

/** An instant: a Date, epoch milliseconds, or ISO 8601 UTC text / "@" Unix seconds. */
export type Instant = Date | number | string;
/** Instants: one, a list, a Float64Array of Unix seconds or a BigInt64Array of whole Unix seconds. */
export type Instants = Instant | readonly Instant[] | Float64Array | BigInt64Array;
/** The small module's frames; 'sgp4ecef/full' has itrf and gcrs too. */
export type Frame = 'pef' | 'teme';

export declare const Status: Readonly<{
    SUCCESS: 0;
    MEAN_ECCENTRICITY_OUT_OF_RANGE: 1;
    MEAN_MOTION_NOT_POSITIVE: 2;
    PERTURBED_ECCENTRICITY_OUT_OF_RANGE: 3;
    SEMI_LATUS_RECTUM_NEGATIVE: 4;
    DECAYED: 6;
    INSTANT_OUTSIDE_CALENDAR: 10;
    TOO_FAR_FROM_EPOCH: 11;
    NOT_FINITE: 12;
    FRACTION_OUT_OF_RANGE: 13;
    NO_EARTH_ORIENTATION_DATA: 14;
}>;

/** A finding of the element check: what is wrong, where (1-based line and column; 0: the whole line). */
export interface CheckFinding {
    code: number;
    line: number;
    column: number;
    message: string;
}

export interface Station {
    latitudeDeg: number;
    longitudeDeg: number;
    /** Above the WGS-84 ellipsoid; 0 when left out. */
    heightM?: number;
}

export interface StatesResult {
    /** Six numbers per instant, NaN where the status is not Status.SUCCESS. */
    states: Float64Array;
    status: Int32Array;
    successes: number;
}


export interface StatesOptions {
    frame?: Frame;
}

export declare class ElementSet {
    protected constructor(bytes: Uint8Array);
    readonly catalogNumber: number;
    readonly epochYear: number;
    readonly ephemerisType: number;
    readonly elementSetNumber: number;
    readonly revolutionNumber: number;
    readonly epochDayOfYear: number;
    readonly meanMotionRevPerDay: number;
    readonly eccentricity: number;
    readonly inclinationDeg: number;
    readonly raanDeg: number;
    readonly argPerigeeDeg: number;
    readonly meanAnomalyDeg: number;
    readonly bstarPerEarthRadius: number;
    readonly meanMotionDotRevPerDay2: number;
    readonly meanMotionDdotRevPerDay3: number;
    readonly classification: string;
    readonly internationalDesignator: string;
    readonly name: string;

    /** Mean elements from two element lines, with the element check's findings. */
    static fromLines(line1: string, line2: string): { set: ElementSet; findings: CheckFinding[] };
    /** The names of the fields above. */
    static readonly fieldNames: readonly string[];
    /** The fields as a plain object. */
    toJSON(): Record<string, number | string>;
    /** The 208 bytes of the C structure sgp4ecef_mean_elements. */
    toBytes(): Uint8Array;
    states(instants: Instants, options?: StatesOptions): StatesResult;
}

/** Checks two element lines as distributed. */
export declare function checkElements(line1: string, line2: string): CheckFinding[];
/** Reads an instant written as text; throws RangeError with the reason. */
export declare function instantFromText(text: string): { seconds: number; nanoseconds: number };
/** Latitude, longitude (deg) and height (m) of Earth-fixed states: three numbers per state. */
export declare function geodetic(states: Float64Array): Float64Array;
/** Azimuth, elevation (deg), range (m) and range rate (m/s) from a station: four numbers per state. */
export declare function lookAngles(station: Station, states: Float64Array): Float64Array;
export declare function statusText(status: number): string;
export declare function version(): string;
