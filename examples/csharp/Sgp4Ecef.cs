// P/Invoke declarations of the sgp4ecef library (include/sgp4ecef.h).
//
// "sgp4ecef" names the library the way each platform looks for it:
// sgp4ecef.dll on Windows (.NET), libsgp4ecef.so on Linux (Mono and .NET
// probe the lib prefix and the .so suffix; the directory must be on the
// loader's path, e.g. LD_LIBRARY_PATH). The calling convention is the
// platform's default for exports (stdcall on 32-bit Windows, where the
// header declares __stdcall; the one C convention elsewhere), which is also
// DllImport's default.
//
// Units: instants in Unix seconds (UTC); each state slot is six doubles,
// x, y, z in metres and vx, vy, vz in metres per second, Earth-fixed.

using System;
using System.Runtime.InteropServices;
using System.Text;

public static class Sgp4Ecef
{
    const string Library = "sgp4ecef";

    /// Doubles per state slot: x, y, z (m), vx, vy, vz (m/s).
    public const int SlotDoubles = 6;

    /// Status of one instant of StatesAt (the enum of sgp4ecef.h).
    public const int Success = 0;
    public const int InstantOutsideCalendar = 10;

    /// Return value of a refused call (NULL pointer, short line, negative count).
    public const int Refused = -1;

    // The two batch functions. The element lines are EDITED IN PLACE: pass a
    // fresh buffer from Line() on every call. A slot whose evaluation fails
    // is left as it was: fill the output with NaN first to tell it apart.

    [DllImport(Library, ExactSpelling = true)]
    public static extern void GenerateXYZByPeriod(byte[] line1, byte[] line2,
        long start, int step, int count, [Out] double[] output);

    [DllImport(Library, ExactSpelling = true)]
    public static extern void GenerateXYZByTimes(byte[] line1, byte[] line2,
        long[] times, int count, [Out] double[] output);

    // States with a status per instant; the lines are read, not edited.
    // Returns the number of instants evaluated, or Refused; a failed slot
    // holds six NaN and status[i] tells why.
    [DllImport(Library, ExactSpelling = true)]
    static extern int sgp4ecef_states_at(byte[] line1, byte[] line2,
        long[] times, int count, [Out] double[] output, [Out] int[] status);

    // Static texts owned by the library: returned as pointers, so that the
    // marshaller does not try to free them.
    [DllImport(Library, ExactSpelling = true)]
    static extern IntPtr sgp4ecef_status_text(int status);

    [DllImport(Library, ExactSpelling = true)]
    static extern IntPtr sgp4ecef_version();

    /// Mean elements of one satellite (sgp4ecef_mean_elements, 208 bytes),
    /// in the units element sets are distributed in.
    [StructLayout(LayoutKind.Sequential)]
    public struct MeanElements
    {
        public long CatalogNumber;
        public int EpochYear;
        public int EphemerisType;
        public int ElementSetNumber;
        public int RevolutionNumber;
        public double EpochDayOfYear;
        public double MeanMotionRevPerDay;
        public double Eccentricity;
        public double InclinationDeg;
        public double RaanDeg;
        public double ArgPerigeeDeg;
        public double MeanAnomalyDeg;
        public double BstarPerEarthRadius;
        public double MeanMotionDotRevPerDay2;
        public double MeanMotionDdotRevPerDay3;
        public byte Classification;
        [MarshalAs(UnmanagedType.ByValArray, SizeConst = 16)] public byte[] InternationalDesignator;
        [MarshalAs(UnmanagedType.ByValArray, SizeConst = 80)] public byte[] Name;
    }

    // One orbit mean-elements message as keyword and value texts (no JSON or
    // XML library needed): 0 read, 1 refused (message says why), or Refused.
    [DllImport(Library, ExactSpelling = true)]
    static extern int sgp4ecef_elements_from_omm(
        [MarshalAs(UnmanagedType.LPArray, ArraySubType = UnmanagedType.LPStr)] string[] keys,
        [MarshalAs(UnmanagedType.LPArray, ArraySubType = UnmanagedType.LPStr)] string[] values,
        int count, out MeanElements elements, StringBuilder message, int messageSize);

    // States of mean elements; fractions may be null (whole seconds).
    [DllImport(Library, ExactSpelling = true)]
    static extern int sgp4ecef_elements_states_at(ref MeanElements elements, long[] seconds,
        double[] fractions, int count, [Out] double[] output, [Out] int[] status);

    /// Mean elements from one message's keywords and values ("EPOCH",
    /// "MEAN_MOTION", "NORAD_CAT_ID", ...; a null value counts as absent).
    /// Each number becomes the double the library's two-line reader makes of
    /// the same value. Throws ArgumentException with the library's reason
    /// when the message is refused.
    public static MeanElements FromOmm(string[] keys, string[] values)
    {
        if (keys.Length != values.Length)
            throw new ArgumentException("one value per keyword");
        var message = new StringBuilder(256);
        int result = sgp4ecef_elements_from_omm(keys, values, keys.Length, out MeanElements elements,
                                                message, message.Capacity);
        if (result != 0)
            throw new ArgumentException(result == Refused ? "refused" : message.ToString());
        return elements;
    }

    /// States of mean elements at the listed instants, as StatesAt.
    public static int StatesAt(MeanElements elements, long[] times, double[] output, int[] status)
    {
        if (output.Length < SlotDoubles * times.Length || status.Length < times.Length)
            throw new ArgumentException("output needs 6 doubles and status 1 code per instant");
        return sgp4ecef_elements_states_at(ref elements, times, null, times.Length, output, status);
    }

