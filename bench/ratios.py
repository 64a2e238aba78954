#!/usr/bin/env python3
"""Reads the JSON of sgp4ecef_bench (with repetitions) and prints each
benchmark's fastest repetition and the ratios that the performance targets
are stated in. The fastest repetition is the one least disturbed by other
work on the machine.

With the JSON exports of hyperfine (scripts/bench) it also prints the
whole-process timings: the single-instant run beside the trivial program,
and the 1 000 000-entry series per entry.

usage: ratios.py BENCH_JSON [HYPERFINE_JSON ...]
"""
import json
import sys


def fastest(results):
    """Fastest repetition per benchmark: ns per iteration, for the
    GenerateXYZByPeriod runs ns per slot, for the vector maths ns per
    element and for the states of a day ns per state."""
    best = {}
    for row in results["benchmarks"]:
        if row.get("run_type") != "iteration" or row.get("error_occurred"):
            continue
        name = row["run_name"]
        scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[row["time_unit"]]
        ns = row["cpu_time"] * scale
        if "per_slot" in row:
            ns = row["per_slot"] * 1e9
        if "ns_per_element" in row:  # the vector maths: seconds per element
            ns = row["ns_per_element"] * 1e9
        if "per_state" in row:  # many instants of one record: seconds per state
            ns = row["per_state"] * 1e9
        if name not in best or ns < best[name]:
            best[name] = ns
    return best


def main():
    with open(sys.argv[1]) as f:
        best = fastest(json.load(f))
    print("Fastest repetition, ns per state / entry / slot:")
    for name, ns in best.items():
        print(f"  {name:48s} {ns:9.1f}")

    def ratio(label, numerator, denominator, target):
        if numerator not in best or denominator not in best:
            return
        value = best[numerator] / best[denominator]
        if target is None:
            print(f"  {label:64s} {value:5.2f}  (for comparison)")
            return
        verdict = "met" if value <= target else "MISSED"
        print(f"  {label:64s} {value:5.2f}  (target <= {target:.3g}: {verdict})")

    print("Ratios:")
    ratio("earth_fixed_state_at (low orbit) / floor",
          "earth_fixed_series/low_orbit", "BM_Floor", 1.5)
    ratio("console series per entry / earth_fixed_state_at (low orbit)",
          "console_series/low_orbit", "earth_fixed_series/low_orbit", 1.5)
    ratio("GenerateXYZByPeriod per slot / earth_fixed_state_at (low orbit)",
          "generate_by_period/low_orbit", "earth_fixed_series/low_orbit", 1.1)
    ratio("geostationary state / low-orbit state (year at 60 s)",
          "earth_fixed_series/geostationary", "earth_fixed_series/low_orbit", 1.5)
    ratio("30 000 objects: OMM CSV read / two-line sets read",
          "BM_ReadCatalogueOmmCsv", "BM_ReadCatalogueTwoLine", 1.5)
    ratio("30 000 objects: OMM JSON read / two-line sets read",
          "BM_ReadCatalogueOmmJson", "BM_ReadCatalogueTwoLine", 1.3)
    ratio("30 000 objects: OMM KVN read / two-line sets read",
          "BM_ReadCatalogueOmmKvn", "BM_ReadCatalogueTwoLine", 2.0)
    ratio("30 000 objects: OMM XML read / two-line sets read",
          "BM_ReadCatalogueOmmXml", "BM_ReadCatalogueTwoLine", 3.0)

    # The vector maths per element on each instruction set, beside the
    # scalar functions on the same arguments (bench/vector_maths_bench.cpp).
    for function in ("sin_cos_angle", "sin_cos_sidereal", "pow_two_thirds",
                     "pow_three_halves", "atan2_quadrants", "fmod_two_pi"):
        for target in ("avx512", "avx2", "sse4"):
            target_ratio = 1 / 3 if function.startswith("sin_cos") and target == "avx512" else None
            ratio(f"vector {function} per element, {target} / scalar function",
                  f"vector_maths/{function}/{target}", f"vector_maths/{function}/scalar_function",
                  target_ratio)

    # A day of states at 60 s of one record (bench/state_bench.cpp): the
    # vector evaluation on each instruction set beside the scalar loop, per
    # orbit class; the targets are those of AVX-512.
    for orbit, target_ratio in (("low_orbit", 0.30), ("deep_space_no_resonance", 0.5),
                                ("half_day_resonance", 0.5), ("one_day_resonance", 0.5)):
        for target in ("avx512", "avx2", "sse4", "emu"):
            ratio(f"states of a day, {orbit}, {target} / scalar loop",
                  f"states_day/{orbit}/{target}", f"states_day/{orbit}/scalar-loop",
                  target_ratio if target == "avx512" else None)

    # Nanoseconds per state of the same day (issue goals: AVX-512 <= 50,
    # AVX2 <= 90, the same bits as the scalar evaluation).
    for target, limit in (("avx512", 50.0), ("avx2", 90.0)):
        name = f"states_day/low_orbit/{target}"
        if name in best:
            verdict = "met" if best[name] <= limit else "MISSED"
            print(f"  {'states of a day, low_orbit, ns per state, ' + target:64s} "
                  f"{best[name]:5.1f}  (target <= {limit:g}: {verdict})")

    processes = {}
    for path in sys.argv[2:]:
        with open(path) as f:
            for row in json.load(f)["results"]:
                processes[row["command"]] = row
    if not processes:
        return
    print("Whole processes (hyperfine), mean and fastest run:")
    for name, row in processes.items():
        print(f"  {name:48s} {row['mean'] * 1e3:8.3f} ms  (min {row['min'] * 1e3:.3f} ms)")
    if "trivial" in processes and "single_instant" in processes:
        value = processes["single_instant"]["mean"] / processes["trivial"]["mean"]
        verdict = "met" if value <= 1.5 else "MISSED"
        print(f"  {'single-instant run / trivial program start-up (means)':64s} "
              f"{value:5.2f}  (target <= 1.5: {verdict})")
    if "trivial_static" in processes and "single_instant" in processes:
        value = processes["single_instant"]["mean"] / processes["trivial_static"]["mean"]
        print(f"  {'single-instant run / statically linked trivial program (means)':64s} "
              f"{value:5.2f}  (for comparison)")
    if "series_1000000" in processes:
        per_entry = processes["series_1000000"]["mean"] / 1e6 * 1e9
        print(f"  {'1 000 000-entry series to /dev/null, ns per entry':64s} {per_entry:7.1f}")
        if "earth_fixed_series/low_orbit" in best:
            value = per_entry / best["earth_fixed_series/low_orbit"]
            print(f"  {'  per entry / earth_fixed_state_at (low orbit)':64s} {value:5.2f}")


if __name__ == "__main__":
    main()
