#include "setup/GasCatalogue.h"

namespace idealgas {

// Molar mass of the molecule and the diameter of the hard sphere that stands for it.
const std::array<CatalogueGas, 18> GasCatalogue = {{
    {'A', "A. Benutzerdefiniert", "Benutzerdef.", 0.0f, 0.0f},
    {'B', "B. Sauerstoff", "Sauerstoff", 0.032f, 2e-10f},
    {'C', "C. Fluor", "Fluor", 0.038f, 2.2e-10f},
    {'D', "D. Chlor", "Chlor", 0.0709f, 3.2e-10f},
    {'E', "E. Brom", "Brom", 0.1598f, 4.2e-10f},
    {'F', "F. Iod", "Iod", 0.2538f, 4.9e-10f},
    {'G', "G. Helium", "Helium", 0.004f, 6e-11f},
    {'H', "H. Neon", "Neon", 0.02018f, 2e-10f},
    {'I', "I. Argon", "Argon", 0.0395f, 4.2e-10f},
    {'J', "J. Krypton", "Krypton", 0.0838f, 4.8e-10f},
    {'K', "K. Xenon", "Xenon", 0.13129f, 5.5e-10f},
    {'L', "L. Radon", "Radon", 0.222f, 6.6e-10f},
    {'M', "M. Wassergas", "Wassergas", 0.01802f, 1.5e-10f},
    {'N', "N. Kohlenstoffdioxyd", "Kohlendioxyd", 0.04401f, 6e-10f},
    {'O', "O. Salzs\x84ure ( HCl )", "Salzs\x84ure", 0.03646f, 2e-10f},
    {'P', "P. Butan", "Butan", 0.05814f, 1.8e-9f},
    {'Q', "Q. Ethanol", "Ethanol", 0.03608f, 1e-9f},
    {'R', "R. Ethin", "Ethin", 0.02604f, 8e-10f},
}};

}  // namespace idealgas
