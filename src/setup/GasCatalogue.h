// The gases the setup offers: menu key A..R, A being a gas the user defines.
#pragma once
#include <array>

namespace idealgas {

struct CatalogueGas {
  char Key;         // 'A'..'R'
  float MolarMass;  // kg/mol; 0 for the user-defined entry
  float Diameter;   // m; 0 for the user-defined entry
};

// Entry k is menu line k, drawn at (240, 120 + 20 k); its menu line and the gas name of
// the panel are Texts::GasMenu[k] and Texts::GasNames[k].
extern const std::array<CatalogueGas, 18> GasCatalogue;

}  // namespace idealgas
