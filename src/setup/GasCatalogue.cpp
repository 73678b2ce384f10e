#include "setup/GasCatalogue.h"

namespace idealgas {

// Molar mass of the molecule and the diameter of the hard sphere that stands for it;
// the names are those of the screen texts (texts/Texts.h).  The molar masses are those of
// the standard atomic weights, to four significant digits or more: argon 39.95 g/mol,
// ethanol C2H5OH 2 x 12.011 + 6 x 1.008 + 15.999 = 46.07 g/mol.
const std::array<CatalogueGas, 18> GasCatalogue = {{
    {'A', 0.0f, 0.0f},
    {'B', 0.032f, 2e-10f},
    {'C', 0.038f, 2.2e-10f},
    {'D', 0.0709f, 3.2e-10f},
    {'E', 0.1598f, 4.2e-10f},
    {'F', 0.2538f, 4.9e-10f},
    {'G', 0.004f, 6e-11f},
    {'H', 0.02018f, 2e-10f},
    {'I', 0.03995f, 4.2e-10f},
    {'J', 0.0838f, 4.8e-10f},
    {'K', 0.13129f, 5.5e-10f},
    {'L', 0.222f, 6.6e-10f},
    {'M', 0.01802f, 1.5e-10f},
    {'N', 0.04401f, 6e-10f},
    {'O', 0.03646f, 2e-10f},
    {'P', 0.05814f, 1.8e-9f},
    {'Q', 0.04607f, 1e-9f},
    {'R', 0.02604f, 8e-10f},
}};

}  // namespace idealgas
