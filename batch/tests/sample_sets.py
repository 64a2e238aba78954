"""Element sets of the batch program's script tests (built for the tests, not
real satellites): a geostationary one, a low orbit and one that decays within
the day of 2024-03-15."""

GEO = ("GEOSTATIONARY SAMPLE",
       "1 99002U 24002A   24075.00000000 -.00000100  00000-0  00000-0 0  9998",
       "2 99002   0.0500  90.0000 0001000 180.0000 180.0000  1.00270000 12345")
LOW = ("LOW ORBIT SAMPLE",
       "1 99001U 24001A   24075.50000000  .00010000  00000-0  18000-3 0  9992",
       "2 99001  51.6400 120.0000 0005000  90.0000 270.0000 15.50000000123459")
DECAYING = ("DECAYING",
            "1 99003U 24003A   24075.50000000  .05000000  00000-0  50000-1 0  9994",
            "2 99003  51.6400 120.0000 0005000  90.0000 270.0000 16.30000000  1231")
