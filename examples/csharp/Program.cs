// The sgp4ecef library from C#: states of one element set, printed the way
// the console program prints them.
//
//   Sgp4EcefExample.exe ELEMENT_FILE START STEP COUNT   GenerateXYZByPeriod (and ByTimes)
//   Sgp4EcefExample.exe ELEMENT_FILE --at T...          sgp4ecef_states_at
//   Sgp4EcefExample.exe --omm KVN_FILE --at T...        the first orbit mean-elements
//                                                       message of a KVN file
//   Sgp4EcefExample.exe --passes CATALOGUE LAT,LON,H FROM TO
//                                                       passes of every set of a
//                                                       catalogue (any format) over
//                                                       a station, FROM and TO in
//                                                       Unix seconds
//   Sgp4EcefExample.exe --version                       the library's version
//
// Each state is printed as one line "t,x,y,z,vx,vy,vz": the instant in Unix
// seconds, then metres and metres per second with six decimals, the same
// text as fields 3 to 9 of the console program's entries. An instant that
// fails is reported on standard error with its status; the exit status is 0
// when every instant was evaluated, 1 when one failed, 2 on a usage error.
//
// A pass is printed as one line "catalog_number,aos_unix,aos_azimuth_deg,
// aos_range_m,culmination_unix,culmination_azimuth_deg,
// culmination_elevation_deg,culmination_range_m,los_unix,los_azimuth_deg,
// los_range_m,duration_s": the text of these columns of sgp4ecef-batch
// --passes (instants to the millisecond, angles and seconds to three
// decimals, ranges to one).

using System;
using System.Globalization;
using System.IO;
using System.Numerics;
using System.Text;

public static class Program
{
    public static int Main(string[] args)
    {
        try
        {
            if (args.Length == 1 && args[0] == "--version")
            {
                Console.WriteLine(Sgp4Ecef.Version());
                return 0;
            }
            if (args.Length == 5 && args[0] == "--passes")
                return ListPasses(args[1], ParseStation(args[2]),
                                  long.Parse(args[3], CultureInfo.InvariantCulture),
                                  long.Parse(args[4], CultureInfo.InvariantCulture));
            if (args.Length >= 4 && args[0] == "--omm" && args[2] == "--at")
                return Omm(args[1], ParseInstants(args, 3));
            if (args.Length >= 3 && args[1] == "--at")
                return At(args[0], ParseInstants(args, 2));
            if (args.Length == 4)
                return Period(args[0], long.Parse(args[1], CultureInfo.InvariantCulture),
                              int.Parse(args[2], CultureInfo.InvariantCulture),
                              int.Parse(args[3], CultureInfo.InvariantCulture));
        }
        catch (Exception error) when (error is FormatException || error is OverflowException ||
                                      error is IOException || error is ArgumentException)
        {
            Console.Error.WriteLine("sgp4ecef example: " + error.Message);
            return 2;
        }
        Console.Error.WriteLine("usage: Sgp4EcefExample.exe ELEMENT_FILE START STEP COUNT\n" +
                                "       Sgp4EcefExample.exe ELEMENT_FILE --at T...\n" +
                                "       Sgp4EcefExample.exe --omm KVN_FILE --at T...\n" +
                                "       Sgp4EcefExample.exe --passes CATALOGUE LAT,LON,H FROM TO\n" +
                                "       Sgp4EcefExample.exe --version");
        return 2;
    }

    // Evenly spaced instants through GenerateXYZByPeriod; the slots that
    // stay NaN are the instants that failed. The same instants listed one
    // by one through GenerateXYZByTimes must give the same slots.
    static int Period(string elementFile, long start, int step, int count)
    {
        string[] lines = ReadElementLines(elementFile);
        var output = NaNs(Sgp4Ecef.SlotDoubles * count);
        Sgp4Ecef.GenerateXYZByPeriod(Sgp4Ecef.Line(lines[0]), Sgp4Ecef.Line(lines[1]),
                                     start, step, count, output);

        var times = new long[count];
        for (int i = 0; i < count; i++)
            times[i] = start + (long)i * step;
        var listed = NaNs(Sgp4Ecef.SlotDoubles * count);
        Sgp4Ecef.GenerateXYZByTimes(Sgp4Ecef.Line(lines[0]), Sgp4Ecef.Line(lines[1]),
                                    times, count, listed);
        for (int k = 0; k < output.Length; k++)
        {
            if (BitConverter.DoubleToInt64Bits(output[k]) != BitConverter.DoubleToInt64Bits(listed[k]))
            {
                Console.Error.WriteLine("slot " + k / Sgp4Ecef.SlotDoubles +
                                        " differs between GenerateXYZByPeriod and GenerateXYZByTimes");
                return 1;
            }
        }

        int failed = 0;
        var text = new StringBuilder();
        for (int i = 0; i < count; i++)
        {
            long instant = start + (long)i * step;
            if (double.IsNaN(output[Sgp4Ecef.SlotDoubles * i]))
            {
                Console.Error.WriteLine("instant " + instant + ": no state");
                failed++;
                continue;
            }
            AppendState(text, instant, output, i);
        }
        Console.Out.Write(text.ToString());
        return failed == 0 ? 0 : 1;
    }