    /// Formats of element-set text (SGP4ECEF_FORMAT_*): the library decides.
    public const int FormatAutomatic = 0;

    // A whole text of element sets in any format (two-line sets, OMM as CSV,
    // JSON, XML or KVN). Returns the number of sets (which may exceed the
    // capacity), or Refused. Findings are not asked for here (null, 0).
    [DllImport(Library, ExactSpelling = true)]
    static extern int sgp4ecef_read_elements(byte[] text, long length, int format,
        [In, Out] MeanElements[] sets, int capacity, IntPtr findings, int findingsCapacity,
        IntPtr findingsCount);

    /// Every element set of a text (a file's bytes), in text order; sets
    /// that cannot be read are left out.
    public static MeanElements[] ReadElements(byte[] text)
    {
        int count = sgp4ecef_read_elements(text, text.Length, FormatAutomatic, null, 0,
                                           IntPtr.Zero, 0, IntPtr.Zero);
        if (count == Refused)
            throw new ArgumentException("refused");
        var sets = new MeanElements[count];
        if (count > 0)
            sgp4ecef_read_elements(text, text.Length, FormatAutomatic, sets, count,
                                   IntPtr.Zero, 0, IntPtr.Zero);
        return sets;
    }

    /// A geodetic point of the WGS-84 ellipsoid (sgp4ecef_station).
    [StructLayout(LayoutKind.Sequential)]
    public struct Station
    {
        public double LatitudeDeg;
        public double LongitudeDeg;  // east positive
        public double HeightM;       // above the ellipsoid
    }

    /// What a pass search looks for (sgp4ecef_pass_options).
    [StructLayout(LayoutKind.Sequential)]
    public struct PassOptions
    {
        public double MinElevationDeg;          // 0: the horizon
        public double TwilightSunElevationDeg;  // the station is dark below it (-6: civil)
        public int Sunlight;                    // non-zero: illumination and sunlit seconds
        public int Reserved;
    }

    /// One instant of a pass (sgp4ecef_pass_event): Unix seconds plus a
    /// fraction, and what the station sees.
    [StructLayout(LayoutKind.Sequential)]
    public struct PassEvent
    {
        public long Seconds;
        public double Fraction;
        public double AzimuthDeg;
        public double ElevationDeg;
        public double RangeM;
        public double RangeRateMS;
        public int Illumination;
        public int Reserved;
    }

    /// One pass (sgp4ecef_pass).
    [StructLayout(LayoutKind.Sequential)]
    public struct Pass
    {
        public PassEvent Aos;
        public PassEvent Culmination;
        public PassEvent Los;
        public double DurationS;
        public double SunlitS;
        public double VisibleS;
        public double SunElevationDeg;
        public int Flags;
        public int MaximaCount;
        public int FirstMaximum;
        public int Reserved;
    }

    /// The counts and the status of a search (sgp4ecef_pass_summary).
    [StructLayout(LayoutKind.Sequential)]
    public struct PassSummary
    {
        public int Passes;
        public int Maxima;
        public int Status;
        public int Reserved;
        public long FailureSeconds;
        public double FailureFraction;
        public long States;
    }

    [DllImport(Library, ExactSpelling = true)]
    static extern int sgp4ecef_passes(ref MeanElements elements, ref Station station,
        long start, long end, ref PassOptions options, [Out] Pass[] passes, int capacity,
        [Out] PassEvent[] maxima, int maximaCapacity, out PassSummary summary);

    /// The passes of a set over a station in the window [start, end] (Unix
    /// seconds, at most 3660 days), in time order; summary tells whether the
    /// whole window was searched (Status is Success) or why not.
    public static Pass[] Passes(MeanElements elements, Station station, long start, long end,
        PassOptions options, out PassSummary summary)
    {
        var passes = new Pass[16];
        for (;;)
        {
            int written = sgp4ecef_passes(ref elements, ref station, start, end, ref options,
                                          passes, passes.Length, null, 0, out summary);
            if (written == Refused)
                throw new ArgumentException("refused: a window of 0 to 3660 days and a latitude " +
                                            "from -90 to 90 are needed");
            if (summary.Passes <= passes.Length)
            {
                Array.Resize(ref passes, written);
                return passes;
            }
            passes = new Pass[summary.Passes];  // all of them on the second call
        }
    }

    /// A writable, NUL-terminated ASCII copy of an element line.
    public static byte[] Line(string text) => Encoding.ASCII.GetBytes(text + "\0");

    /// States at the listed instants: output receives 6 doubles per instant
    /// (NaN where an instant failed), status a code per instant. Returns
    /// the number of instants evaluated.
    public static int StatesAt(string line1, string line2, long[] times,
        double[] output, int[] status)
    {
        if (output.Length < SlotDoubles * times.Length || status.Length < times.Length)
            throw new ArgumentException("output needs 6 doubles and status 1 code per instant");
        int evaluated = sgp4ecef_states_at(Line(line1), Line(line2), times, times.Length,
                                           output, status);
        if (evaluated == Refused)
            throw new ArgumentException("refused: each element line needs 69 characters");
        return evaluated;
    }

    /// A short English text for a status code, e.g. "decayed".
    public static string StatusText(int status) =>
        Marshal.PtrToStringAnsi(sgp4ecef_status_text(status));

    /// The library's version, "MAJOR.MINOR.PATCH".
    public static string Version() => Marshal.PtrToStringAnsi(sgp4ecef_version());
}
