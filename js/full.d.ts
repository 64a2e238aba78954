// Types of 'sgp4ecef/full' (src/full.js): the small module's (index.d.ts)
// and catalogues, OMM records, passes, the itrf and gcrs frames.
import {
    ElementSet as SmallElementSet, type CheckFinding, type Instant, type Instants, type StatesResult, type Station,
} from './index.js';

export {
    Status, checkElements, instantFromText, geodetic, lookAngles, statusText, version,
    type CheckFinding, type Instant, type Instants, type StatesResult, type Station,
} from './index.js';

export type Frame = 'pef' | 'teme' | 'itrf' | 'gcrs';
export type Format = 'auto' | 'tle' | 'json' | 'csv' | 'kvn' | 'xml';

/** Something a catalogue reader could not read (record 0: two-line text or the whole text). */
export interface SourceFinding {
    record: number;
    line: number;
    message: string;
}

export interface StatesOptions {
    frame?: Frame;
    /** For itrf and gcrs. */
    earthOrientation?: EarthOrientation;
    /** itrf, gcrs: use the file's predictions too. */
    acceptPredicted?: boolean;
}

export interface PassEvent {
    seconds: number;
    /** Added to seconds, [0, 1). */
    fraction: number;
    /** To the millisecond. */
    date: Date;
    azimuthDeg: number;
    elevationDeg: number;
    rangeM: number;
    /** Positive receding. */
    rangeRateMS: number;
    /** 0 sunlit, 1 penumbra, 2 umbra (0 without options.sunlight). */
    illumination: number;
}

export interface Pass {
    aos: PassEvent;
    culmination: PassEvent;
    los: PassEvent;
    durationS: number;
    sunlitS: number;
    visibleS: number;
    sunElevationDeg: number;
    /** 1 starts in progress, 2 ends in progress, 4 ends at a failure of the theory. */
    flags: number;
    maximaCount: number;
}

export interface PassOptions {
    minElevationDeg?: number;
    twilightSunElevationDeg?: number;
    sunlight?: boolean;
}

export declare class ElementSet extends SmallElementSet {
    /** Mean elements from two element lines, with the element check's findings. */
    static fromLines(line1: string, line2: string): { set: ElementSet; findings: CheckFinding[] };
    /** Mean elements from one OMM's keywords and values; throws RangeError with the reason when refused. */
    static fromOmm(record: Readonly<Record<string, string | number | null | undefined>>): ElementSet;
    states(instants: Instants, options?: StatesOptions): StatesResult;
    passes(station: Station, start: Instant, end: Instant, options?: PassOptions):
        { passes: Pass[]; status: number; states: number };
}

/** Reads a catalogue in any format: two-line sets, OMM JSON, CSV or KVN (XML: a finding). */
export declare function readElements(text: string | Uint8Array, options?: { format?: Format }):
    { sets: ElementSet[]; findings: SourceFinding[]; format: Format };

/** Earth orientation data of an IERS file, for the itrf and gcrs frames. */
export declare class EarthOrientation {
    private constructor(pointer: number);
    static read(text: string): EarthOrientation;
    free(): void;
}