    // Listed instants through sgp4ecef_states_at: every instant gets a
    // status, and a failed one six NaN.
    static int At(string elementFile, long[] times)
    {
        string[] lines = ReadElementLines(elementFile);
        var output = new double[Sgp4Ecef.SlotDoubles * times.Length];
        var status = new int[times.Length];
        int evaluated = Sgp4Ecef.StatesAt(lines[0], lines[1], times, output, status);
        var text = new StringBuilder();
        for (int i = 0; i < times.Length; i++)
        {
            if (status[i] == Sgp4Ecef.Success)
                AppendState(text, times[i], output, i);
            else
                Console.Error.WriteLine("instant " + times[i] + ": " +
                    Sgp4Ecef.StatusText(status[i]) + " (status " + status[i] + ")");
        }
        Console.Out.Write(text.ToString());
        return evaluated == times.Length ? 0 : 1;
    }

    // The first message of a KVN file ("KEYWORD = value" lines), split here
    // without any library, read by sgp4ecef_elements_from_omm and evaluated
    // at listed instants.
    static int Omm(string kvnFile, long[] times)
    {
        var keys = new System.Collections.Generic.List<string>();
        var values = new System.Collections.Generic.List<string>();
        foreach (string raw in File.ReadAllLines(kvnFile, Encoding.UTF8))
        {
            string line = raw.Trim();
            int equals = line.IndexOf('=');
            if (line.Length == 0 || line.StartsWith("COMMENT") || equals < 0)
                continue;
            string key = line.Substring(0, equals).Trim();
            if (key == "CCSDS_OMM_VERS" && keys.Contains(key))
                break;  // the next message
            keys.Add(key);
            values.Add(line.Substring(equals + 1).Trim());
        }
        Sgp4Ecef.MeanElements elements = Sgp4Ecef.FromOmm(keys.ToArray(), values.ToArray());
        var output = new double[Sgp4Ecef.SlotDoubles * times.Length];
        var status = new int[times.Length];
        int evaluated = Sgp4Ecef.StatesAt(elements, times, output, status);
        var text = new StringBuilder();
        for (int i = 0; i < times.Length; i++)
        {
            if (status[i] == Sgp4Ecef.Success)
                AppendState(text, times[i], output, i);
            else
                Console.Error.WriteLine("instant " + times[i] + ": " +
                    Sgp4Ecef.StatusText(status[i]) + " (status " + status[i] + ")");
        }
        Console.Out.Write(text.ToString());
        return evaluated == times.Length ? 0 : 1;
    }

    // Every set of a catalogue read by the library (sgp4ecef_read_elements),
    // its passes over the station above the horizon (sgp4ecef_passes). Exit
    // status 1 when a set could not be searched through the whole window.
    static int ListPasses(string catalogue, Sgp4Ecef.Station station, long from, long to)
    {
        var options = new Sgp4Ecef.PassOptions { MinElevationDeg = 0.0, TwilightSunElevationDeg = -6.0 };
        var text = new StringBuilder();
        int incomplete = 0;
        foreach (Sgp4Ecef.MeanElements set in Sgp4Ecef.ReadElements(File.ReadAllBytes(catalogue)))
        {
            Sgp4Ecef.PassSummary summary;
            foreach (Sgp4Ecef.Pass pass in Sgp4Ecef.Passes(set, station, from, to, options, out summary))
            {
                text.Append(set.CatalogNumber.ToString("D5", CultureInfo.InvariantCulture));
                AppendEvent(text, pass.Aos, false);
                AppendEvent(text, pass.Culmination, true);
                AppendEvent(text, pass.Los, false);
                text.Append(',').Append(Fixed(pass.DurationS, 3)).Append('\n');
            }
            if (summary.Status != Sgp4Ecef.Success)
            {
                Console.Error.WriteLine(set.CatalogNumber + ": search stopped at " + summary.FailureSeconds +
                    ": " + Sgp4Ecef.StatusText(summary.Status));
                incomplete++;
            }
        }
        Console.Out.Write(text.ToString());
        return incomplete == 0 ? 0 : 1;
    }

