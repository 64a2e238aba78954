# The Python package sgp4ecef (python/) in the install, with a copy of the
# shared library in sgp4ecef/_lib/, where the package looks first after
# SGP4ECEF_LIBRARY. Off by default: the ordinary way to install the package
# is pip (see python/setup.py); this suits a system-wide install or a
# Debian package built from the tree.
#
#   cmake --preset default -DSGP4ECEF_INSTALL_PYTHON=ON
#   cmake --install build/default --prefix /usr
#   -> /usr/lib/python3/dist-packages/sgp4ecef/

option(SGP4ECEF_INSTALL_PYTHON "Install the Python package with a copy of the shared library" OFF)
set(SGP4ECEF_PYTHON_INSTALL_DIR "lib/python3/dist-packages" CACHE STRING
    "Directory, relative to the prefix, that receives the Python package")

if(SGP4ECEF_INSTALL_PYTHON AND TARGET sgp4ecef_shared)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/python/src/sgp4ecef
        DESTINATION ${SGP4ECEF_PYTHON_INSTALL_DIR}
        PATTERN "__pycache__" EXCLUDE
        PATTERN "*.pyc" EXCLUDE
        PATTERN "*.so*" EXCLUDE)
    # The plain name, which the package's loader looks for.
    install(FILES $<TARGET_FILE:sgp4ecef_shared>
        DESTINATION ${SGP4ECEF_PYTHON_INSTALL_DIR}/sgp4ecef/_lib
        RENAME libsgp4ecef.so)
endif()
