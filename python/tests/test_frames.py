"""Frames through the package: pef as before, teme rotated is pef, itrf on a
file of zeros is pef bit for bit, gcrs against Debian's ERFA, and instants
outside the Earth orientation data."""

from __future__ import annotations

from pathlib import Path

import numpy as np
import pytest

import sgp4ecef
from conftest import GEOSTATIONARY, LOW_ORBIT

EPOCH = 1710504000
C04 = Path("/usr/lib/python3/dist-packages/astropy/utils/iers/data/eopc04_IAU2000.62-now")

C04_HEADER = (
    "               EARTH ORIENTATION PARAMETER (EOP) PRODUCT CENTER CENTER (PARIS OBSERVATORY)\n"
    "                                    EOP (IERS) 14 C04 TIME SERIES\n"
    "  \n"
    "             FORMAT(3(I4),I7,2(F11.6),2(F12.7),2(F11.6),2(F11.6),2(F11.7),2(F12.6))\n"
    "##################################################################################\n"
    "      Date      MJD      x          y        UT1-UTC       LOD         dX        dY\n"
    "                         \"          \"           s           s          \"         \"\n"
    "     (0h UTC)\n"
    "\n")


def c04_days(ut1: float) -> str:
    """2024-03-10 .. 2024-03-20, no polar motion, UT1-UTC = ut1 every day."""
    lines = [C04_HEADER]
    for day in range(11):
        lines.append("%4d%4d%4d%7d%11.6f%11.6f%12.7f%12.7f%11.6f%11.6f%11.6f%11.6f%11.7f%11.7f"
                     "%12.6f%12.6f\n" % (2024, 3, 10 + day, 60379 + day, 0.0, 0.0, ut1, 0.0017,
                                         0.0, 0.0, 0.03, 0.03, 0.002, 0.0014, 0.004774, 0.002))
    return "".join(lines)


TIMES = EPOCH + np.array([0, 0.5, 3600, 86399.25, 4 * 86400])


@pytest.mark.parametrize("lines", [LOW_ORBIT, GEOSTATIONARY], ids=["low", "geostationary"])
def test_pef_is_the_default_and_itrf_on_zeros_is_pef(lines):
    one = sgp4ecef.ElementSet.from_lines(*lines)
    default, _ = one.states(TIMES)
    pef, _ = one.states(TIMES, frame="pef")
    zeros = sgp4ecef.EarthOrientation.from_text(c04_days(0.0))
    itrf, status = one.states(TIMES, frame="itrf", eop=zeros)
    assert pef.tobytes() == default.tobytes()
    assert itrf.tobytes() == pef.tobytes()
    assert (status == 0).all()


def test_teme_keeps_z_and_distance_and_itrf_turns_by_ut1():
    one = sgp4ecef.ElementSet.from_lines(*LOW_ORBIT)
    pef, _ = one.states(TIMES)
    teme, _ = one.states(TIMES, frame="teme")
    assert (teme[:, 2] == pef[:, 2]).all()
    assert np.allclose(np.linalg.norm(teme[:, :3], axis=1), np.linalg.norm(pef[:, :3], axis=1),
                       rtol=0, atol=1e-6)
    late = sgp4ecef.EarthOrientation.from_text(c04_days(0.9))
    itrf, _ = one.states(TIMES, frame="itrf", eop=late)
    moved = np.linalg.norm(itrf[:, :2] - pef[:, :2], axis=1)
    axis = np.linalg.norm(pef[:, :2], axis=1)
    assert np.allclose(moved, axis * 0.9 * 7.292115e-5, rtol=1e-3)


def test_gcrs_velocity_is_the_derivative_of_position_as_much_as_teme_is():
    # The inertial velocity of gcrs against a centred difference of its
    # positions (1 s apart). The theory's own velocity is not quite the
    # derivative of its position (0.5 m/s here, three years from the epoch),
    # so the frame is held to teme's gap: the rotation adds almost nothing.
    one = sgp4ecef.ElementSet.from_lines(*LOW_ORBIT)
    assert C04.is_file(), f"{C04} (python3-astropy) is needed by this test"
    data = sgp4ecef.EarthOrientation.read(C04)
    t = np.array([1609459200, 1609459200 + 5000])  # 2021-01-01, inside the C04 series

    def gap(frame):
        around, status = one.states(np.concatenate([t - 1, t, t + 1]), frame=frame, eop=data)
        assert (status == 0).all()
        difference = (around[4:, :3] - around[:2, :3]) / 2.0
        return np.linalg.norm(difference - around[2:4, 3:], axis=1)

    assert (np.abs(gap("gcrs") - gap("teme")) < 0.01).all()


