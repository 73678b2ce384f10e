// The gases the setup offers: menu key A..R, A being a gas the user defines.
#pragma once
#include <array>
#include <string_view>

namespace idealgas {

struct CatalogueGas {
  char Key;                   // 'A'..'R'
  std::string_view MenuLine;  // code page 437
  std::string_view GasName;   // shown in the parameter panel
  float MolarMass;            // kg/mol; 0 for the user-defined entry
  float Diameter;             // m; 0 for the user-defined entry
};

// Entry k is menu line k, drawn at (240, 120 + 20 k).
extern const std::array<CatalogueGas, 18> GasCatalogue;

}  // namespace idealgas
