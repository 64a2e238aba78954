# Packages of the build (to come).