    // ",unix,azimuth[,elevation],range" of one event.
    static void AppendEvent(StringBuilder text, Sgp4Ecef.PassEvent e, bool elevation)
    {
        text.Append(',').Append(MillisecondInstant(e.Seconds, e.Fraction));
        text.Append(',').Append(Fixed(e.AzimuthDeg, 3));
        if (elevation)
            text.Append(',').Append(Fixed(e.ElevationDeg, 3));
        text.Append(',').Append(Fixed(e.RangeM, 1));
    }

    // Unix seconds to the millisecond, the fraction rounded half away from
    // zero, always three decimals ("1710538017.430", "1710538018.000"), as
    // sgp4ecef-batch writes them. Instants after 1970.
    static string MillisecondInstant(long seconds, double fraction)
    {
        long ms = (long)Math.Round(fraction * 1000.0, MidpointRounding.AwayFromZero);
        if (ms >= 1000)
        {
            seconds += 1;
            ms -= 1000;
        }
        string text = seconds.ToString(CultureInfo.InvariantCulture);
        return text + "." + ms.ToString("D3", CultureInfo.InvariantCulture);
    }

    static Sgp4Ecef.Station ParseStation(string text)
    {
        string[] parts = text.Split(',');
        if (parts.Length != 3)
            throw new FormatException("station: expected LAT,LON,H");
        return new Sgp4Ecef.Station
        {
            LatitudeDeg = double.Parse(parts[0], CultureInfo.InvariantCulture),
            LongitudeDeg = double.Parse(parts[1], CultureInfo.InvariantCulture),
            HeightM = double.Parse(parts[2], CultureInfo.InvariantCulture)
        };
    }

    static double[] NaNs(int length)
    {
        var values = new double[length];
        for (int i = 0; i < length; i++)
            values[i] = double.NaN;
        return values;
    }

    static string[] ReadElementLines(string path)
    {
        string[] lines = File.ReadAllLines(path, Encoding.ASCII);
        if (lines.Length < 2)
            throw new FormatException(path + ": expected two element lines");
        // A file with DOS line ends would leave a CR on each line.
        return new[] { lines[0].TrimEnd('\r'), lines[1].TrimEnd('\r') };
    }

    static long[] ParseInstants(string[] args, int first)
    {
        var times = new long[args.Length - first];
        for (int i = 0; i < times.Length; i++)
            times[i] = long.Parse(args[first + i], CultureInfo.InvariantCulture);
        return times;
    }

    static void AppendState(StringBuilder text, long instant, double[] output, int slot)
    {
        text.Append(instant.ToString(CultureInfo.InvariantCulture));
        for (int k = 0; k < Sgp4Ecef.SlotDoubles; k++)
            text.Append(',').Append(FixedSix(output[Sgp4Ecef.SlotDoubles * slot + k]));
        text.Append('\n');
    }

    // The text of C's printf("%f") for a finite double: the exact binary
    // value rounded to six decimals (Fixed: to any number), ties to even, and a minus sign for
    // every negative value, -0.0 and values that round to zero included.
    // ToString("F6") is not that: Mono rounds from 15 significant digits
    // (about one value in 200 of the size of these states then differs in
    // the last decimal) and drops the sign of a negative zero.
    public static string FixedSix(double value) => Fixed(value, 6);

    // The same with other numbers of decimals (0 to 18).
    public static string Fixed(double value, int decimals)
    {
        if (double.IsNaN(value))
            return "nan";
        if (double.IsInfinity(value))
            return value > 0 ? "inf" : "-inf";
        long bits = BitConverter.DoubleToInt64Bits(value);
        int exponent = (int)((bits >> 52) & 0x7FF);
        long mantissa = bits & 0xFFFFFFFFFFFFFL;
        if (exponent == 0)
            exponent = 1;  // subnormal: no implicit leading bit
        else
            mantissa |= 1L << 52;
        exponent -= 1075;  // |value| = mantissa * 2^exponent exactly

        BigInteger numerator = new BigInteger(mantissa) * BigInteger.Pow(10, decimals);
        BigInteger denominator = BigInteger.One;
        if (exponent >= 0)
            numerator <<= exponent;
        else
            denominator <<= -exponent;
        BigInteger remainder;
        BigInteger units = BigInteger.DivRem(numerator, denominator, out remainder);
        int half = (remainder * 2).CompareTo(denominator);
        if (half > 0 || (half == 0 && !units.IsEven))
            units += 1;

        string digits = units.ToString(CultureInfo.InvariantCulture).PadLeft(decimals + 1, '0');
        return (bits < 0 ? "-" : "") + digits.Substring(0, digits.Length - decimals) +
               (decimals > 0 ? "." + digits.Substring(digits.Length - decimals) : "");
    }
}
