# `make package`: the Debian package, built by CPack from the install rules, installed
# under /usr.  Its dependencies are the shared libraries the programs link (found by
# dpkg-shlibdeps) and the two font packages the program reads at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME idealgas)
set(CPACK_PACKAGE_VENDOR "${IDEALGAS_DEVELOPER}")
set(CPACK_PACKAGE_CONTACT "${IDEALGAS_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "gas of hard spheres, simulated collision by collision")
set(CPACK_PACKAGE_DESCRIPTION
"A teaching simulation for physics students: the kinetic energies of a few
hundred or a few thousand molecules in a cubic box settle from an artificial
start into the Maxwell-Boltzmann distribution. Every collision is computed
exactly, in 80-bit extended arithmetic, so a run gives the same result on
every processor.
.
idealgas shows the run in a window, with the current and the averaged energy
histogram against the theory curve; idealgas-script runs the same program
from a script of keys and writes the screen as PNG files, for worksheets;
idealgas-bench measures the simulation's speed.")
# No Homepage field while the project has none (IDEALGAS_HOMEPAGE empty).
if(NOT IDEALGAS_HOMEPAGE STREQUAL "")
  set(CPACK_PACKAGE_HOMEPAGE_URL "${IDEALGAS_HOMEPAGE}")
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "console-setup-linux, hershey-fonts-data")
# A cross build packages for its target, not for the machine it is built on.
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL aarch64)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
endif()
include(CPack)