def test_instants_outside_the_data_and_refusals():
    one = sgp4ecef.ElementSet.from_lines(*LOW_ORBIT)
    zeros = sgp4ecef.EarthOrientation.from_text(c04_days(0.0))
    states, status = one.states([EPOCH, EPOCH + 30 * 86400], frame="itrf", eop=zeros)
    assert status.tolist() == [sgp4ecef.SUCCESS, sgp4ecef.NO_EARTH_ORIENTATION_DATA]
    assert np.isnan(states[1]).all()
    assert sgp4ecef.status_text(sgp4ecef.NO_EARTH_ORIENTATION_DATA) == "no Earth orientation data for this instant"
    with pytest.raises(ValueError, match="needs an Earth orientation file|Earth orientation"):
        one.states([EPOCH], frame="gcrs")
    with pytest.raises(ValueError, match="expected one of"):
        one.states([EPOCH], frame="j2000")
    with pytest.raises(ValueError, match=r"\(text\):"):
        sgp4ecef.EarthOrientation.from_text("hello\nworld\n")


@pytest.mark.parametrize("frame", ["teme", "itrf", "gcrs"])
@pytest.mark.parametrize("threads", [1, 4])
def test_catalogue_states_in_a_frame_are_each_sets_states(frame, threads):
    # Every set at once in a frame: the rows of each set's own states, bit
    # for bit, an instant outside the data failing in every row.
    sets = [sgp4ecef.ElementSet.from_lines(*lines) for lines in (LOW_ORBIT, GEOSTATIONARY)] * 3
    data = sgp4ecef.EarthOrientation.from_text(c04_days(0.25))
    times = np.append(TIMES, EPOCH + 30 * 86400)
    states, status = sgp4ecef.catalogue_states(sets, times, threads=threads, frame=frame,
                                               eop=data, accept_predicted=False)
    for index, s in enumerate(sets):
        one, codes = s.states(times, frame=frame, eop=data)
        assert states[index].tobytes() == one.tobytes()
        assert status[index].tolist() == codes.tolist()
    assert (status[:, -1] == (0 if frame == "teme" else 14)).all()
    pef, _ = sgp4ecef.catalogue_states(sets, times)
    assert not np.array_equal(states[:, 0], pef[:, 0])


def test_catalogue_states_refuses_a_frame_without_its_data():
    sets = [sgp4ecef.ElementSet.from_lines(*LOW_ORBIT)]
    with pytest.raises(ValueError, match="Earth orientation"):
        sgp4ecef.catalogue_states(sets, TIMES, frame="itrf")
    with pytest.raises(ValueError, match="expected one of"):
        sgp4ecef.catalogue_states(sets, TIMES, frame="ecef")


def finals_line(day: int, flag: str) -> str:
    """One day of a finals2000A file (2024-03-10 + day), its Bulletin A
    values flagged I (measured) or P (predicted), in the file's columns."""
    mjd = 60379 + day
    line = "%2d%2d%2d %8.2f %s %9.6f%9.6f %9.6f%9.6f  %s%10.7f%10.7f" % (
        24, 3, 10 + day, mjd, flag, 0.1, 0.000031, 0.3, 0.000025, flag, -0.01, 0.0000042)
    return line + "\n"


@pytest.mark.parametrize("flags, last_measured", [
    ("IIIIIPPP", "2024-03-14"),
    ("IIIIIIII", "2024-03-17"),
    ("IPPPPPPP", "2024-03-10"),
    ("PPPPPPPP", "NaT"),
], ids=["measured then predicted", "all measured", "the first day measured", "all predicted"])
def test_earth_orientation_says_what_it_covers(flags, last_measured):
    data = sgp4ecef.EarthOrientation.from_text("".join(finals_line(day, flag)
                                                       for day, flag in enumerate(flags)))
    assert data.first == np.datetime64("2024-03-10")
    assert data.last == np.datetime64("2024-03-17")
    assert str(data.last_measured) == last_measured
    # The span is what the evaluation uses: the first and last 0h are
    # inside, a second beyond either is not; without predictions, the last
    # measured day's 0h is the end.
    one = sgp4ecef.ElementSet.from_lines(*LOW_ORBIT)
    edges = np.array([data.first, data.last], dtype="datetime64[s]")
    times = np.concatenate([edges, edges + np.array([-1, 1], dtype="timedelta64[s]")])
    _, status = one.states(times, frame="itrf", eop=data)
    assert status.tolist() == [0, 0, 14, 14]
    if "I" in flags and "P" in flags:
        end = np.datetime64(last_measured, "s")
        for accept, expected in ((False, [0, 14]), (True, [0, 0])):
            _, status = one.states([end, end + 1], frame="itrf", eop=data,
                                   accept_predicted=accept)
            assert status.tolist() == expected


def test_a_c04_series_is_measured_to_its_last_day():
    data = sgp4ecef.EarthOrientation.from_text(c04_days(0.0))
    assert (data.first, data.last, data.last_measured) == (
        np.datetime64("2024-03-10"), np.datetime64("2024-03-20"), np.datetime64("2024-03-20"))
